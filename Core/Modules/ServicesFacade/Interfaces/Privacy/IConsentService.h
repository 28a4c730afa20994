#pragma once
// The consent service: asks the user for consent (through the consent platform's views),
// keeps the answers and reports changes.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.

#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/Consent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::Privacy {

class IConsentService : public virtual ICoreService {
 public:
  ~IConsentService() override = default;

  // The consent type that changed.
  virtual System::Event<ConsentType>& ConsentChanged() = 0;
  // The consent type, the consent-platform service identifier (absent when the consent
  // concerns no single service) and the new status.
  virtual System::Event<ConsentType, std::optional<std::string>, ConsentStatus>& ConsentStatusChanged() = 0;
  // The error text.
  virtual System::Event<std::string>& AskForConsentFailed() = 0;

  // The consent records of one consent type (a single flag).
  virtual std::vector<Consent> GetConsents(ConsentType consentType) const = 0;
  // The stored status of one consent-platform service id.
  virtual ConsentStatus GetConsentStatus(const std::string& serviceId) const = 0;
  // Whether consent was asked for every type contained in the flags.
  virtual bool DidAskForConsent(ConsentType consentType) const = 0;
  // Completes once, on the main thread, with the view's result.
  virtual System::Threading::Tasks::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) = 0;
  virtual System::Threading::Tasks::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

}  // namespace Velmarin::Privacy
