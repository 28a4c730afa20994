// The business logic in a started core with recording sinks: what each impression, purchase,
// remote value and conversion datum sends where, in order, and what survives a restart.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/BusinessLogic/BusinessLogicService.h"
#include "Core/Modules/BusinessLogic/BusinessLogicTypes.h"
#include "Core/Modules/BusinessLogic/CustomAdImpressionInfo.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "tests/Core/BusinessLogic/RevenueRecorders.h"

namespace Velmarin::Tests::Revenue {
namespace {

using Attribution::AdRevenueMediation;
using BusinessLogic::BusinessLogicService;
using BusinessLogic::CustomAdImpressionInfo;
using Strings = std::vector<std::string>;

std::shared_ptr<CustomAdImpressionInfo> Impression(double revenue, AdRevenueMediation mediation = AdRevenueMediation::LevelPlay) {
  return std::make_shared<CustomAdImpressionInfo>(mediation, "level_end", revenue, "simnet", "rewarded", "unit-1");
}

// Runs the service in a real core whose analytics, attribution, social and remote config sinks are
// recorders. A test calls Start, optionally answers the waiting fetch with Answer, tracks
// something and reads the shared Journal. PlayerPrefs and the recorders outlive a single test, so
// both are cleared before and after each one.
class BusinessLogicTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetRecorders();
    ::Engine::PlayerPrefs::DeleteAll();
    // A phone: 1080 x 1920 at 420 dpi is about 5.2 inches.
    ::Engine::Screen::SetResolution(1080, 1920);
    ::Engine::Screen::SetDpi(420.0f);
  }
  void TearDown() override {
    // Drops the fixture's reference first; the service would otherwise stay alive past the core's
    // teardown.
    service_.reset();
    CoreTest::TearDown();
    ResetRecorders();
    ::Engine::PlayerPrefs::DeleteAll();
  }

  // Brings up the core with an optional extra config node and fetches the concrete service.
  // Whatever a test stores in PlayerPrefs or sets on the screen must be in place before this call,
  // because the service reads it while starting.
  void Start(std::string_view node = {}) {
    if (!node.empty()) UseConfig(Velmarin::Testing::ConfigWithNodes(node));
    UseModules({{"Velmarin.Tests.Revenue", &RegisterRecorders}, {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes}});
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    service_ = std::dynamic_pointer_cast<BusinessLogicService>(Core::GetService<BusinessLogic::IBusinessLogicService>());
    ASSERT_TRUE(service_);
    // Starting sends events of its own, such as no_tablet on a phone, so they are removed before
    // the test body looks at the journal.
    Journal().clear();
  }

  // Completes the fetch the service began during the start. The assertion leaves only this helper,
  // not the calling test.
  void Answer(const Pairs& values) {
    ASSERT_TRUE(Remote().success) << "no fetch is waiting";
    Remote().success(MapOf(values));
  }

  static Strings Only(const std::string& prefix) {
    Strings lines;
    for (const std::string& line : Journal()) {
      // Matches only at the start of the line. "af ad_revenue" therefore picks the attribution
      // ladder and its dynamic event, but not the "af-revenue" records.
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<BusinessLogicService> service_;
};

TEST_F(BusinessLogicTest, FirstImpressionSendsLaddersImpressionAndRevenueRecordInOrder) {
  Start();
  // 0.25 passes the steps 0.1 and 0.2 and stays below 0.3, so both active ladders report two
  // events each. The attribution ladder stays silent because no remote value has switched it on.
  service_->TrackCustomAdImpression(Impression(0.25));
  EXPECT_EQ(Journal(), (Strings{"fa-once ad_revenue_over_0_1", "fa-once ad_revenue_over_0_2", "fb ad_revenue_0_10_usd",
                                "fb ad_revenue_0_20_usd", "fa ad_impression",
                                "af-revenue simnet 0 0.25 USD ad_unit=rewarded"}));
  const auto& p = LastParameters();
  // Checked with ASSERT before the lookups, which dereference the result of Find.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p.Find("ad_platform")->ToString(), "ironSource");
  EXPECT_EQ(p.Find("ad_source")->ToString(), "simnet");
  EXPECT_EQ(p.Find("ad_format")->ToString(), "rewarded");
  EXPECT_EQ(p.Find("ad_unit_name")->ToString(), "level_end");
  EXPECT_EQ(p.Find("currency")->ToString(), "USD");
  // The value has to arrive as a number; comparing its text alone would also accept a string.
  EXPECT_EQ(p.Find("value")->GetKind(), System::Boxed::Kind::Double);
  EXPECT_EQ(::Engine::PlayerPrefs::GetString("QV_LIFETIME_REVENUE"), "0.25");

  const auto report = service_->AdRevenueReport();
  EXPECT_EQ(report.lifetimeAdRevenue, 0.25);
  // The report lists threshold events from both ladders in the order they were sent, while the
  // impression count covers only the impression itself.
  EXPECT_EQ(report.adImpressionEvents, 1);
  EXPECT_EQ(report.thresholdEvents, (Strings{"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_0_10_usd",
                                             "ad_revenue_0_20_usd"}));
}

TEST_F(BusinessLogicTest, MediationDecidesPlatformTextAndRevenueRecordKind) {
  Start();
  const struct {
    AdRevenueMediation mediation;
    const char* platform;
    int recorded;
  } cases[] = {{AdRevenueMediation::LevelPlay, "ironSource", 0},
               {AdRevenueMediation::AppLovinMax, "appLovinMAX", 1},
               {AdRevenueMediation::Direct, "appLovinMAX", 2}};
  for (const auto& c : cases) {
    Journal().clear();
    // Zero revenue passes no threshold, but the impression event and the revenue record are sent
    // all the same.
    service_->TrackCustomAdImpression(Impression(0.0, c.mediation));
    EXPECT_EQ(LastParameters().Find("ad_platform")->ToString(), c.platform);
    // Direct shares its platform text with AppLovinMax, so only the recorded kind tells the two
    // apart.
    EXPECT_EQ(Only("af-revenue"), Strings{System::Format("af-revenue simnet {0} 0 USD ad_unit=rewarded", c.recorded)});
  }
}

TEST_F(BusinessLogicTest, LifetimeTotalContinuesAfterARestart) {
  ::Engine::PlayerPrefs::SetString("QV_LIFETIME_REVENUE", "0.35");
  Start();
  // 0.35 + 0.01 is 0.36, between the steps 0.3 and 0.4. Nothing is sent, and the steps below the
  // stored total are not repeated.
  service_->TrackCustomAdImpression(Impression(0.01));
  EXPECT_EQ(Only("fa-once"), Strings{});
  EXPECT_EQ(Only("fb ad_revenue"), Strings{});
  // 0.36 + 0.05 is 0.41, which passes 0.4 and no other step.
  service_->TrackCustomAdImpression(Impression(0.05));
  EXPECT_EQ(Only("fa-once"), Strings{"fa-once ad_revenue_over_0_4"});
  // The total is a sum of doubles, so it is compared with a tolerance.
  EXPECT_NEAR(service_->AdRevenueReport().lifetimeAdRevenue, 0.41, 1e-12);
}

TEST_F(BusinessLogicTest, ImpressionFromAnotherThreadIsHandledWhollyOnTheMainThread) {
  Start();
  std::thread worker([this] { service_->TrackCustomAdImpression(Impression(0.25)); });
  // Joining first makes sure the call has been queued before the journal is checked and the queue
  // is pumped.
  worker.join();
  // Nothing ran on the worker: the analytics event reads state the main thread owns.
  EXPECT_EQ(Journal(), Strings{});
  EXPECT_FALSE(::Engine::PlayerPrefs::HasKey("QV_LIFETIME_REVENUE"));
  // Stands in for the host's per-frame pump; the queued impression runs here, on the test's main
  // thread.
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(Only("fa ad_impression"), Strings{"fa ad_impression"});
  EXPECT_EQ(::Engine::PlayerPrefs::GetString("QV_LIFETIME_REVENUE"), "0.25");
}

TEST_F(BusinessLogicTest, AttributionLadderStartsWithRemoteSwitchWithoutReportingThePast) {
  Start();
  // The total reaches 0.35 while the attribution ladder is off, so its steps 0.1 to 0.3 are passed
  // without a report.
  service_->TrackCustomAdImpression(Impression(0.35));
  EXPECT_EQ(Only("af ad_revenue"), Strings{});
  Answer({{"AF_TRACKING_IMPRESSION", "true"}});
  service_->TrackCustomAdImpression(Impression(0.1));
  // The total is now 0.45. Only 0.4 is reported, since the ladder kept advancing while it was
  // switched off.
  EXPECT_EQ(Only("af ad_revenue"), Strings{"af ad_revenue_over_0_4"});
}

// A deny list wins over an allow list, names are trimmed and compared with case, and a list that
// is not set restricts nothing. The FB lists affect only the social ladder and the AF lists only
// the attribution ladder.
TEST_F(BusinessLogicTest, SourceListsDecideTheAttributionAndSocialLadders) {
  const struct {
    const char* name;
    const char* source;  // null: never stored ("unknown")
    Pairs remote;
    bool social;
    bool attribution;
  } cases[] = {
      {"no lists", nullptr, {}, true, true},
      {"allowed by name", "net_a", {{"FB_REVENUE_WHITELIST", "net_b, net_a"}, {"AF_REVENUE_WHITELIST", "net_a"}}, true, true},
      {"not on the allow list", "net_c", {{"FB_REVENUE_WHITELIST", "net_a"}, {"AF_REVENUE_WHITELIST", "net_a"}}, false, false},
      {"denied", "net_a", {{"FB_REVENUE_BLACKLIST", "net_a"}}, false, true},
      {"in both lists: denied", "net_a",
       {{"AF_REVENUE_WHITELIST", "net_a"}, {"AF_REVENUE_BLACKLIST", " net_a "}}, true, false},
      {"case matters", "Net_A", {{"FB_REVENUE_WHITELIST", "net_a"}}, false, true},
      {"unknown source denied", nullptr, {{"FB_REVENUE_BLACKLIST", "unknown"}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::Engine::PlayerPrefs::DeleteAll();
    // A null source leaves the key absent, and the service then treats the source as "unknown", a
    // name the lists can contain.
    if (c.source) ::Engine::PlayerPrefs::SetString("QVSDK_ad_source", c.source);
    // Each case needs a fresh core, because a running one would carry the total, the ladder
    // positions and the remote lists over from the case before.
    Core::Deinitialize();
    service_.reset();
    ResetRecorders();
    Start();
    auto remote = c.remote;
    // Without this switch the attribution ladder would be silent in every case, and the list under
    // test would decide nothing. Upper-case "TRUE" is accepted just as "true" is in the test
    // above.
    remote.emplace_back("AF_TRACKING_IMPRESSION", "TRUE");
    Answer(remote);
    // 0.35 passes three steps, so an empty result can only come from the lists.
    service_->TrackCustomAdImpression(Impression(0.35));
    EXPECT_EQ(!Only("fb ad_revenue").empty(), c.social);
    EXPECT_EQ(!Only("af ad_revenue").empty(), c.attribution);
  }
}

TEST_F(BusinessLogicTest, DynamicThresholdFiresOnceWhenTheTotalCrossesIt) {
  ::Engine::PlayerPrefs::SetString("QV_LIFETIME_REVENUE", "0.45");
  Start();
  Answer({{"AD_REVENUE_DYNAMIC_MMP", "TRUE"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "0.5"}});
  // 0.45 + 0.1 is 0.55 and crosses 0.5. The second impression brings 0.65, already beyond the
  // threshold, and must not fire again.
  service_->TrackCustomAdImpression(Impression(0.1));
  service_->TrackCustomAdImpression(Impression(0.1));
  EXPECT_EQ(Only("af ad_revenue_dynamic"), Strings{"af ad_revenue_dynamic_mmp"});
  // The MMP and FB switches are separate, and only the first was turned on.
  EXPECT_EQ(Only("fb ad_revenue_dynamic"), Strings{});
}

TEST_F(BusinessLogicTest, DynamicThresholdWithACommaFallsBackInsteadOfReadingItAsGrouping) {
  Start();
  // "0,5" read with grouping would be 5 dollars; it is no number, so 0.05 applies.
  Answer({{"AD_REVENUE_DYNAMIC_FB", "true"}, {"AD_REVENUE_DYNAMIC_THRESHOLD", "0,5"}});
  // 0.06 lies above the fallback of 0.05 but far below 5, so the event proves which threshold was
  // in use.
  service_->TrackCustomAdImpression(Impression(0.06));
  EXPECT_EQ(Only("fb ad_revenue_dynamic"), Strings{"fb ad_revenue_dynamic_fb"});
  EXPECT_FALSE(Warnings().empty());
}

TEST_F(BusinessLogicTest, FailedFirstFetchLeavesNoListsAndAnUpdateStillApplies) {
  Start();
  ASSERT_TRUE(Remote().failure);
  Remote().failure();
  service_->TrackCustomAdImpression(Impression(0.15));
  // With no lists the source is allowed, and a total of 0.15 passes the 0.1 step alone.
  EXPECT_EQ(Only("fb ad_revenue"), Strings{"fb ad_revenue_0_10_usd"});

  // A pushed update takes effect although no fetch ever succeeded.
  ASSERT_TRUE(RemoteRecorder::Instance);
  RemoteRecorder::Instance->RemoteConfigUpdated().Invoke(MapOf(Pairs{{"FB_REVENUE_BLACKLIST", "unknown"}}),
                                                         Strings{"FB_REVENUE_BLACKLIST"});
  service_->TrackCustomAdImpression(Impression(0.1));
  // The total is 0.25 and has passed 0.2, but the source is denied by now. The journal was not
  // cleared, so the one line is the earlier event.
  EXPECT_EQ(Only("fb ad_revenue"), Strings{"fb ad_revenue_0_10_usd"}) << "the update's deny list holds";
}

TEST_F(BusinessLogicTest, FailedLaterFetchKeepsTheStoredValues) {
  Start();
  Answer({{"FB_REVENUE_BLACKLIST", "unknown"}});
  // The failure callback is called after a successful answer, as when a later fetch fails; the
  // deny list from that answer must still hold for the unknown source.
  Remote().failure();
  service_->TrackCustomAdImpression(Impression(0.15));
  EXPECT_EQ(Only("fb ad_revenue"), Strings{});
}

TEST_F(BusinessLogicTest, WithoutImportNoFetchAndNoRemoteValues) {
  Start(R"("businessLogic":{"importFirebaseConfig":false})");
  EXPECT_EQ(Remote().fetches, 0);
  ASSERT_TRUE(RemoteRecorder::Instance);
  // The setting blocks pushed updates as well as the fetch: this one would otherwise switch the
  // attribution ladder on.
  RemoteRecorder::Instance->RemoteConfigUpdated().Invoke(MapOf(Pairs{{"AF_TRACKING_IMPRESSION", "TRUE"}}),
                                                         Strings{});
  service_->TrackCustomAdImpression(Impression(0.35));
  EXPECT_EQ(Only("af ad_revenue"), Strings{});
}

TEST_F(BusinessLogicTest, ConfiguredLadderReplacesTheDefault) {
  Start(R"("businessLogic":{"firebaseAdRevenueThresholds":{"thresholds":[0,0.01],"eventsEnabled":true}})");
  service_->TrackCustomAdImpression(Impression(0.25));
  // The default ladder would have reported 0_1 and 0_2 for this revenue; the configured one has a
  // single step above zero.
  EXPECT_EQ(Only("fa-once"), Strings{"fa-once ad_revenue_over_0_01"});
}

TEST_F(BusinessLogicTest, CustomPurchaseSendsTheSocialEventOnly) {
  Start();
  Answer({{"IAP_REVENUE_MMP_THRESHOLD_LIST", "1,5,10"}});
  // 4.99 lies beyond the step of 1 in the remote list, yet a custom purchase neither walks the
  // purchase ladder nor adds to the stored purchase total.
  service_->TrackCustomPurchase(4.99, "USD", "gems");
  EXPECT_EQ(Journal(), Strings{"fb custom_iap_fb_sdk"});
  EXPECT_FALSE(::Engine::PlayerPrefs::HasKey("QV_LIFETIME_IAP_REVENUE"));
}

TEST_F(BusinessLogicTest, ConversionDataSetsPropertiesAndTheStoredSource) {
  const struct {
    const char* name;
    BoxedPairs data;
    Strings properties;
    std::string source;
  } cases[] = {
      {"non-organic with a source",
       {{"af_status", System::Boxed(std::string("Non-organic"))}, {"media_source", System::Boxed(std::string("net_x"))},
        {"campaign", System::Boxed(std::string("spring"))}},
       {"fa-prop ad_network=net_x", "fa-prop campaign=spring"},
       "net_x"},
      {"non-organic without a source", {{"af_status", System::Boxed(std::string("Non-organic"))}},
       {"fa-prop ad_network=organic"}, "organic"},
      {"organic", {{"af_status", System::Boxed(std::string("Organic"))}}, {"fa-prop ad_network=organic"}, "organic"},
      {"status of the wrong kind", {{"af_status", System::Boxed(3)}}, {}, "unknown"},
      {"no status, a campaign", {{"campaign", System::Boxed(std::string("c1"))}}, {"fa-prop campaign=c1"}, "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's core must be down before its data and preferences are replaced, because
    // conversion data is read during the start.
    Core::Deinitialize();
    service_.reset();
    ResetRecorders();
    ::Engine::PlayerPrefs::DeleteAll();
    // Data that arrived before the start is replayed during it.
    Attributed().status = Attribution::ConversionStatus::Received;
    Attributed().data = MapOf(c.data);
    // The start is written out here instead of calling Start, which would clear the journal and
    // with it the properties this test looks for.
    UseModules({{"Velmarin.Tests.Revenue", &RegisterRecorders}, {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes}});
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    EXPECT_EQ(Only("fa-prop"), c.properties);
    // With "unknown" as the default, an absent key reads like a stored "unknown", so those cases
    // do not tell the two apart.
    EXPECT_EQ(::Engine::PlayerPrefs::GetString("QVSDK_ad_source", "unknown"), c.source);
  }
}

TEST_F(BusinessLogicTest, FailedConversionAtStartSetsUnknownNetwork) {
  Attributed().status = Attribution::ConversionStatus::Failed;
  UseModules({{"Velmarin.Tests.Revenue", &RegisterRecorders}, {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes}});
  ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
  // A failed conversion is reported as a network of its own, unlike missing data, which sets no
  // property.
  EXPECT_EQ(Only("fa-prop"), Strings{"fa-prop ad_network=unknown"});
}

TEST_F(BusinessLogicTest, NoTabletIsRequestedOnPhonesOnly) {
  const struct {
    std::int32_t width, height;
    float dpi;
    bool sent;
  } cases[] = {{1080, 1920, 420.0f, true}, {1536, 2048, 264.0f, false}, {1200, 1920, 320.0f, false}};
  // The diagonals are about 5.2, 9.7 and 7.1 inches: for the second, 1536 x 2048 pixels have a
  // diagonal of 2560, and 2560 / 264 is 9.7. Only the first case gets the event.
  for (const auto& c : cases) {
    Core::Deinitialize();
    // The event is sent during the start, so the recorders are emptied and the screen is set
    // between the two cores.
    ResetRecorders();
    ::Engine::Screen::SetResolution(c.width, c.height);
    ::Engine::Screen::SetDpi(c.dpi);
    UseModules({{"Velmarin.Tests.Revenue", &RegisterRecorders}, {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes}});
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    EXPECT_EQ(Only("fa-once no_tablet").size(), c.sent ? 1u : 0u) << c.width << "x" << c.height << "@" << c.dpi;
  }
}

TEST_F(BusinessLogicTest, NothingHappensBeforeTheStart) {
  // Built directly and never initialized by a core, so both calls must be dropped without reaching
  // a sink or the total.
  BusinessLogicService idle;
  idle.TrackCustomAdImpression(Impression(1.0));
  idle.TrackCustomPurchase(1.0, "USD", "x");
  EXPECT_EQ(Journal(), Strings{});
  EXPECT_EQ(idle.AdRevenueReport().lifetimeAdRevenue, 0.0);
}

}  // namespace
}  // namespace Velmarin::Tests::Revenue

#include "Core/Modules/BusinessLogic/AttributionLogicService.h"

namespace Velmarin::Tests::Revenue {
namespace {

// The unnamed namespace is the same one throughout a translation unit, so the fixture above is
// usable here. The core is not started: the data is available from a static call.
TEST_F(BusinessLogicTest, AdditionalDataWithoutModuleListNamesNoVersions) {
  // The test registry ships no module list: no ads, attribution or facade versions.
  const auto data = BusinessLogic::AttributionLogicService::AdditionalData();
  // The three keys are present even though no version is known, so a reader can look them up
  // without checking the module list.
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(*data.Find("ads"), "");
  EXPECT_EQ(*data.Find("af"), "");
  EXPECT_EQ(*data.Find("qvsdk"), "- AL");
}

}  // namespace
}  // namespace Velmarin::Tests::Revenue
