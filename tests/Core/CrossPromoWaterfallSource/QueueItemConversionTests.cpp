// The conversion of promoted apps into queue entries: creatives per format and orientation,
// split pages, store targets per install, and the analytics lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "tests/Core/CrossPromoWaterfallSource/WaterfallSourceTestSupport.h"

namespace Velmarin::CrossPromo::WaterfallSource {
namespace {

using Serialization::Json::JsonObjects;

// The texts are joined without escaping, so url and format must not contain quotes or backslashes.
// The url also serves as the name and, with a prefix, as the id: "v1" gets the assetId "id-v1",
// which a later test looks for.
std::string Asset(const std::string& url, const std::string& format, bool split = false) {
  return R"({"url":")" + url + R"(","adUnitFormat":")" + format + R"(","assetId":"id-)" + url +
         R"(","originalName":")" + url + R"(","size":"1","isSplitScreen":)" + (split ? "true" : "false") + "}";
}

// Each store constant is one member with its key but without outer braces, so several can be
// joined by commas and placed inside "clickTargets". The addresses differ, so a result shows which
// store was picked.
const std::string GooglePlay = R"("googlePlay":{"url":"gp-url","useDefaultPage":false,"bundleId":"com.b","utmSource":"","ignoreWhitelist":false})";
const std::string Amazon = R"("amazonStore":{"url":"amz-url","useDefaultPage":true,"bundleId":"com.b.amz","utmSource":"amz","ignoreWhitelist":true})";
const std::string Samsung = R"("samsungStore":{"url":"sam-url","useDefaultPage":false,"bundleId":"com.b.sam","utmSource":"sam","ignoreWhitelist":false})";
const std::string Analytics = R"("analytics":{"onClick":[{"uri":"c1"},{"uri":"c2"}],"onImpression":[{"uri":"i1"}]})";

// Empty targets or analytics leave the whole key out, while empty assets still write "assets":[].
// The targets are wrapped in their key here, but the analytics text must bring its own key.
std::shared_ptr<QueueItem> Item(const std::string& assets, const std::string& targets = GooglePlay,
                                const std::string& analytics = Analytics) {
  std::string json = R"({"productName":"Game B","productId":"b","creativeId":"c1","creativeName":"n1","assets":[)" +
                     assets + "]";
  if (!targets.empty()) json += R"(,"clickTargets":{)" + targets + "}";
  if (!analytics.empty()) json += "," + analytics;
  return JsonObjects::DeserializeFromString<QueueItem>(json + "}");
}

// Each creative as "host|video" of the remote addresses ("-" for none).
std::vector<std::string> Creatives(const WaterfallEntry& entry) {
  // An asset that is there but has no remote address shows as "?", so it cannot be mistaken for an
  // absent one. The entry's contents must not be null, as they are read without a check.
  std::vector<std::string> creatives;
  for (const auto& content : *entry.contents) {
    const auto host = content->HtmlAsset();
    const auto video = content->VideoAsset();
    creatives.push_back((host ? host->RemoteUri.value_or("?") : "-") + "|" + (video ? video->RemoteUri.value_or("?") : "-"));
  }
  return creatives;
}

class QueueItemConversionTest : public Tests::WaterfallSourceTest {
 protected:
  // The base fixture has to be set up and the core started before the source is initialized. The
  // address "container.html" given in the configuration is the host page expected later for
  // banners and icons.
  void SetUp() override {
    WaterfallSourceTest::SetUp();
    StartCoreWith(Tests::Doubles{}, R"("CrossPromoWaterfallSourceConfigNode":{"bannerHtmlContainer":"container.html"})");
    source_ = std::make_shared<CrossPromoWaterfallSource>();
    source_->Initialize(Controllers());
  }
  // The two fixed texts come back in the entry: "W1" as its campaignId and "default" as its
  // targetPlacement. The result is empty when the item is skipped.
  std::optional<WaterfallEntry> Convert(const std::shared_ptr<QueueItem>& item, AdUnit unit) {
    return source_->ConvertToWaterfallEntry(item, unit, std::string("W1"), std::string("default"));
  }
  std::shared_ptr<CrossPromoWaterfallSource> source_;
};

TEST_F(QueueItemConversionTest, CreativesPerFormatAndOrientation) {
  // p1 is an ordinary page and p2 a split one. With the video v1 they give two creatives: p1 needs
  // a video and becomes "p1|v1", while p2 stands by itself as "p2|-". Without any video, an
  // ordinary page gives nothing.
  const std::string portraitPages = Asset("p1", "htmlInterstitialFormat") + "," + Asset("p2", "htmlInterstitialFormat", true);
  // Landscape assets are preferred on a landscape screen, and page and video fall back to portrait
  // separately: with pl, p1, v1 and v2 the result is "pl|v1". A portrait screen does not use
  // landscape assets. At 1000 by 1000 the size decides nothing, so the set orientation does, and
  // under auto-rotation the way the device is held: LandscapeRight gives pl, but a screen set to
  // Portrait gives p1 in the same hold.
  const struct {
    const char* name;
    int width, height;
    ::Engine::ScreenOrientation orientation;
    ::Engine::DeviceOrientation held;
    AdUnit unit;
    std::string assets;
    // The order counts as well as the content. For banners, each hd file becomes its own creative
    // with the container page as host, and the sd file is dropped once an hd one exists.
    std::vector<std::string> creatives;  // empty: skipped
  } cases[] = {
      {"portrait page with video, then the split page alone", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Interstitial,
       portraitPages + "," + Asset("v1", "videoInterstitialFormat"), {"p1|v1", "p2|-"}},
      {"landscape device with only portrait assets", 1920, 1080, ::Engine::ScreenOrientation::LandscapeLeft,
       ::Engine::DeviceOrientation::LandscapeLeft, AdUnit::Interstitial,
       portraitPages + "," + Asset("v1", "videoInterstitialFormat"), {"p1|v1", "p2|-"}},
      {"landscape page with only portrait videos", 1920, 1080, ::Engine::ScreenOrientation::LandscapeLeft,
       ::Engine::DeviceOrientation::LandscapeLeft, AdUnit::Rewarded,
       Asset("p1", "htmlRewardedFormat") + "," + Asset("pl", "htmlRewardedFormatLandscape") + "," +
           Asset("v1", "videoRewardedFormat") + "," + Asset("v2", "videoRewardedFormat"),
       {"pl|v1"}},
      {"portrait device ignores landscape assets", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Rewarded,
       Asset("pl", "htmlRewardedFormatLandscape") + "," + Asset("vl", "videoRewardedFormatLandscape") + "," +
           Asset("p1", "htmlRewardedFormat") + "," + Asset("v1", "videoRewardedFormat"),
       {"p1|v1"}},
      {"square screen held landscape under auto-rotation", 1000, 1000, ::Engine::ScreenOrientation::AutoRotation,
       ::Engine::DeviceOrientation::LandscapeRight, AdUnit::Interstitial,
       Asset("p1", "htmlInterstitialFormat") + "," + Asset("pl", "htmlInterstitialFormatLandscape") + "," +
           Asset("v1", "videoInterstitialFormat"),
       {"pl|v1"}},
      {"square screen set to portrait", 1000, 1000, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::LandscapeRight, AdUnit::Interstitial,
       Asset("p1", "htmlInterstitialFormat") + "," + Asset("pl", "htmlInterstitialFormatLandscape") + "," +
           Asset("v1", "videoInterstitialFormat"),
       {"p1|v1"}},
      {"pages without video and without split mark", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Interstitial, Asset("p1", "htmlInterstitialFormat"), {}},
      {"hd banners only when both kinds exist", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Banner,
       Asset("sd", "sdBannerFormat") + "," + Asset("hd1", "hdBannerFormat") + "," + Asset("hd2", "hdBannerFormat"),
       {"container.html|hd1", "container.html|hd2"}},
      {"sd banners when there is no hd one", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Banner, Asset("sd", "sdBannerFormat"), {"container.html|sd"}},
      {"small icons when there is no big one", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::InteractiveIcon, Asset("s", "smallInteractiveIconsFormat"),
       {"container.html|s"}},
      {"embedded squares without host page", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::EmbeddedSquare,
       Asset("e1", "hdEmbeddedFormat") + "," + Asset("x", "hdBannerFormat"), {"-|e1"}},
      {"format strings compare exactly", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::EmbeddedSquare, Asset("e1", "HDEmbeddedFormat"), {}},
      {"formats outside the table", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::Interstitial, Asset("x", "videoFormat"), {}},
      {"More Games is never converted", 1080, 1920, ::Engine::ScreenOrientation::Portrait,
       ::Engine::DeviceOrientation::Portrait, AdUnit::MoreGames, Asset("e1", "hdEmbeddedFormat"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::Engine::Screen::SetResolution(c.width, c.height);
    ::Engine::DeviceInfo::SetOrientation(c.orientation);
    ::Engine::DeviceInfo::SetHeldOrientation(c.held);
    // All rows write to the same log, so it is emptied here; otherwise the warning of an earlier
    // skipped row would satisfy a later one.
    log.Clear();
    const auto entry = Convert(Item(c.assets), c.unit);
    // Every skipped row ends in the same warning, whatever the cause: no video, an unknown or
    // differently cased format, or an ad unit that is not converted.
    if (c.creatives.empty()) {
      EXPECT_FALSE(entry);
      EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                               "[CPWaterfallSource] The entry does not have video content! The entry will be skipped. "
                               "ProductName: Game B. ProductId: b "));
      continue;
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(Creatives(*entry), c.creatives);
    EXPECT_EQ(entry->adUnit, c.unit);
  }
}

TEST_F(QueueItemConversionTest, TheEntryCarriesTheItemAndItsTrackingAddresses) {
  // The item names a web address and an App Store page beside its store, to show that these travel
  // with the entry and do not compete with the store target.
  const auto entry = Convert(Item(Asset("p1", "htmlInterstitialFormat") + "," + Asset("v1", "videoInterstitialFormat"),
                                  GooglePlay + R"(,"web":{"url":"web-url"},"appStore":{"productPageId":"pp"})"),
                             AdUnit::Interstitial);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->displayName, "Game B");
  EXPECT_EQ(entry->targetPlacement, "default");
  // The campaign id is the waterfall id passed to the conversion, not a value of the item.
  EXPECT_EQ(entry->campaignId, "W1");
  EXPECT_EQ(entry->creativeId, "c1");
  EXPECT_EQ(entry->creativeName, "n1");
  EXPECT_EQ(entry->webUrl, "web-url");
  EXPECT_EQ(entry->appStoreProductPageId, "pp");
  // The item has no key for this, so the conversion supplies the value itself.
  EXPECT_EQ(entry->mediaType, "app");
  ASSERT_TRUE(entry->clickUrls && entry->impressionUrls);
  EXPECT_EQ(*entry->clickUrls, (TextList{"c1", "c2"}));
  EXPECT_EQ(*entry->impressionUrls, (TextList{"i1"}));
  // The entry is logged as indented JSON.
  bool logged = false;
  // The space after the colon in the searched text is what tells indented JSON from the compact
  // form, which would write "displayName":"Game B".
  for (const auto& line : log.Messages(::Engine::LogType::Log))
    logged = logged || (line.starts_with("[CPWaterfallSource] converted waterfall entry {") &&
                        line.find("\"displayName\": \"Game B\"") != std::string::npos);
  EXPECT_TRUE(logged);
  // The video keeps the server's description of its file.
  const auto video = entry->contents->at(0)->VideoAsset();
  // The description is checked for presence first, as a creative's file need not carry one. The id
  // and format checked below are those Asset wrote for v1.
  ASSERT_TRUE(video && video->AssetInfo);
  EXPECT_EQ(video->AssetInfo->assetId, "id-v1");
  EXPECT_EQ(video->AssetInfo->adUnitFormat, "videoInterstitialFormat");
}

TEST_F(QueueItemConversionTest, StoreTargetsFollowTheInstallsStore) {
  const std::string assets = Asset("e1", "hdEmbeddedFormat");
  // The installing store picks the target. An Amazon install without an Amazon target falls back
  // to Google Play, but a Google Play install does not fall back to Amazon and is skipped. A
  // side-loaded install is treated like one from Google Play.
  const struct {
    const char* installer;  // none: side-loaded
    bool emulate;
    // Counts only when emulate is true. The Amazon rows carry GooglePlay here and still get the
    // Amazon target, while the emulating row was installed by Google Play and gets "sam-url".
    EmulatedStore store;
    std::string targets;
    const char* storeUrl;  // none: skipped with the Error line
    const char* vendor;
    const char* utm;
    // The fallback is logged when it is tried, not when it succeeds: with only a Samsung target on
    // an Amazon install, the line appears and the entry is still skipped.
    bool defaultingInfo;
  } cases[] = {
      {"com.android.vending", false, EmulatedStore::GooglePlay, GooglePlay + "," + Amazon, "gp-url",
       "com.android.vending", "tarnvik_crosspromo", false},
      {"com.amazon.venezia", false, EmulatedStore::GooglePlay, GooglePlay + "," + Amazon, "amz-url",
       "com.amazon.venezia", "amz", false},
      {"com.amazon.venezia", false, EmulatedStore::GooglePlay, GooglePlay, "gp-url", "com.android.vending",
       "tarnvik_crosspromo", true},
      {"com.amazon.venezia", false, EmulatedStore::GooglePlay, Samsung, nullptr, nullptr, nullptr, true},
      {nullptr, false, EmulatedStore::GooglePlay, GooglePlay, "gp-url", "com.android.vending", "tarnvik_crosspromo",
       false},
      {"com.android.vending", true, EmulatedStore::SamsungGalaxy, GooglePlay + "," + Samsung, "sam-url",
       "com.sec.android.app.samsungapps", "sam", false},
      {"com.android.vending", false, EmulatedStore::GooglePlay, Amazon, nullptr, nullptr, nullptr, false},
      {"com.android.vending", false, EmulatedStore::GooglePlay, "", nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.installer ? c.installer : "side-loaded") + " " + c.targets);
    ::Engine::DeviceInfo::SetInstallerName(c.installer ? std::optional<std::string>(c.installer) : std::nullopt);
    ::Engine::DeviceInfo::SetIsDebugBuild(c.emulate);
    // Emulation is switched on together with the debug build flag set just above. Both are set
    // again in every row, so the emulating row does not affect the ones after it.
    UseEmulatedStore(c.emulate, c.store);
    // The log is emptied after the device is set up, so that only lines of this row's conversion
    // are judged.
    log.Clear();
    const auto entry = Convert(Item(assets, c.targets), AdUnit::EmbeddedSquare);
    // Looked up before the rows part ways, so that the presence or absence of the line is checked
    // for skipped entries too.
    const bool info = log.Contains(::Engine::LogType::Log,
                                   "[CPWaterfallSource] Source platform is amazon, but click targets for this platform "
                                   "were not included. Defaulting to Google Play Store.");
    EXPECT_EQ(info, c.defaultingInfo);
    if (!c.storeUrl) {
      EXPECT_FALSE(entry);
      EXPECT_TRUE(log.Contains(::Engine::LogType::Error,
                               "[CPWaterfallSource] There is missing a click target. The entry will be skipped! "
                               "ProductName: Game B. ProductId: b"));
      continue;
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->storeUrl, c.storeUrl);
    // The vendor follows the store finally used, not the installer: an Amazon install that falls
    // back gets "com.android.vending".
    EXPECT_EQ(entry->vendorBundleId, c.vendor);
    EXPECT_EQ(entry->utmSource, c.utm);
    // Both ids have to stay equal whichever store supplied the target, so the check needs no
    // expected value in the table.
    EXPECT_EQ(entry->bundleId, entry->internalId);
  }
}

TEST_F(QueueItemConversionTest, MissingAssetsAndAnalyticsValues) {
  const std::string assets = Asset("e1", "hdEmbeddedFormat");
  // No analytics at all: no tracking lists.
  auto entry = Convert(Item(assets, GooglePlay, ""), AdUnit::EmbeddedSquare);
  ASSERT_TRUE(entry);
  // Without analytics the lists are null and not empty, so code that sends tracking has to check
  // them before walking them.
  EXPECT_FALSE(entry->clickUrls);
  EXPECT_FALSE(entry->impressionUrls);
  // An analytics object without one of its lists is malformed: the conversion fails.
  EXPECT_ANY_THROW(Convert(Item(assets, GooglePlay, R"("analytics":{"onImpression":[]})"), AdUnit::EmbeddedSquare));
  // The two calls each leave out a different list. An empty list is accepted as a value, so it is
  // the missing key that makes the conversion throw.
  EXPECT_ANY_THROW(Convert(Item(assets, GooglePlay, R"("analytics":{"onClick":[]})"), AdUnit::EmbeddedSquare));
  // No assets.
  log.Clear();
  // An empty text gives "assets":[], so this is the case of a list that is present but has nothing
  // in it. It has its own warning, apart from the one for files that yield no creative.
  EXPECT_FALSE(Convert(Item(""), AdUnit::EmbeddedSquare));
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "[CPWaterfallSource] Malformed ad during processing id: b. The ad does not contain assets, "
                           "therefore it cannot be displayed and will be skipped."));
  // No item.
  EXPECT_FALSE(Convert(nullptr, AdUnit::EmbeddedSquare));
  // The log still holds the previous warning, but that one continues with "processing id: b", so
  // it cannot be taken for this one.
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "[CPWaterfallSource] Malformed ad during processing. Queue returned missing element."));
  // A creative whose file has no address.
  log.Clear();
  // The format is known and wanted for this ad unit, so the file is picked, and only then does the
  // missing address make the entry fail. That leads to the malformed data warning rather than the
  // one about missing video content.
  EXPECT_FALSE(Convert(Item(R"({"adUnitFormat":"hdEmbeddedFormat"})"), AdUnit::EmbeddedSquare));
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "[CPWaterfallSource] The entry has malformed data. The entry will be skipped. ProductName: "
                           "Game B. ProductId: b"));
}

}  // namespace
}  // namespace Velmarin::CrossPromo::WaterfallSource
