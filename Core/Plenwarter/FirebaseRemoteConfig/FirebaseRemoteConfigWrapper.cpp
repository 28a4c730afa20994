/*
 * Hands the lookup and its reset to BackendLookup for this interface, supplying the text used when
 * no back end is found.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigWrapper.h"

#include "Core/Plenwarter/FirebaseSdk/BackendLookup.h"

namespace Velmarin::Firebase {

std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
  return BackendLookup<IFirebaseRemoteConfig>::Get(MissingText);
}

void FirebaseRemoteConfigWrapper::ResetForTests() { BackendLookup<IFirebaseRemoteConfig>::Reset(); }

}  // namespace Velmarin::Firebase
