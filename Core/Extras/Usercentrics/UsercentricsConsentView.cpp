#include "Core/Extras/Usercentrics/UsercentricsConsentView.h"

#include <utility>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Privacy::Usercentrics {

namespace {
constexpr std::string_view ShowBusyError =
    "UsercentricsConsentView is unable to show consent view, this instance is already busy showing another view.";
constexpr std::string_view ManagementBusyError =
    "UsercentricsConsentView is unable to show consent management view, this instance is already busy showing another "
    "view.";
}  // namespace

System::Threading::Tasks::Task<ConsentViewResult> UsercentricsConsentView::Show() {
  return ShowLayer("Show", ShowBusyError, &UsercentricsNativeProxyWrapper::ShowFirstLayerIfNeeded);
}

System::Threading::Tasks::Task<ConsentViewResult> UsercentricsConsentView::ShowLegalConsentManagement() {
  return ShowLayer("ShowConsentManagement", ManagementBusyError, &UsercentricsNativeProxyWrapper::ShowSecondLayer);
}

System::Threading::Tasks::Task<ConsentViewResult> UsercentricsConsentView::ShowLayer(std::string_view operation,
                                                                                     std::string_view busyError,
                                                                                     Start start) {
  Log::InfoFormat("{0}::{1}", ClassName, operation);
  const std::shared_ptr<bool> pendingShow = taskCompletionSource;
  if (*pendingShow) {
    Log::Error(std::string(busyError));
    co_return ConsentViewResult(std::vector<Consent>{});
  }
  *pendingShow = true;
  // Clears the mark however the show ends.
  const std::unique_ptr<bool, void (*)(bool*)> clearPending(pendingShow.get(), [](bool* pending) { *pending = false; });
  System::Threading::Tasks::Task<ConsentViewResult> answer;
  {
    // Only the bridge's callback keeps the source: when the bridge goes without answering,
    // the show ends cancelled instead of waiting for ever.
    System::Threading::Tasks::TaskCompletionSource<ConsentViewResult> pending;
    answer = pending.GetTask();
    // Each show's callback completes its own source: only the first answer counts.
    ((*NativeProxy()).*start)([pending](ConsentViewResult result) { pending.TrySetResult(std::move(result)); });
  }
  // From here on only locals: the view may be gone when the answer comes.
  ConsentViewResult result = co_await answer;
  co_return result;
}

std::shared_ptr<UsercentricsNativeProxyWrapper> UsercentricsConsentView::NativeProxy() {
  if (!lazyNativeProxy) {
    for (const System::Type* type : Utility::ReflectionUtility::GetInheritingTypes<UsercentricsNativeProxyWrapper>()) {
      lazyNativeProxy = Utility::ReflectionUtility::CreateInstanceOf<UsercentricsNativeProxyWrapper>(type);
      break;
    }
    if (!lazyNativeProxy) throw System::InvalidOperationException("No consent platform bridge is available.");
  }
  return lazyNativeProxy;
}

}  // namespace Velmarin::Privacy::Usercentrics
