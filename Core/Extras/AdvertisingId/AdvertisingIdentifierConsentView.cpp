/*
 * Turns the advertising-identifier service's answer into a consent result holding one entry, whose
 * status is taken over unchanged.
 */
#include "Core/Extras/AdvertisingId/AdvertisingIdentifierConsentView.h"

#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::AdvertisingId {

using Privacy::Consent;
using Privacy::ConsentType;
using Privacy::ConsentViewResult;

System::Threading::Tasks::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show() {
  const auto service = Core::GetService<IAdvertisingIdService>();
  if (!service) co_return ConsentViewResult(std::string(NoServiceError));
  // An unanswered request does not block this for good: the service completes it with status
  // Unknown after its timeout, and that status is reported like any other.
  const AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
  co_return ConsentViewResult(std::vector<Consent>{Consent(ConsentType::AdvertisingIdentifier, info.ConsentStatus())});
}

System::Threading::Tasks::Task<ConsentViewResult> AdvertisingIdentifierConsentView::ShowLegalConsentManagement() {
  // The body has no co_return or co_await, so it is a plain function and the exception leaves the
  // call itself instead of being kept in the task.
  throw System::NotImplementedException();
}

}  // namespace Velmarin::AdvertisingId
