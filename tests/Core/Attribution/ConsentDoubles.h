/*
 * Stands in for three core services so a test can play the user's part without any dialog or SDK.
 * The consent and advertising-identifier doubles hold no answers of their own: they read one
 * shared state at the moment they are called, so a change shows at once in both. Writing that
 * state raises no event; a service that has already started learns of it only when the test raises
 * one. The test registers the classes as a module before the core starts, and the core then
 * creates the consent double, whose constructor publishes the instance pointer.
 */
#pragma once
// Doubles of the consent, advertising-identifier and metadata services for the attribution and
// social-network tests: the test sets what the user answered (`Consents()`) and raises
// `ConsentChanged` through `ConsentDouble::Instance`.

#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "tests/Core/BusinessLogic/RevenueRecorders.h"

namespace Velmarin::Tests::ConsentDoubles {

// One module name for the doubles in every test registry (a class is registered under one module).
inline constexpr const char* DoublesModuleName = "Velmarin.Tests.AttributionStart";

using Privacy::Consent;
using Privacy::ConsentStatus;
using Privacy::ConsentType;

// The defaults describe a user who was not asked yet: the advertising status is unknown and no
// legal entry exists.
struct ConsentState {
  bool asked = false;
  ConsentStatus advertising = ConsentStatus::Unknown;
  std::vector<Consent> legal;
};
// The function-local static is one object for the whole test program, so it outlives each test. A
// fixture has to assign a fresh state in its set-up, or the answers of the previous test leak into
// the next.
inline ConsentState& Consents() {
  static ConsentState state;
  return state;
}

class ConsentDouble : public TestService<Privacy::IConsentService> {
 public:
  // Not owning: it points to the double constructed last and is null while none lives, so check it
  // before use.
  static ConsentDouble* Instance;
  ConsentDouble() { Instance = this; }
  ~ConsentDouble() override {
    // If a newer double was constructed before this one is destroyed, the pointer already belongs
    // to the newer one and must stay.
    if (Instance == this) Instance = nullptr;
  }
  System::Event<ConsentType>& ConsentChanged() override { return changed_; }
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus>& ConsentStatusChanged() override { return status_; }
  System::Event<std::string>& AskForConsentFailed() override { return failed_; }
  // A legal request gets the whole list; a request of another type gets exactly one entry, built
  // from the advertising status.
  std::vector<Consent> GetConsents(ConsentType type) const override {
    if (type == ConsentType::Legal) return Consents().legal;
    return {Consent(ConsentType::AdvertisingIdentifier, Consents().advertising)};
  }
  // The first entry with the identifier wins; an identifier that is not listed counts as unknown,
  // not as denied.
  ConsentStatus GetConsentStatus(const std::string& serviceId) const override {
    for (const Consent& c : Consents().legal) {
      if (c.ServiceIdentifier() == serviceId) return c.Status();
    }
    return ConsentStatus::Unknown;
  }
  bool DidAskForConsent(ConsentType) const override { return Consents().asked; }
  // Throws from the call itself and not through the task, so a test that reaches this by mistake
  // fails at the call.
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override {
    throw System::InvalidOperationException("not used");
  }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override {
    throw System::InvalidOperationException("not used");
  }

 private:
  System::Event<ConsentType> changed_;
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus> status_;
  System::Event<std::string> failed_;
};
inline ConsentDouble* ConsentDouble::Instance = nullptr;

// Reads the same field as the consent double, so the two services cannot disagree about the
// advertising answer. Its change event is separate: raising the consent double's event does not
// raise this one.
class AdvertisingIdDouble : public TestService<AdvertisingId::IAdvertisingIdService> {
 public:
  System::Event<ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  System::Threading::Tasks::Task<AdvertisingId::AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override {
    throw System::InvalidOperationException("not used");
  }
  ConsentStatus GetCachedConsentStatus() const override { return Consents().advertising; }

 private:
  System::Event<ConsentStatus> changed_;
};

class MetadataDouble : public TestService<Metadata::IApplicationMetadataService> {
 public:
  std::string StoreApplicationIdentifier() const override { return "com.example.game"; }
  std::string GetPrivacyPolicyUrl() const override { return {}; }
  std::string GetPrivacyPolicyUrl(bool) const override { return {}; }
  std::string GetTermsOfServiceUrl() const override { return {}; }
  std::string GetTermsOfServiceUrl(bool) const override { return {}; }
};

inline void RegisterDoubles(System::TypeRegistrar& r) {
  r.Class<ConsentDouble>("Velmarin.Tests.AttributionStart.ConsentDouble").Base<CoreService>().Implements<Privacy::IConsentService>();
  r.Class<AdvertisingIdDouble>("Velmarin.Tests.AttributionStart.AdvertisingIdDouble")
      .Base<CoreService>()
      .Implements<AdvertisingId::IAdvertisingIdService>();
  r.Class<MetadataDouble>("Velmarin.Tests.AttributionStart.MetadataDouble")
      .Base<CoreService>()
      .Implements<Metadata::IApplicationMetadataService>();
  // The recorder is declared elsewhere but registered here, so the analytics contract is also
  // served in the registries that use this module.
  r.Class<Revenue::AnalyticsRecorder>("Velmarin.Tests.Revenue.AnalyticsRecorder")
      .Base<CoreService>()
      .Implements<Firebase::IFirebaseService>();
}

}  // namespace Velmarin::Tests::ConsentDoubles
