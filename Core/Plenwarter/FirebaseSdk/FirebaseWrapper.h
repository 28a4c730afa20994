#pragma once
// The analytics back end of the process (BackendLookup.h): "No Firebase implementation
// found." when the program has no class implementing `IFirebase`.

#include <memory>

#include "Core/Plenwarter/FirebaseSdk/IFirebase.h"

namespace Velmarin::Firebase {

class FirebaseWrapper {
 public:
  static constexpr const char* MissingText = "No Firebase implementation found.";

  FirebaseWrapper() = delete;

  static std::shared_ptr<IFirebase> Firebase();
  static void ResetForTests();
};

}  // namespace Velmarin::Firebase
