/*
 * Launches the store review flow through a static Java call and raises an event when the listener
 * reports its end. The callback variant adds a self-removing handler to that event, then uses the
 * plain launch.
 */
#include "Core/Extras/RateMe/AndroidRateMeService.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::RateMe {

AndroidRateMeProxy::AndroidRateMeProxy() : AndroidJavaProxy(JavaInterfaceName) {
  On("OnReviewFlowFinished", [this](Android::JavaArguments) { ReviewFlowFinished.Invoke(); });
}

AndroidRateMeService::AndroidRateMeService()
    : rateMeJava(JavaClassName), rateMeProxy(std::make_shared<AndroidRateMeProxy>()) {}

void AndroidRateMeService::LaunchReviewFlow() {
  Log::InfoFormat("{0}: Launching review flow.", ClassName);
  rateMeJava.CallStatic("requestAndLaunchReviewFlow", rateMeProxy);
}

void AndroidRateMeService::LaunchReviewFlow(std::function<void()> callback) {
  // The handler's own registration, so that it can remove itself when it runs.
  auto token = std::make_shared<System::EventToken>(0);
  // Held weakly because the proxy's own event stores this handler; a shared pointer would make the
  // proxy keep itself alive.
  std::weak_ptr<AndroidRateMeProxy> proxy = rateMeProxy;
  *token = rateMeProxy->ReviewFlowFinished.Add([proxy, token, callback = std::move(callback)] {
    // The token is shared because Add returns its value only after the lambda has been built.
    if (const auto owner = proxy.lock()) owner->ReviewFlowFinished.Remove(*token);
    if (callback) callback();
  });
  // Launched last, so that even an immediate answer finds the handler registered.
  LaunchReviewFlow();
}

}  // namespace Velmarin::RateMe
