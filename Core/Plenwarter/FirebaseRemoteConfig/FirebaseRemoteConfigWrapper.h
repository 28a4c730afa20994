#pragma once
// The remote-configuration back end of the process (the lookup rule of
// Core/Plenwarter/FirebaseSdk/BackendLookup.h): "No Firebase Remote Config implementation
// found." when the program has no class implementing `IFirebaseRemoteConfig`.

#include <memory>

#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseRemoteConfig.h"

namespace Velmarin::Firebase {

class FirebaseRemoteConfigWrapper {
 public:
  static constexpr const char* MissingText = "No Firebase Remote Config implementation found.";

  FirebaseRemoteConfigWrapper() = delete;

  static std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfig();
  static void ResetForTests();
};

}  // namespace Velmarin::Firebase
