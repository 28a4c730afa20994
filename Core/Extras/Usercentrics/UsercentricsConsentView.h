#pragma once
// The consent view for legal consents: shows the consent platform's dialogs through its
// bridge and turns the platform's answer into Legal consents keyed by the platform's
// template ids.
//
// - `Show()`: the first layer (asks when the platform sees a need).
// - `ShowLegalConsentManagement()`: the second layer (the platform's settings screen).
// One show at a time per instance: a second one while the first is pending logs an error
// and completes at once with an empty result; the first still completes with the
// platform's answer. Only the first answer completes a show. A Java error while starting
// a show fails the show's task with that error.
//
// The bridge is the first class of the type registry deriving from
// UsercentricsNativeProxyWrapper, made on first use. Main thread only.

#include <memory>
#include <optional>
#include <string_view>

#include "Core/Extras/Usercentrics/UsercentricsNativeProxyWrapper.h"
#include "Core/Modules/Consent/IConsentView.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"

namespace Velmarin::Privacy::Usercentrics {

class UsercentricsConsentView : public virtual IConsentView {
 public:
  static constexpr std::string_view ClassName = "UsercentricsConsentView";

  ConsentType SupportedConsentTypes() const override { return ConsentType::Legal; }
  System::Threading::Tasks::Task<ConsentViewResult> Show() override;
  System::Threading::Tasks::Task<ConsentViewResult> ShowLegalConsentManagement() override;

 private:
  using Start = void (UsercentricsNativeProxyWrapper::*)(UsercentricsNativeProxyWrapper::Callback);
  System::Threading::Tasks::Task<ConsentViewResult> ShowLayer(std::string_view operation, std::string_view busyError,
                                                              Start start);
  std::shared_ptr<UsercentricsNativeProxyWrapper> NativeProxy();

  std::shared_ptr<UsercentricsNativeProxyWrapper> lazyNativeProxy;
  // Whether a show is pending, shared with the show's coroutine: it clears the mark after the
  // answer without touching the view, which its owner may have dropped meanwhile. The show's
  // completion source itself lives only in the bridge's callback.
  std::shared_ptr<bool> taskCompletionSource = std::make_shared<bool>(false);
};

}  // namespace Velmarin::Privacy::Usercentrics
