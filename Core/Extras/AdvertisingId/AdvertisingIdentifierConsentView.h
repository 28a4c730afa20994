#pragma once
// The consent view for the advertising identifier: reads the identifier's status from the
// advertising-identifier service and reports it as one AdvertisingIdentifier consent
// without service identifier. Without an advertising-identifier service it reports an
// error. It has no management screen.

#include <string_view>

#include "Core/Modules/Consent/IConsentView.h"

namespace Velmarin::AdvertisingId {

class AdvertisingIdentifierConsentView : public virtual Privacy::IConsentView {
 public:
  static constexpr const char* NoServiceError = "No advertising identifier service is registered.";

  Privacy::ConsentType SupportedConsentTypes() const override { return Privacy::ConsentType::AdvertisingIdentifier; }
  bool SupportsConsentManagement() const { return false; }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> Show() override;
  // Not implemented: throws at once.
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> ShowLegalConsentManagement() override;
};

}  // namespace Velmarin::AdvertisingId
