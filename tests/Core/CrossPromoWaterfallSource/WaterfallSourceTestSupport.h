#pragma once
// The waterfall source's test set-up: a core with doubles of the consent, advertising-id and
// application-metadata services (each optional), the local cross-promotion server, and
// recording format controllers.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IWaterfallsSource.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/EmulatedStore.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests {

inline constexpr const char* TestAppId = "com.velmarin.ricochet";
inline constexpr const char* TestAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

struct Doubles {
  bool consent = true;
  bool advertisingId = true;
  bool metadata = true;
  Privacy::ConsentStatus advertisingIdentifierConsent = Privacy::ConsentStatus::Unknown;
};

class ConsentDouble : public TestService<Privacy::IConsentService> {
 public:
  System::Event<Privacy::ConsentType>& ConsentChanged() override { return consentChanged_; }
  System::Event<Privacy::ConsentType, std::optional<std::string>, Privacy::ConsentStatus>& ConsentStatusChanged() override {
    return statusChanged_;
  }
  System::Event<std::string>& AskForConsentFailed() override { return askFailed_; }
  std::vector<Privacy::Consent> GetConsents(Privacy::ConsentType type) const override;
  Privacy::ConsentStatus GetConsentStatus(const std::string&) const override { return Privacy::ConsentStatus::Unknown; }
  bool DidAskForConsent(Privacy::ConsentType) const override { return true; }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> AskForConsentAsync(Privacy::ConsentType) override {
    return views_.GetTask();
  }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override {
    return views_.GetTask();
  }
  // Sets the advertising-identifier status and reports the change of that type.
  void Change(Privacy::ConsentStatus status);

 private:
  System::Threading::Tasks::TaskCompletionSource<Privacy::ConsentViewResult> views_;
  System::Event<Privacy::ConsentType> consentChanged_;
  System::Event<Privacy::ConsentType, std::optional<std::string>, Privacy::ConsentStatus> statusChanged_;
  System::Event<std::string> askFailed_;
};

class AdvertisingIdDouble : public TestService<AdvertisingId::IAdvertisingIdService> {
 public:
  System::Event<Privacy::ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  System::Threading::Tasks::Task<AdvertisingId::AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
  Privacy::ConsentStatus GetCachedConsentStatus() const override;
  int Requests() const { return requests_; }

 private:
  System::Event<Privacy::ConsentStatus> changed_;
  int requests_ = 0;
};

class MetadataDouble : public TestService<Metadata::IApplicationMetadataService> {
 public:
  std::string StoreApplicationIdentifier() const override { return TestAppId; }
  std::string GetPrivacyPolicyUrl() const override { return {}; }
  std::string GetPrivacyPolicyUrl(bool) const override { return {}; }
  std::string GetTermsOfServiceUrl() const override { return {}; }
  std::string GetTermsOfServiceUrl(bool) const override { return {}; }
};

// A format controller that records what the source hands it.
class RecordingController : public CrossPromo::IAdUnitController {
 public:
  bool IsAvailable() const override { return !batches.empty(); }
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<CrossPromo::IAd> GetAdForPlacement(const std::optional<std::string>&) override { return nullptr; }
  void SetWaterfallsData(const std::vector<CrossPromo::WaterfallEntry>& entries) override { batches.push_back(entries); }
  bool IsAdAvailableForPlacement(const std::optional<std::string>&) override { return false; }
  void AdvanceQueue(const std::optional<std::string>&) override {}

  // The entries of every batch for one placement, in order.
  std::vector<CrossPromo::WaterfallEntry> EntriesFor(const std::string& placement) const;

  std::vector<std::vector<CrossPromo::WaterfallEntry>> batches;
};

class WaterfallSourceTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the core with these doubles and the configuration's further nodes.
  void StartCoreWith(const Doubles& doubles, const std::string& nodes);
  // Starts the local server and a core whose node points at it (with `nodeMembers` added).
  void StartWithServer(const Doubles& doubles, const std::string& nodeMembers = "");
  // Starts the core again with a node that emulates a store (debug builds and the editor only).
  void UseEmulatedStore(bool emulate, CrossPromo::WaterfallSource::EmulatedStore store);

  CrossPromo::IWaterfallsSource::GetAdController Controllers();
  RecordingController& Controller(CrossPromo::AdUnit unit) { return *controllers_.at(unit); }
  static std::shared_ptr<ConsentDouble> Consent();
  static std::shared_ptr<AdvertisingIdDouble> AdvertisingId();

  // Runs the main thread's queue until the predicate holds (answers come from pool threads).
  bool PumpUntil(const std::function<bool()>& predicate);
  // The persistent-data file, or none.
  static std::optional<std::string> ReadPersistentFile(const std::string& name);

  std::unique_ptr<Tools::CrossPromoServer> server_;
  std::string nodes_;

 private:
  std::map<CrossPromo::AdUnit, std::shared_ptr<RecordingController>> controllers_;
};

}  // namespace Velmarin::Tests
