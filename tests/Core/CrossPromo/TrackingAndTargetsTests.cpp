// Tracking addresses of a shown ad (macros, extra parameters, escaping) and the click and
// impression chains of the service with the network's own targets, against the local
// cross-promotion server on 127.0.0.1 (its tracking log shows what arrived).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Core/Modules/CrossPromo/Android/ClickTargetAndroid.h"
#include "Core/Modules/CrossPromo/Android/TrackingEventsAndroid.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/Targets/ClickTarget.h"
#include "Core/Modules/CrossPromo/Targets/DefaultImpressionTarget.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Runtime/Globalization/CultureInfo.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Android::Java::CrossPromotionStore;
using System::Globalization::CultureInfo;


// An ad data for campaign 42 whose creative has a video with asset id a1 named clip.mp4
// (or no video at all).
std::shared_ptr<AdData> Data(bool video = true) {
  // Each call builds a new object, so a test can change its data without touching that of another.
  auto data = std::make_shared<AdData>();
  data->campaignId = "42";
  data->creativeId = "c7";
  data->creativeName = "Spring";
  // The clip stays null without a video. Expected addresses then end without af_ad_id and af_ad,
  // as in NoVideoNoAssetParameters below.
  std::shared_ptr<Asset> clip;
  if (video) {
    auto info = std::make_shared<AssetInfo>();
    info->assetId = "a1";
    info->originalName = "clip.mp4";
    clip = std::make_shared<Asset>("http://cdn.test/clip.mp4", info);
  }
  data->contents = std::make_shared<Contents>(Contents{std::make_shared<Content>(nullptr, clip)});
  // Both lists must exist, even when empty, because tests assign to them through the pointer.
  data->clickUrlsRaw = std::make_shared<TextList>();
  data->impressionUrlsRaw = std::make_shared<TextList>();
  return data;
}

class TrackingEventsTest : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    ::Engine::DeviceInfo::SetDeviceModel("Pixel7");
    // This culture is what turns {REGION} into AT in the table below. It is shared state, so
    // TearDown puts the default back.
    CultureInfo::SetCurrentCulture(CultureInfo("de-AT"));
  }
  void TearDown() override {
    ::Engine::DeviceInfo::Reset();
    CultureInfo::SetCurrentCulture(CultureInfo());
    CrossPromoFixture::TearDown();
  }
};

// One row of the macro table: raw goes in and processed must come out. The creative name is
// replaced per row so that values with separators or braces can be tried, and video decides
// whether the asset parameters are expected.
struct MacroCase {
  std::string name;
  std::string raw;
  bool video;
  std::string creativeName;
  std::string processed;
};

class TrackingMacroTest : public TrackingEventsTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(TrackingMacroTest, ExpandsTheTemplate) {
  auto data = Data(GetParam().video);
  data->creativeName = GetParam().creativeName;
  TrackingEventsAndroid events(data);
  // Comparing against a list of one also checks that one template gives exactly one address.
  EXPECT_EQ(events.ProcessUrls({GetParam().raw}), std::vector<std::string>{GetParam().processed});
}

// Macros are replaced first and the asset parameters follow at the end: with campaign 42 and model
// Pixel7 the first row becomes c=42&m=Pixel7, then &af_ad_id=a1&af_ad=clip.mp4. The added part
// begins with & even if the address has no question mark. Values are escaped on the way in, so
// a&b=c#d arrives as a%26b%3Dc%23d. The row name becomes the test name, so it must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tracking, TrackingMacroTest,
    ::testing::Values(
        MacroCase{"CampaignAndModel", "http://t/i?c={CAMPAIGN_ID}&m={DEVICE_MODEL}", true, "Spring",
                  "http://t/i?c=42&m=Pixel7&af_ad_id=a1&af_ad=clip.mp4"},
        MacroCase{"NoVideoNoAssetParameters", "http://t/i?c={CAMPAIGN_ID}", false, "Spring", "http://t/i?c=42"},
        MacroCase{"MacroTwice", "http://t/{CREATIVE_ID}/{CREATIVE_ID}", false, "Spring", "http://t/c7/c7"},
        MacroCase{"NoQueryStillAmpersand", "http://t/i", true, "Spring", "http://t/i&af_ad_id=a1&af_ad=clip.mp4"},
        MacroCase{"AdvertisingIdZerosBeforeOneIsKnown", "http://t/i?g={GAID}", false, "Spring",
                  "http://t/i?g=00000000-0000-0000-0000-000000000000"},
        MacroCase{"NoMetadataServiceEmptiesSourceApp", "http://t/i?s={SOURCE_APP_ID}&r={REGION}", false, "Spring",
                  "http://t/i?s=&r=AT"},
        MacroCase{"OperatingSystemEscaped", "http://t/i?os={OS_VERSION}", false, "Spring",
                  "http://t/i?os=Android%20OS%2014%20%2F%20API-34%20%28UP1A.231005.007%29"},
        // Values from the server cannot add parameters or cut the address.
        MacroCase{"ValueWithSeparatorsIsEscaped", "http://t/i?n={CREATIVE_NAME}&c={CAMPAIGN_ID}", false,
                  "a&b=c#d", "http://t/i?n=a%26b%3Dc%23d&c=42"},
        // An escaped value holds no macro of its own any more.
        MacroCase{"ValueIsNotExpandedAgain", "http://t/i?n={CREATIVE_NAME}", false, "{GAID}",
                  "http://t/i?n=%7BGAID%7D"},
        MacroCase{"UnknownBracesStay", "http://t/i?x={OTHER}", false, "Spring", "http://t/i?x={OTHER}"}),
    [](const auto& test) { return test.param.name; });

// The region is the one the locale provider read from the device, whatever the culture says.
TEST_F(TrackingEventsTest, TheRegionIsTheOneTheLocaleProviderHolds) {
  TrackingEventsAndroid events(Data(false));
  // The events object already exists at this point, so BR can only appear if the region is read
  // while processing and not at construction. It also has to win over the de-AT culture of the
  // fixture.
  SystemLocaleProvider::SetRegionInfo(System::Globalization::RegionInfo("BR"));
  EXPECT_EQ(events.ProcessUrls({"http://t/i?r={REGION}"}), std::vector<std::string>{"http://t/i?r=BR"});
  // Drops the held BR, which would otherwise hide the culture set next and stay for later tests.
  SystemLocaleProvider::ResetForTests();
  // The invariant culture belongs to no region, so the expected US is the fallback.
  CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
  EXPECT_EQ(events.ProcessUrls({"http://t/i?r={REGION}"}), std::vector<std::string>{"http://t/i?r=US"});
}

TEST_F(TrackingEventsTest, ListsKeepTheirOrderAndTheRawListStaysAsItWas) {
  auto data = Data(false);
  *data->clickUrlsRaw = {"http://t/1?c={CAMPAIGN_ID}", "http://t/2", "http://t/3"};
  // A copy of the list itself, not of the pointer, so that a change made while processing would
  // show in the comparison below.
  const TextList raw = *data->clickUrlsRaw;
  TrackingEvents events(data);
  events.AddParameter("af_sub3", "one");
  events.AddParameter("k", "v");
  // The second value for af_sub3 replaces "one" but keeps its first position, ahead of k. The
  // space, & and = in it are escaped, so it stays a single parameter: two%20words%26x%3D1.
  events.AddParameter("af_sub3", "two words&x=1");
  EXPECT_EQ(events.Clicks(),
            (std::vector<std::string>{"http://t/1?c=42&af_sub3=two%20words%26x%3D1&k=v",
                                      "http://t/2&af_sub3=two%20words%26x%3D1&k=v",
                                      "http://t/3&af_sub3=two%20words%26x%3D1&k=v"}));
  EXPECT_EQ(*data->clickUrlsRaw, raw);
  // Extra parameters are added to existing addresses and do not create any: the impression list
  // was left empty.
  EXPECT_TRUE(events.Impressions().empty());
}

TEST_F(TrackingEventsTest, SnapshotMakesTheAndroidClassAndTheAdvertisingIdIsReadWhenProcessing) {
  const auto snapshot = DisplayedAdInfo::FromAdData(Data(false), std::string("menu"));
  // FromAdData is declared in shared code, so the cast checks which class it picked.
  ASSERT_TRUE(std::dynamic_pointer_cast<TrackingEventsAndroid>(snapshot.trackingEvents));
  EXPECT_EQ(snapshot.trackingEvents->ProcessUrls({"x?{GAID}"}),
            std::vector<std::string>{"x?00000000-0000-0000-0000-000000000000"});
}

// ---- Chains

class TargetsTest : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    core_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}, {"Velmarin.Tests.CrossPromo", &RegisterIdleSource}}));
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    // The recorded store calls and opened addresses are static and would carry over from an
    // earlier test, so both are cleared here and again in TearDown.
    CrossPromotionStore::ClearCalls();
    ::Engine::Application::ClearOpenedUrls();
    Tools::CrossPromoServer::Options options;
    options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
    server_ = std::make_unique<Tools::CrossPromoServer>(options);
    // The server must run before a test builds a snapshot, because the snapshot's tracking
    // addresses come from its Url().
    server_->Start();
    Testing::UseConfig(Testing::ConfigWithNodes(
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.IdleSource","prepareQueuesOnInit":false})"));
  }
  void TearDown() override {
    // Pings still out must end before the server stops. Otherwise they would meet a closed server,
    // and their callbacks could run during a later test.
    Settle();
    server_->Stop();
    ::Engine::Application::ClearOpenedUrls();
    CrossPromotionStore::ClearCalls();
    CrossPromoFixture::TearDown();
  }

  // Starts this one service without starting a core. Initialize is called through the base
  // interface.
  void StartService() { static_cast<ICoreServiceBase&>(*service_).Initialize(); }

  // Pumps the main thread until `done` holds (answers from the server arrive there).
  template <class F>
  bool PumpUntil(F done) {
    // The limit is 20000 passes of at least one millisecond, so a condition that never holds fails
    // after 20 seconds or more instead of hanging. Callbacks run before each check, so done() sees
    // their effects.
    for (int i = 0; i < 20000; ++i) {
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Lets every exchange still out end.
  void Settle() {
    // Two counters are watched because click pings are counted apart from the other exchanges. An
    // exchange can end just after the callbacks of the last pass ran, so they are run once more
    // below.
    PumpUntil([] { return NetworkHandler::ExchangesInFlight() == 0 && ClickTarget::PingsInFlight() == 0; });
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
  }
  // Puts path and query back together, in the order of the server's log.
  std::vector<std::string> Pings() const {
    std::vector<std::string> pings;
    for (const auto& entry : server_->Entries("tracking"))
      pings.push_back(entry.path + (entry.query.empty() ? "" : "?" + entry.query));
    return pings;
  }
  // Waits for at least n pings and so cannot notice a surplus. A test that needs the exact number
  // calls Settle() afterwards and compares the whole list.
  bool PingCount(std::size_t n) { return PumpUntil([&] { return Pings().size() >= n; }); }

  // A snapshot with two click and two impression addresses on the server.
  std::shared_ptr<DisplayedAdInfo> Snapshot(const std::string& storeUrl, const std::string& webUrl,
                                            const std::string& vendor = "com.android.vending") {
    auto data = Data(false);
    data->bundleId = "com.velmarin.other";
    data->vendorBundleId = vendor;
    data->storeUrl = storeUrl;
    data->webUrl = webUrl;
    *data->clickUrlsRaw = {server_->Url("/track/click?c={CAMPAIGN_ID}"), server_->Url("/track/click2")};
    *data->impressionUrlsRaw = {server_->Url("/track/imp?c={CAMPAIGN_ID}"), "", server_->Url("/track/imp2")};
    return DisplayedAdInfo::FromAdData(data, std::string("menu")).Copy();
  }

  template <class T>
  T Await(System::Threading::Tasks::Task<T> task) {
    // EXPECT is used because a gtest ASSERT cannot return from a function that has a result. After
    // a time-out the test is marked as failed and execution goes on to GetResult.
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    return task.GetResult();
  }

  std::unique_ptr<Tools::CrossPromoServer> server_;
};

TEST_F(TargetsTest, StoreAddressOpensAndTheClickPingsGoOutOnce) {
  StartService();
  auto info = Snapshot("https://play.google.com/store/apps/details?id=com.velmarin.other", "https://velmarin.test");
  ASSERT_TRUE(Await(service_->ExecuteClickAsync(AdUnit::Interstitial, info)));
  // The click task may complete before its pings have reached the server, so they are awaited
  // separately.
  ASSERT_TRUE(PingCount(2));
  auto pings = Pings();  // started together, not one after another
  // Sorting makes the comparison independent of arrival. click2 comes before click?c=42 because
  // the character 2 sorts below the question mark.
  std::sort(pings.begin(), pings.end());
  EXPECT_EQ(pings, (std::vector<std::string>{"/track/click2", "/track/click?c=42"}));
  // This line depends on the answer being handled on the main thread, which can be later than the
  // server's own log entry, hence another wait.
  ASSERT_TRUE(PumpUntil([&] { return log_.Contains(::Engine::LogType::Log, "[CP] Click tracking succeeded with response code 200. Url: " + server_->Url("/track/click2")); }));

  // Set by hand here. The second click must open the store address again, giving two equal entries
  // below, but send no pings.
  info->SetAlreadyClicked(true);
  ASSERT_TRUE(Await(service_->ExecuteClickAsync(AdUnit::Interstitial, info)));
  EXPECT_EQ(::Engine::Application::OpenedUrls(),
            std::vector<std::string>(2, "https://play.google.com/store/apps/details?id=com.velmarin.other"));
  // That nothing more was sent can only be checked once no exchange is in flight.
  Settle();
  EXPECT_EQ(Pings().size(), 2u) << "no second set of pings";
  // The address went to the engine, so the store library must not have been called as well.
  EXPECT_TRUE(CrossPromotionStore::Calls().empty());
}

// One row of the click table. In every row exactly one thing is opened, either through opened or
// through javaCalls, and the other list is empty. That is how a row shows which target took the
// click.
struct ClickCase {
  std::string name;
  std::string storeUrl;
  std::string vendor;
  bool installed;
  std::vector<std::string> opened;     // handed to the engine
  std::vector<std::string> javaCalls;  // the library's store calls: method and first argument
  bool androidError;
};

class ClickChainTest : public TargetsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickChainTest, TakesTheFirstTargetThatCanOpenTheApp) {
  const ClickCase& c = GetParam();
  StartService();
  auto info = Snapshot(c.storeUrl, "https://velmarin.test/other", c.vendor);
  info->SetIsInstalled(c.installed);
  ASSERT_TRUE(Await(service_->ExecuteClickAsync(AdUnit::Banner, info)));
  EXPECT_EQ(::Engine::Application::OpenedUrls(), c.opened);
  std::vector<std::string> calls;
  for (const auto& call : CrossPromotionStore::Calls()) calls.push_back(call.method + " " + call.first.value_or(""));
  EXPECT_EQ(calls, c.javaCalls);
  const auto errors = log_.Messages(::Engine::LogType::Error);
  // The result is compared with the flag and not just required to be true, so a row with
  // androidError false also fails if such a line appears. rfind with position 0 tests for a
  // prefix.
  EXPECT_EQ(std::any_of(errors.begin(), errors.end(),
                        [](const std::string& line) {
                          return line.rfind("[CP] Could not execute target on Android due to exception: ", 0) == 0;
                        }),
            c.androidError);
  // This holds for the fallback rows too: a target that failed earlier in the chain must not cost
  // the click its pings.
  EXPECT_TRUE(PingCount(2)) << "pings of the target that took the click";
}

// An installed app is launched ahead of any store page. With no store address and a supported
// vendor, the library opens the store page. If that target fails, as with com.example.store, the
// error is logged, no library call is recorded and the web page opens. A refused store address
// goes straight to the web page as well, even with a vendor the library supports.
INSTANTIATE_TEST_SUITE_P(
    Targets, ClickChainTest,
    ::testing::Values(
        ClickCase{"InstalledAppLaunches", "", "com.android.vending", true, {}, {"OpenAppDirectly com.velmarin.other"}, false},
        ClickCase{"StorePageThroughTheLibrary", "", "com.android.vending", false, {},
                  {"Open com.android.vending"}, false},
        ClickCase{"UnsupportedVendorFallsBackToTheWebPage", "", "com.example.store", false,
                  {"https://velmarin.test/other"}, {}, true},
        // An address from the server that is no web or store address is never opened.
        ClickCase{"ScriptAddressIsRefused", "javascript:alert(1)", "com.android.vending", false,
                  {"https://velmarin.test/other"}, {}, true},
        ClickCase{"FileAddressIsRefused", "file:///data/data/app/secret", "com.android.vending", false,
                  {"https://velmarin.test/other"}, {}, true}),
    [](const auto& test) { return test.param.name; });

TEST_F(TargetsTest, OpenableAddresses) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://play.google.com/store/apps/details?id=a", true}, {"HTTP://velmarin.test", true},
      {"market://details?id=a", true}, {"amzn://apps/android?p=a", true}, {"samsungapps://ProductDetail/a", true},
      {"https://", false}, {"intent://scan/#Intent;end", false}, {"javascript:alert(1)", false},
      {"https://a b", false}, {"", false}};
  for (const auto& [url, openable] : cases) EXPECT_EQ(ClickTarget::IsOpenableUrl(url), openable) << url;
}

TEST_F(TargetsTest, ClickChainWithoutTargetsAnswersFalse) {
  // The service is deliberately not started, unlike in the other click tests. Once started, the
  // default vendor alone would be enough to open a store page, as the row
  // StorePageThroughTheLibrary shows, and the answer would be true.
  auto info = Snapshot("", "");
  EXPECT_FALSE(Await(service_->ExecuteClickAsync(AdUnit::Banner, info)));
}

TEST_F(TargetsTest, SplitClickUsesTheReportedAppAndPreparesItsAddresses) {
  StartService();
  auto info = Snapshot("https://play.google.com/store/apps/details?id=com.velmarin.other", "");
  info->TrackingEvents()->AddParameter("af_sub3", "tag");
  std::shared_ptr<IAdInfo> raised;
  // The click event is static and the handler writes to a local variable, so it is removed again
  // by its token once the click is done.
  const auto token = ClickTarget::Click().Add([&](std::shared_ptr<IAdInfo> clicked) { raised = clicked; });
  ASSERT_TRUE(Await(service_->ExecuteClickAsync(AdUnit::Interstitial, info, "com.velmarin.split",
                                                {server_->Url("/track/split?c={CAMPAIGN_ID}")})));
  ClickTarget::Click().Remove(token);
  // Compares pointers: listeners must get the very object that was clicked, not a copy.
  EXPECT_EQ(raised, info);
  ASSERT_EQ(CrossPromotionStore::Calls().size(), 1u);
  // The store address is built from the app id passed with the click, com.velmarin.split, and not
  // from the snapshot's bundle id com.velmarin.other.
  EXPECT_EQ(CrossPromotionStore::Calls()[0].second,
            "https://play.google.com/store/apps/details?id=com.velmarin.split");
  EXPECT_TRUE(::Engine::Application::OpenedUrls().empty()) << "the ad's own store address is not used";
  ASSERT_TRUE(PingCount(1));
  // The address passed in gets the same treatment as the ad's own: {CAMPAIGN_ID} becomes 42, then
  // &af_sub3=tag is added. The snapshot's two click addresses must not appear.
  EXPECT_EQ(Pings(), std::vector<std::string>{"/track/split?c=42&af_sub3=tag"});
}

TEST_F(TargetsTest, PlainImpressionSkipsEmptyAddressesAndSendsInOrder) {
  StartService();
  auto info = Snapshot("", "");
  service_->ExecuteImpression(AdUnit::InteractiveIcon, info, false);
  // The call gives the test no task to wait for, so the arrival of the pings is the signal.
  ASSERT_TRUE(PingCount(2));
  Settle();
  // Not sorted, unlike the click pings, because impressions must arrive in the order of the list.
  EXPECT_EQ(Pings(), (std::vector<std::string>{"/track/imp?c=42", "/track/imp2"}));
  std::size_t lines = 0;
  for (const auto& line : log_.Messages(::Engine::LogType::Log))
    if (line.rfind("[CP] impression ", 0) == 0) ++lines;
  // The snapshot lists three impression addresses, and three log lines are expected although only
  // two pings arrive.
  EXPECT_EQ(lines, 3u);
}

TEST_F(TargetsTest, SplitImpressionAppendsTheParametersOnceOrSendsTheAddressesAsTheyAre) {
  StartService();
  auto info = Snapshot("", "");
  info->TrackingEvents()->AddParameter("af_sub3", "tag");
  service_->ExecuteImpression(info, {server_->Url("/track/a"), server_->Url("/track/b")});
  ASSERT_TRUE(PingCount(2));
  Settle();
  // These addresses have no question mark, so the server sees the added part as path and not as
  // query. Pings() still returns the full text. A parameter added twice would show up here.
  EXPECT_EQ(Pings(), (std::vector<std::string>{"/track/a&af_sub3=tag", "/track/b&af_sub3=tag"}));

  // More Games' snapshots have no tracking-events object.
  auto bare = std::make_shared<DisplayedAdInfo>();
  // Without a tracking-events object nothing is expanded or added, so the macro must reach the
  // server as plain text.
  service_->ExecuteImpression(bare, {server_->Url("/track/c?x={CAMPAIGN_ID}")});
  // The log still holds the two earlier pings, so the new one is the third and is read from the
  // end.
  ASSERT_TRUE(PingCount(3));
  Settle();
  EXPECT_EQ(Pings().back(), "/track/c?x={CAMPAIGN_ID}");
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
