#pragma once
// What the simulated Java runtime records about the references the bridge holds: every
// `AndroidJavaObject` holds one reference to its Java instance until it is disposed. Tests
// read the count of live references and the order in which the last ones were released.

#include <cstddef>
#include <string>
#include <vector>

namespace Android {

class JavaInstance;

class JavaRuntime {
 public:
  static constexpr std::size_t ReleaseJournalCapacity = 256;

  static void ReferenceCreated(const JavaInstance& instance);
  static void ReferenceReleased(const JavaInstance& instance);

  static std::size_t LiveReferenceCount();
  // Class names of the most recently released references, oldest first.
  static std::vector<std::string> ReleasedReferences();
  static void ClearReleasedReferences();
};

}  // namespace Android
