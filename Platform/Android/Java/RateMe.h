#pragma once
// com.tarnvik.rateme.RateMe: the publisher's review component, simulated.
//
//   RateMe.requestAndLaunchReviewFlow(listener);   // listener: com.tarnvik.rateme.RateMeProxy
//
// Every request is answered once, later, on the Java thread, with the listener's
// `OnReviewFlowFinished()` (whether or not the store showed a review dialog). Tests may hold
// the answers (`SetAutoAnswer(false)`) and give them one at a time (`FinishOne`).
// Thread-safe.

#include <cstddef>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class RateMe {
 public:
  static constexpr const char* ClassName = "com.tarnvik.rateme.RateMe";
  static constexpr const char* ListenerInterface = "com.tarnvik.rateme.RateMeProxy";

  static void Register(JavaClassRegistry& registry);
  static void SetAutoAnswer(bool answer);
  // Answers the oldest held request; false when none is held.
  static bool FinishOne();
  static std::size_t RequestCount();
  static void Reset();
};

}  // namespace Android::Java
