/*
 * Fetches the back end through the wrapper on each call, so the service keeps no pointer of its
 * own.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigService.h"

#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigWrapper.h"

namespace Velmarin::Firebase {

std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfigService::FirebaseRemoteConfig() {
  return FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
}

}  // namespace Velmarin::Firebase
