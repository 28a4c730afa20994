/*
 * Builds the environment a waterfall-source test runs in: a freshly started core, test services
 * chosen by flags, a local server when asked for, and a recording controller per ad unit. The
 * chosen doubles and the consent status live in function-local statics, because the registration
 * callback receives only a registrar. StartCoreWith therefore writes both before it registers
 * modules and starts the core. The consent and advertising-id doubles read the same status, so one
 * Change is seen through both. SetUp clears the sources' static caches, and TearDown lets network
 * exchanges end before the core and then the server go.
 */
#include "tests/Core/CrossPromoWaterfallSource/WaterfallSourceTestSupport.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceTypes.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/MoreGamesWaterfallSource.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Engine/Rendering/Camera.h"

namespace Velmarin::Tests {

namespace {

// The value outlives a start, which lets UseEmulatedStore start the core again with the last
// choice.
Doubles& NextDoubles() {
  static Doubles doubles;
  return doubles;
}

// Returned by reference because StartCoreWith and ConsentDouble::Change assign through it.
Privacy::ConsentStatus& AdvertisingIdentifierConsent() {
  static Privacy::ConsentStatus status = Privacy::ConsentStatus::Unknown;
  return status;
}

void RegisterDoubles(System::TypeRegistrar& r) {
  const Doubles& doubles = NextDoubles();
  // A false flag leaves the service unregistered, so a test can run a core that has, for instance,
  // no consent service at all.
  if (doubles.consent)
    r.Class<ConsentDouble>("Velmarin.Tests.CrossPromo.ConsentDouble").Base<CoreService>().Implements<Privacy::IConsentService>();
  if (doubles.advertisingId)
    r.Class<AdvertisingIdDouble>("Velmarin.Tests.CrossPromo.AdvertisingIdDouble")
        .Base<CoreService>()
        .Implements<AdvertisingId::IAdvertisingIdService>();
  if (doubles.metadata)
    r.Class<MetadataDouble>("Velmarin.Tests.CrossPromo.MetadataDouble")
        .Base<CoreService>()
        .Implements<Metadata::IApplicationMetadataService>();
}

}  // namespace

std::vector<Privacy::Consent> ConsentDouble::GetConsents(Privacy::ConsentType type) const {
  // For other consent types the list is empty, rather than holding an entry with status Unknown.
  if (type != Privacy::ConsentType::AdvertisingIdentifier) return {};
  return {Privacy::Consent(Privacy::ConsentType::AdvertisingIdentifier, AdvertisingIdentifierConsent())};
}

void ConsentDouble::Change(Privacy::ConsentStatus status) {
  // Stored before the event is raised, so a handler that reads the consent again gets the new
  // value. The event is raised even if the status is unchanged, which lets a test repeat one.
  AdvertisingIdentifierConsent() = status;
  consentChanged_.Invoke(Privacy::ConsentType::AdvertisingIdentifier);
}

System::Threading::Tasks::Task<AdvertisingId::AdvertisingIdInfo> AdvertisingIdDouble::GetAdvertisingIdInfoAsync() {
  ++requests_;
  AdvertisingId::AdvertisingIdInfo info;
  info.SetIsSupported(true);
  // The id is filled in whatever the consent is. A query with the zero identifier therefore shows
  // that the source withheld the id, not that the double lacked one.
  info.SetId(std::string(TestAdvertisingId));
  info.SetConsentStatus(AdvertisingIdentifierConsent());
  // The task is already complete, so the double adds no wait of its own.
  return System::Threading::Tasks::FromResult(info);
}

Privacy::ConsentStatus AdvertisingIdDouble::GetCachedConsentStatus() const { return AdvertisingIdentifierConsent(); }

std::vector<CrossPromo::WaterfallEntry> RecordingController::EntriesFor(const std::string& placement) const {
  std::vector<CrossPromo::WaterfallEntry> entries;
  // Batches are kept in order of arrival and add up: two answers with three entries each for one
  // placement give six.
  for (const auto& batch : batches)
    for (const auto& entry : batch)
      if (entry.targetPlacement == placement) entries.push_back(entry);
  return entries;
}

void WaterfallSourceTest::SetUp() {
  CoreTest::SetUp();
  ::Engine::DeviceInfo::Reset();
  ::Engine::Screen::SetResolution(1080, 1920);
  ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
  // Both caches are static and outlive any source, so without this an answer held from an earlier
  // test could be served here.
  CrossPromo::WaterfallSource::CrossPromoWaterfallSource::CachedWaterfallsResponses() = {};
  CrossPromo::WaterfallSource::MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
  // New recorders for each test, but not for each start: batches add up when a test restarts its
  // core or makes another source.
  for (const auto unit : CrossPromo::AllAdUnits) controllers_[unit] = std::make_shared<RecordingController>();
}

void WaterfallSourceTest::TearDown() {
  // Exchanges still under way end (and resume on this thread) before the engine goes.
  PumpUntil([] { return CrossPromo::NetworkHandler::ExchangesInFlight() == 0; });
  // A finished exchange may still have callbacks queued, and those may queue more. Twenty rounds
  // with a sleep of 1 ms give them time to run while the core still exists.
  for (int i = 0; i < 20; ++i) {
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Core::Deinitialize();
  // The server goes after the core that was configured with its address.
  server_.reset();
  ::Engine::DeviceInfo::Reset();
  CoreTest::TearDown();
}

void WaterfallSourceTest::StartCoreWith(const Doubles& doubles, const std::string& nodes) {
  NextDoubles() = doubles;
  // Returns to the status given with the doubles, so an earlier Change does not carry over into
  // the new core.
  AdvertisingIdentifierConsent() = doubles.advertisingIdentifierConsent;
  nodes_ = nodes;
  // A fresh core (and configuration) for every start.
  Core::Deinitialize();
  Core::ResetForTests();
  UseModules({{Engine::ModuleName, &Engine::RegisterTypes},
              {Assets::ModuleName, &Assets::RegisterTypes},
              {CrossPromo::ModuleName, &CrossPromo::RegisterTypes},
              {CrossPromo::WaterfallSource::ModuleName, &CrossPromo::WaterfallSource::RegisterTypes},
              {"Velmarin.Tests.CrossPromo", &RegisterDoubles}});
  // The cross-promotion service runs (its advertising id is the source's) without preparing queues.
  UseConfig(Testing::ConfigWithNodes(R"("CrossPromo":{"prepareQueuesOnInit":false},)" + nodes));
  // A failed start is recorded with the core's log but does not end the test, because ADD_FAILURE
  // is not fatal.
  if (!Testing::StartCoreOrFail()) ADD_FAILURE() << ::testing::PrintToString(log.Messages());
}

void WaterfallSourceTest::StartWithServer(const Doubles& doubles, const std::string& nodeMembers) {
  // One server serves the whole test. Later starts reuse it along with the entries it has
  // recorded, so a test that starts twice must count from a baseline.
  if (!server_) {
    Tools::CrossPromoServer::Options options;
    options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
    server_ = std::make_unique<Tools::CrossPromoServer>(options);
    server_->Start();
  }
  // The object stays open here and is closed in the last line. Extra members must therefore come
  // without braces or a leading comma, since the comma is added only when there are some.
  std::string node = R"("CrossPromoWaterfallSourceConfigNode":{"useProductionServer":false,"customServerUrl":")" +
                     server_->Url() + R"(","bannerHtmlContainer":")" + server_->Url("/templates/banner-container.html") +
                     R"(","queryForMoreGames":true)";
  if (!nodeMembers.empty()) node += "," + nodeMembers;
  StartCoreWith(doubles, node + "}");
}

void WaterfallSourceTest::UseEmulatedStore(bool emulate, CrossPromo::WaterfallSource::EmulatedStore store) {
  std::string node = R"("CrossPromoWaterfallSourceConfigNode":{"bannerHtmlContainer":"container.html","emulateTargetStore":)";
  node += emulate ? "true" : "false";
  node += R"(,"emulatedTargetStore":)" + std::to_string(static_cast<int>(store)) + "}";
  // Passes on the doubles of the previous start, or the defaults if there was none.
  StartCoreWith(NextDoubles(), node);
}

CrossPromo::IWaterfallsSource::GetAdController WaterfallSourceTest::Controllers() {
  // The callback holds its own copy of the map, so the recorders stay alive for as long as a
  // source keeps the callback.
  auto controllers = controllers_;
  return [controllers](CrossPromo::AdUnit unit) -> std::shared_ptr<CrossPromo::IAdUnitController> {
    return controllers.at(unit);
  };
}

std::shared_ptr<ConsentDouble> WaterfallSourceTest::Consent() { return Core::GetService<ConsentDouble>(); }
std::shared_ptr<AdvertisingIdDouble> WaterfallSourceTest::AdvertisingId() { return Core::GetService<AdvertisingIdDouble>(); }

bool WaterfallSourceTest::PumpUntil(const std::function<bool()>& predicate) {
  // A steady clock keeps the limit of 30 seconds independent of changes to the system time.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The predicate is tested before the first pump, so a condition that already holds returns true
  // without running any callback.
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::optional<std::string> WaterfallSourceTest::ReadPersistentFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(::Engine::Application::PersistentDataPath()) / name, std::ios::binary);
  // A file that cannot be opened gives no value, while an empty one gives an empty string. Binary
  // mode keeps the bytes as they are for exact comparison.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Velmarin::Tests
