// The waterfall source against the local cross-promotion server: the queries per consent
// path, the offline cache, the entries per format and the More Games catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "tests/Core/CrossPromoWaterfallSource/WaterfallSourceTestSupport.h"

namespace Velmarin::Tests {
namespace {

using CrossPromo::AdUnit;
using CrossPromo::WaterfallSource::CrossPromoWaterfallQuery;
using CrossPromo::WaterfallSource::CrossPromoWaterfallSource;
using Privacy::ConsentStatus;
using Serialization::Json::JsonObjects;
using Tools::CrossPromoServer;

// The middle part is the queue's name, here offline. The test with the unsafe name builds its path
// by the same pattern.
constexpr const char* CacheFile = "cross-promo-offline-cached-response.json";
// The idfa expected when the id is withheld: consent denied or unavailable, or the offline queue
// asked while consent is still unknown.
constexpr const char* Zero = "00000000-0000-0000-0000-000000000000";

// The result can be null, which Queries checks before it reads the queue name.
std::shared_ptr<CrossPromoWaterfallQuery> Read(const CrossPromoServer::Entry& entry) {
  return JsonObjects::DeserializeFromString<CrossPromoWaterfallQuery>(entry.body);
}

// Each call adds one element to both vectors, so the same index describes the same call.
class RecordingMoreGamesController : public CrossPromo::IMoreGamesController {
 public:
  void SetMoreGamesData(const std::optional<std::string>& contentUrl,
                        const OrderedMap<std::shared_ptr<CrossPromo::IAdInfo>>& adInfos) override {
    // A missing URL is kept as an empty string, so the size of urls still counts the calls.
    urls.push_back(contentUrl.value_or(""));
    products.push_back(adInfos.size());
  }
  void SetClickTarget(std::shared_ptr<CrossPromo::IClickTarget>) override {}
  std::vector<std::string> urls;
  std::vector<std::size_t> products;
};

class CrossPromoWaterfallSourceTest : public WaterfallSourceTest {
 protected:
  std::shared_ptr<CrossPromoWaterfallSource> MakeSource() {
    auto source = std::make_shared<CrossPromoWaterfallSource>();
    // Initializing is enough to have the default queue asked once consent allows it; no test here
    // prepares that queue by name.
    source->Initialize(Controllers());
    return source;
  }
  // Covers all queue requests since the server was created, including those of earlier sources. A
  // request listed here has reached the server, but its answer may not have reached the
  // controllers, so tests wait for batches separately.
  std::vector<CrossPromoServer::Entry> Queries(const std::string& queueName) {
    std::vector<CrossPromoServer::Entry> matching;
    for (const auto& entry : server_->Entries("queue"))
      if (auto query = Read(entry); query && query->queueName == queueName) matching.push_back(entry);
    return matching;
  }
  // The interstitial recorder stands for the whole answer. Its count runs across queues and
  // sources, so a second answer in the same test is awaited with 2.
  bool OfflineProcessed(std::size_t batches = 1) {
    return PumpUntil([&] { return Controller(AdUnit::Interstitial).batches.size() >= batches; });
  }
};

TEST_F(CrossPromoWaterfallSourceTest, ConsentUnknownWaitsForTheDefaultQueueWhileOfflineIsAskedAtOnce) {
  StartWithServer(Doubles{});
  auto source = MakeSource();
  source->PrepareQueueByName("offline", true);
  ASSERT_TRUE(OfflineProcessed());
  ASSERT_EQ(Queries("offline").size(), 1u);
  // The double would hand out the real id, so the zero one shows that the offline query does not
  // wait for consent and does not leak the id either.
  EXPECT_EQ(Read(Queries("offline")[0])->idfa, Zero);
  // Checked after the offline answer has been processed, so the default query had its chance to go
  // out and was held back.
  EXPECT_TRUE(Queries("default").empty());
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log,
                           "[CPWaterfallSource] Ads will not be initialized yet. Waiting for advertising identifier "
                           "consent resolution..."));

  // Resolving the consent releases the waiting default queue, now with the real identifier.
  Consent()->Change(ConsentStatus::Granted);
  ASSERT_TRUE(PumpUntil([&] { return Queries("default").size() == 1; }));
  EXPECT_EQ(Read(Queries("default")[0])->idfa, TestAdvertisingId);
  // The first batch was the offline answer, the second is the default one. The filter by placement
  // then leaves only the second batch's three entries.
  ASSERT_TRUE(OfflineProcessed(2));
  EXPECT_EQ(Controller(AdUnit::Interstitial).EntriesFor("default").size(), 3u);
}

TEST_F(CrossPromoWaterfallSourceTest, TheQueryPerConsentPath) {
  const struct {
    const char* name;
    // Filled by position: consent, advertisingId, metadata, status. In the last row the consent
    // service is missing, so the Unknown status does not hold the query back as it does in the
    // test above.
    Doubles doubles;
    const char* idfa;
    const char* warning;  // a Warning line the path writes, or none
  } cases[] = {
      {"denied", {true, true, true, ConsentStatus::Denied}, Zero, nullptr},
      {"unavailable", {true, true, true, ConsentStatus::Unavailable}, Zero,
       "[CPWaterfallSource] Advertising identifier consent is unavailable. Ads will be initialized without advertising "
       "identifier."},
      {"granted", {true, true, true, ConsentStatus::Granted}, TestAdvertisingId, nullptr},
      // Without a consent service the identifier goes out as the device gives it, with a warning.
      {"without a consent service", {false, true, true, ConsentStatus::Unknown}, TestAdvertisingId,
       "[CPWaterfallSource] Consent Service implementation is not available in project. App might be liable for using "
       "IDFA w/o consent."},
  };
  // The region is the one the locale provider holds, not the culture's.
  SystemLocaleProvider::SetRegionInfo(System::Globalization::RegionInfo("SE"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a warning from an earlier case could satisfy a later one.
    log.Clear();
    // The server and its entries last through the loop: the third case starts with 2 and waits for
    // 3. In the first case there is no server yet to ask.
    const std::size_t before = server_ ? Queries("default").size() : 0;
    StartWithServer(c.doubles);
    auto source = MakeSource();
    ASSERT_TRUE(PumpUntil([&] { return Queries("default").size() == before + 1; }));
    const auto query = Read(Queries("default").back());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->idfa, c.idfa);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(::Engine::LogType::Warning, c.warning));
    }
    // The whole body, in its order, with the device's facts.
    CrossPromoWaterfallQuery expected;
    expected.productId = TestAppId;
    expected.queueName = "default";
    expected.idfa = c.idfa;
    expected.userCountry = "SE";
    expected.userRegion = "SE";
    expected.resolution = std::make_shared<CrossPromo::WaterfallSource::CrossPromoScreenResolution>();
    // The size SetUp gives the emulated screen; the osType below likewise follows from the
    // platform set there.
    expected.resolution->width = 1080;
    expected.resolution->height = 1920;
    expected.osType = "android";
    expected.osVersion = std::string(::Engine::DeviceInfo::DefaultOperatingSystem);
    expected.supportedClickTargets = std::vector<std::string>{"android", "web"};
    expected.adUnits = std::vector<std::string>{"banner", "embedded", "rewarded", "interstitial", "interactiveIcons"};
    expected.deviceModel = std::string(::Engine::DeviceInfo::DefaultDeviceModel);
    // Both sides are text from the same serializer, so a reordered, extra or missing field fails
    // here even where the parsed values would agree.
    EXPECT_EQ(Queries("default").back().body, JsonObjects::SerializeToString(expected));
    // Ended while its own core still runs, because the next case replaces the core.
    source->Deinitialize();
  }
  // The region was set through a static call, so it is undone here to keep it from later tests.
  SystemLocaleProvider::ResetForTests();
}

TEST_F(CrossPromoWaterfallSourceTest, AnAmazonInstallAsksWithItsPlatform) {
  ::Engine::DeviceInfo::SetInstallerName(std::string("com.amazon.venezia"));
  // The installer name is set after SetUp, whose device reset would clear it, and before the
  // source is made.
  StartWithServer(Doubles{true, true, true, ConsentStatus::Denied});
  auto source = MakeSource();
  ASSERT_TRUE(PumpUntil([&] { return Queries("default").size() == 1; }));
  const auto query = Read(Queries("default")[0]);
  // The engine's platform is still Android from SetUp. The installer name alone changes the osType
  // and adds a click target between android and web.
  EXPECT_EQ(query->osType, "amazon");
  EXPECT_EQ(query->supportedClickTargets, (std::vector<std::string>{"android", "amazon", "web"}));
}

TEST_F(CrossPromoWaterfallSourceTest, TheOfflineCacheIsWrittenAndStandsInWhenTheServerIsDown) {
  StartWithServer(Doubles{});
  // The server object and its URL stay in place, so Resume can bring it back without a new core.
  server_->Refuse();
  {
    // No server and no file: the queue stays empty.
    auto source = MakeSource();
    source->PrepareQueueByName("offline", true);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains(::Engine::LogType::Log, "[CPWaterfallSource] No connection to the server."); }));
    // The log line marks the failed connection, not the end of its handling. The extra rounds give
    // a wrongly delivered batch the chance to show up before the check that there is none.
    for (int i = 0; i < 50; ++i) Utility::ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_TRUE(Controller(AdUnit::Interstitial).batches.empty());
    EXPECT_FALSE(ReadPersistentFile(CacheFile));
  }
  server_->Resume();
  std::string written;
  {
    auto source = MakeSource();
    source->PrepareQueueByName("offline", true);
    ASSERT_TRUE(OfflineProcessed());
    const auto file = ReadPersistentFile(CacheFile);
    ASSERT_TRUE(file);
    // Kept to show at the end that filling the queue from the file leaves the file unchanged.
    written = *file;
    EXPECT_NE(written.find("\"queueName\":\"offline\""), std::string::npos);
  }
  // A later run without the server: the queue is filled from the file.
  CrossPromoWaterfallSource::CachedWaterfallsResponses() = {};
  // The answers in memory were just dropped and the server refuses, so the file is the only place
  // left for entries to come from.
  server_->Refuse();
  auto source = MakeSource();
  source->PrepareQueueByName("offline", true);
  ASSERT_TRUE(OfflineProcessed(2));
  // The recorders last through the test: three entries from the server's answer and three from the
  // file make six.
  EXPECT_EQ(Controller(AdUnit::Interstitial).EntriesFor("offline").size(), 6u);
  EXPECT_EQ(ReadPersistentFile(CacheFile), written);
}

TEST_F(CrossPromoWaterfallSourceTest, ABrokenAnswerDoesNotReplaceAGoodCache) {
  StartWithServer(Doubles{});
  auto first = MakeSource();
  first->PrepareQueueByName("offline", true);
  ASSERT_TRUE(OfflineProcessed());
  const auto good = ReadPersistentFile(CacheFile);
  // Needed for the comparison below to mean anything, since two missing files would also compare
  // equal.
  ASSERT_TRUE(good);

  // Set only now, so that the first source got a good answer and wrote the file.
  server_->SetFailure(CrossPromoServer::Route::Queue, {CrossPromoServer::Mode::Malformed, 0, 1});
  auto second = MakeSource();
  second->PrepareQueueByName("offline", true);
  // The broken answer still leads to a second batch, so the wait is the same as for a good one.
  ASSERT_TRUE(OfflineProcessed(2));
  EXPECT_EQ(ReadPersistentFile(CacheFile), good);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Error,
                           "[CPWaterfallSource] Exception occured while querying for ads. Exception: the answer is not "
                           "a complete JSON object; the cached answer is used instead."));
  // The file's apps stood in for the broken answer.
  EXPECT_EQ(Controller(AdUnit::Interstitial).batches[1].size(), 3u);
}

TEST_F(CrossPromoWaterfallSourceTest, TheDefaultQueueNeverTouchesTheCacheAndAnUnsafeNameIsNotCached) {
  // With consent denied the default queue is asked at once, so both kinds of queue are exercised
  // in one run.
  StartWithServer(Doubles{true, true, true, ConsentStatus::Denied});
  auto source = MakeSource();
  source->PrepareQueueByName("../../escape", true);
  // One batch is the default queue's, the other belongs to the unsafe name. That name is refused
  // only for the file: the query still goes out and its answer is used.
  ASSERT_TRUE(PumpUntil([&] { return Controller(AdUnit::Interstitial).batches.size() == 2; }));
  EXPECT_FALSE(ReadPersistentFile(CacheFile));
  EXPECT_TRUE(log.Contains(::Engine::LogType::Error,
                           "[CPWaterfallSource] The queue name ../../escape cannot name a cache file; its answer is not "
                           "cached."));
  // Two places a file could land: the name joined as it stands, where cross-promo-.. is a
  // directory name, and the directory two levels above the data path, where a plain ../../ would
  // lead.
  const auto root = std::filesystem::path(::Engine::Application::PersistentDataPath());
  for (const auto& path : {root / "cross-promo-../../escape-cached-response.json", root.parent_path().parent_path() / "escape-cached-response.json"})
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

TEST_F(CrossPromoWaterfallSourceTest, EntriesPerFormatFromTheSampleCampaigns) {
  // Consent stays unknown, so the default queue is held back and the recorders get only offline
  // entries.
  StartWithServer(Doubles{});
  auto source = MakeSource();
  source->PrepareQueueByName("offline", true);
  // Waits for each of the five formats, so the counts below do not depend on the order in which
  // the recorders are filled.
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto unit : {AdUnit::Banner, AdUnit::EmbeddedSquare, AdUnit::InteractiveIcon, AdUnit::Interstitial,
                            AdUnit::Rewarded})
      if (Controller(unit).batches.empty()) return false;
    return true;
  }));
  const struct {
    AdUnit unit;
    std::size_t entries;
  } counts[] = {{AdUnit::Banner, 3}, {AdUnit::EmbeddedSquare, 3}, {AdUnit::InteractiveIcon, 3},
                {AdUnit::Interstitial, 3}, {AdUnit::Rewarded, 2}};
  for (const auto& c : counts) {
    const auto entries = Controller(c.unit).EntriesFor("offline");
    // Fatal on purpose: the checks further down index into these lists and rely on their lengths.
    ASSERT_EQ(entries.size(), c.entries) << static_cast<int>(c.unit);
    for (const auto& entry : entries) {
      EXPECT_EQ(entry.campaignId, "sample-waterfall-2026");
      EXPECT_EQ(entry.adUnit, c.unit);
      EXPECT_EQ(entry.vendorBundleId, "com.android.vending");
      ASSERT_TRUE(entry.contents && !entry.contents->empty());
    }
  }
  // The catalogue goes to a controller of its own, so a queue answer must leave this recorder
  // empty.
  EXPECT_TRUE(Controller(AdUnit::MoreGames).batches.empty());
  // Road Rally's interstitial: its page with the video, then its split page alone.
  const auto interstitials = Controller(AdUnit::Interstitial).EntriesFor("offline");
  ASSERT_EQ(interstitials[1].displayName, "Road Rally");
  // Guards the at(1) calls that follow.
  ASSERT_EQ(interstitials[1].contents->size(), 2u);
  EXPECT_TRUE(interstitials[1].contents->at(1)->IsSplitAd());
  EXPECT_FALSE(interstitials[1].contents->at(1)->VideoAsset());
  // The value differs between two entries of one answer, so it must be taken for each app and not
  // once for the campaign.
  EXPECT_EQ(interstitials[1].utmSource, "rally_spring");
  EXPECT_EQ(interstitials[0].utmSource, "tarnvik_crosspromo");
  // Banners and icons sit in the container page.
  const auto banner = Controller(AdUnit::Banner).EntriesFor("offline").at(0);
  EXPECT_EQ(banner.contents->at(0)->HtmlAsset()->RemoteUri, server_->Url("/templates/banner-container.html"));
  // The creation id is the address of the container page, the same as the HTML asset's.
  EXPECT_EQ(banner.creationId, server_->Url("/templates/banner-container.html"));
}

TEST_F(CrossPromoWaterfallSourceTest, AnAnswerForAnotherProductIsDropped) {
  StartWithServer(Doubles{});
  server_->SetFailure(CrossPromoServer::Route::Queue, {CrossPromoServer::Mode::OtherProduct, 0, 1});
  auto source = MakeSource();
  source->PrepareQueueByName("offline", true);
  // A dropped answer delivers no batch, so the log line is the only sign that it has been handled.
  ASSERT_TRUE(PumpUntil([&] {
    return log.Contains(::Engine::LogType::Warning, "[CPWaterfallSource] The answer for `com.tarnvik.another-app` is dropped.");
  }));
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "[CPWaterfallSource] Queue response has a different app id than queried!. Queried: "
                           "`com.velmarin.ricochet` Got: `com.tarnvik.another-app`"));
  for (const auto unit : CrossPromo::AllAdUnits) EXPECT_TRUE(Controller(unit).batches.empty());
  // An answer that was dropped must not count as initialization.
  EXPECT_FALSE(source->IsInitialized());
}

TEST_F(CrossPromoWaterfallSourceTest, ConsentFlippingDoesNotGrowTheQueuesWithoutEnd) {
  StartWithServer(Doubles{true, true, true, ConsentStatus::Denied});
  auto source = MakeSource();
  // Waiting for the batch, not just the query, makes sure the first answer is in the queue before
  // the consent changes.
  ASSERT_TRUE(PumpUntil([&] { return Controller(AdUnit::Interstitial).batches.size() == 1; }));
  Consent()->Change(ConsentStatus::Granted);
  ASSERT_TRUE(PumpUntil([&] { return Controller(AdUnit::Interstitial).batches.size() == 2; }));
  // Denied then granted again: both identifiers were answered already.
  Consent()->Change(ConsentStatus::Denied);
  Consent()->Change(ConsentStatus::Granted);
  // Repeats the current status. The double raises its event all the same, and the source has to
  // notice that nothing changed, which the log line at the end confirms.
  Consent()->Change(ConsentStatus::Granted);
  // No further answer is expected, so there is no condition to wait for. The fixed number of
  // rounds gives a surplus query time to appear before the count.
  for (int i = 0; i < 200; ++i) Utility::ThreadUtility::InvokeAwaitingCallbacks();
  ASSERT_EQ(Queries("default").size(), 2u);
  // Entries are in the order they were received: the denied query first, then the granted one.
  EXPECT_EQ(Read(Queries("default")[0])->idfa, Zero);
  EXPECT_EQ(Read(Queries("default")[1])->idfa, TestAdvertisingId);
  // The second answer's apps are behind the first's.
  EXPECT_EQ(Controller(AdUnit::Interstitial).EntriesFor("default").size(), 6u);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "[CPWaterfallSource] consent status not actually changed"));
}

TEST_F(CrossPromoWaterfallSourceTest, MoreGamesIsFetchedOncePerProcess) {
  StartWithServer(Doubles{true, true, true, ConsentStatus::Denied});
  auto controller = std::make_shared<RecordingMoreGamesController>();
  auto first = MakeSource();
  // The controller is attached after the source was initialized, and the catalogue still has to
  // reach it.
  first->AttachMoreGamesController(controller);
  ASSERT_TRUE(PumpUntil([&] { return controller->urls.size() == 1; }));
  EXPECT_EQ(controller->urls[0], server_->Url("/moregames/catalogue.html"));
  EXPECT_EQ(controller->products[0], 3u);
  const auto query = Read(server_->Entries("moregames").at(0));
  // The catalogue query names no queue and leaves out the OS version, unlike the queue queries
  // compared above.
  EXPECT_EQ(query->queueName, std::nullopt);
  EXPECT_EQ(query->osVersion, std::nullopt);
  EXPECT_EQ(query->adUnits, (std::vector<std::string>{"moreGames"}));

  // Another source of the same process parses the held answer again.
  first->Deinitialize();
  auto second = MakeSource();
  auto later = std::make_shared<RecordingMoreGamesController>();
  // A new controller on a new source starts empty, so a URL in it can only come from this second
  // delivery.
  second->AttachMoreGamesController(later);
  ASSERT_TRUE(PumpUntil([&] { return later->urls.size() == 1; }));
  // Still one request after two deliveries. The held answer is static, and SetUp clears it, so the
  // first request really belongs to this test.
  EXPECT_EQ(server_->Entries("moregames").size(), 1u);
}

}  // namespace
}  // namespace Velmarin::Tests
