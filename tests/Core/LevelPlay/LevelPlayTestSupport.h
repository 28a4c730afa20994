#pragma once
// Test doubles of the consent, attribution and advertisements contracts, registered as core
// services, and a fixture that starts a core with the doubles a test asks for, the
// mediation module's types, the simulated mediation SDK and the simulated Java classes.
//
// - `ConsentDouble`: answers from `ConsentScript()` (the advertising-identifier status, the
//   stored status per service id, whether Legal was asked) and raises its events on demand.
// - `AttributionDouble`: an asynchronous service whose start the test may hold
//   (`Behaviour("AttributionDouble").deferStart`), so that it is present but not started.
// - `AdsDouble`: carries the AdImpression event.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Core/ServicesFacade/AttributionServiceStub.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::LevelPlay {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

struct ConsentAnswers {
  ConsentStatus advertisingIdentifier = ConsentStatus::Unknown;
  std::map<std::string, ConsentStatus> services;
  bool askedLegal = false;
  bool askedAdvertisingIdentifier = false;
};
ConsentAnswers& ConsentScript();

class ConsentDouble : public TestService<Privacy::IConsentService> {
 public:
  System::Event<ConsentType>& ConsentChanged() override { return consentChanged_; }
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus>& ConsentStatusChanged() override {
    return statusChanged_;
  }
  System::Event<std::string>& AskForConsentFailed() override { return askFailed_; }
  std::vector<Privacy::Consent> GetConsents(ConsentType type) const override;
  ConsentStatus GetConsentStatus(const std::string& serviceId) const override;
  bool DidAskForConsent(ConsentType type) const override;
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override { return views_.GetTask(); }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override { return views_.GetTask(); }

 private:
  System::Threading::Tasks::TaskCompletionSource<Privacy::ConsentViewResult> views_;
  System::Event<ConsentType> consentChanged_;
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus> statusChanged_;
  System::Event<std::string> askFailed_;
};

class AttributionDouble : public AttributionServiceStub<TestAsyncService<Attribution::IAttributionService>> {
 public:
  static constexpr const char* DeviceId = "device-42";

  bool IsAttributionProviderStarted() const override { return providerStartedFlag_; }
  std::string UniqueDeviceId() const override { return DeviceId; }
  void StartAttributionProvider() override {
    providerStartedFlag_ = true;
    AttributionProviderStarted().Invoke();
  }

 private:
  bool providerStartedFlag_ = false;
};

class AdsDouble : public TestService<Advertisements::IAdvertisementsService> {
 public:
  System::Event<std::shared_ptr<Advertisements::IAdImpressionInfo>>& AdImpression() override { return impression_; }
  System::Event<bool>& FullscreenAdShown() override { return fullscreen_; }

 protected:
  std::shared_ptr<Advertisements::IAdUnitControllerBase> FindAdUnitController(const System::Type&) override {
    return nullptr;
  }

 private:
  System::Event<std::shared_ptr<Advertisements::IAdImpressionInfo>> impression_;
  System::Event<bool> fullscreen_;
};

// Which doubles the next core start has.
struct CoreSetup {
  bool consent = true;
  bool attribution = true;
  // The attribution double is present but its start is held (not initialized).
  bool attributionHeld = false;
  bool ads = true;
  // The real user journey services (they require the attribution service).
  bool userJourney = false;
  // The real advertisements service with its controllers (instead of AdsDouble).
  bool realAds = false;
  // The Tester GUI's contracts and the ads layer's and the mediation's Tester GUI pages.
  bool testerPages = false;
};

class LevelPlayTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a core with the doubles of `setup` and the "LevelPlayConfigNode" given as JSON
  // (the members of the node, without braces).
  void StartCore(const CoreSetup& setup, const std::string& levelPlayNodeMembers = "");

  static std::shared_ptr<ConsentDouble> Consent();
  static std::shared_ptr<AttributionDouble> Attribution();
  static std::shared_ptr<AdsDouble> Ads();

  // The SDK's calls, as "name(arg,arg)".
  static std::vector<std::string> SdkCalls();
  static void ClearSdkCalls() { LevelPlaySDK::LevelPlaySimulation::ClearCalls(); }
  // Runs frames for this much unscaled time.
  static void RunFor(double seconds);
};

}  // namespace Velmarin::Tests::LevelPlay
