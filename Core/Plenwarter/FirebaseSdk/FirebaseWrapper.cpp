/*
 * Ties the shared lookup to `IFirebase`, so its callers get one instance and the same failure
 * text.
 */
#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"

#include "Core/Plenwarter/FirebaseSdk/BackendLookup.h"

namespace Velmarin::Firebase {

std::shared_ptr<IFirebase> FirebaseWrapper::Firebase() { return BackendLookup<IFirebase>::Get(MissingText); }

void FirebaseWrapper::ResetForTests() { BackendLookup<IFirebase>::Reset(); }

}  // namespace Velmarin::Firebase
