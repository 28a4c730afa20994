/*
 * Asks the wrapper at every call, so a reset back end isn't kept here.
 */
#include "Core/Plenwarter/FirebaseSdk/FirebaseService.h"

#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"

namespace Velmarin::Firebase {

std::shared_ptr<IFirebase> FirebaseService::Firebase() { return FirebaseWrapper::Firebase(); }

}  // namespace Velmarin::Firebase
