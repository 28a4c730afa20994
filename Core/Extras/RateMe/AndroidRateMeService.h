#pragma once
// The review prompt on Android (IRateMeService): asks the publisher's review component
// com.tarnvik.rateme.RateMe to request and launch the store's in-app review flow, and
// reports the end of that flow.
//
// - `LaunchReviewFlow()`: logs "AndroidRateMeService: Launching review flow." and calls the
//   component's static `requestAndLaunchReviewFlow` with the service's listener.
// - `LaunchReviewFlow(callback)`: the same, with a one-shot handler: when the flow finishes it
//   removes itself, then calls the callback. Launches before an answer each get theirs; one
//   answer runs every one-shot handler present at that moment.
// - `ReviewFlowFinished`: the listener's event, raised for every answer.
//
// The component answers every request once (`OnReviewFlowFinished`), on a Java thread; the
// event and the callbacks run there, not on the main thread: subscribers that touch engine
// objects move to the main thread themselves. The Java class and the listener exist from
// construction; start and stop do nothing.

#include <memory>
#include <string_view>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/RateMe/IRateMeService.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::RateMe {

class AndroidRateMeProxy : public Android::AndroidJavaProxy {
 public:
  static constexpr const char* JavaInterfaceName = "com.tarnvik.rateme.RateMeProxy";

  AndroidRateMeProxy();

  System::Event<> ReviewFlowFinished;
};

class AndroidRateMeService : public CoreService, public virtual IRateMeService {
 public:
  static constexpr std::string_view ClassName = "AndroidRateMeService";
  static constexpr const char* JavaClassName = "com.tarnvik.rateme.RateMe";

  AndroidRateMeService();

  System::Event<>& ReviewFlowFinished() override { return rateMeProxy->ReviewFlowFinished; }
  void LaunchReviewFlow() override;
  void LaunchReviewFlow(std::function<void()> callback) override;

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

 private:
  Android::AndroidJavaClass rateMeJava;
  std::shared_ptr<AndroidRateMeProxy> rateMeProxy;
};

}  // namespace Velmarin::RateMe
