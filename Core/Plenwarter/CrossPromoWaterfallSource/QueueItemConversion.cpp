// The waterfall source's conversion of one promoted app of an answer into a queue entry:
// which files make up its creatives for the format and the device's orientation, whether
// every creative is complete, and which store link fits the store of the install.

#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceUtils.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::WaterfallSource {

namespace {

using QueueAssets = std::vector<std::shared_ptr<QueueAsset>>;

// Every asset of the format (exact comparison), in list order.
QueueAssets AssetsOf(const QueueAssets& assets, std::string_view format) {
  // A null element or an asset without a format never matches, since an empty optional is unequal
  // to every string.
  QueueAssets matching;
  for (const auto& asset : assets)
    if (asset && asset->adUnitFormat == format) matching.push_back(asset);
  return matching;
}

// The first format's assets, or the second's when the first has none.
QueueAssets AssetsOf(const QueueAssets& assets, std::string_view first, std::string_view second) {
  // The fallback is all or nothing: with one asset of the first format and three of the second,
  // the result is that one asset, never a mix.
  QueueAssets matching = AssetsOf(assets, first);
  return matching.empty() ? AssetsOf(assets, second) : matching;
}

// Dereferences without a check, so it takes only elements that came through AssetsOf, which drops
// the nulls.
std::shared_ptr<Asset> FromQueue(const std::shared_ptr<QueueAsset>& asset) {
  return CrossPromoWaterfallSourceUtils::CreateFromQueueModel(*asset);
}

// The addresses of an analytics list; a list the answer lacks makes the item malformed.
std::shared_ptr<TextList> UrisOf(const std::optional<std::vector<std::shared_ptr<CrossPromoAnalyticsItem>>>& items,
                                 const char* name) {
  // Throws instead of returning an empty list, and ConvertToWaterfallEntry does not catch it, so
  // its caller has to be ready for the exception.
  if (!items) throw System::NullReferenceException(std::string("The analytics list ") + name + " is missing.");
  auto uris = std::make_shared<TextList>();
  for (const auto& item : *items) {
    if (!item) throw System::NullReferenceException(std::string("An item of the analytics list ") + name + " is null.");
    // An item without an address adds an empty string, which keeps one list element per item.
    uris->push_back(item->uri.value_or(std::string()));
  }
  return uris;
}

}  // namespace

// Compares the sides of the screen first and needs the orientation only when they are equal, for
// example 1080 by 1080. With auto-rotation the way the device is held then decides, and any
// position other than the two landscape ones gives false.
bool CrossPromoWaterfallSource::IsLandscape() {
  const int width = ::Engine::Screen::Width();
  const int height = ::Engine::Screen::Height();
  if (width != height) return width > height;
  using ::Engine::DeviceOrientation;
  using ::Engine::ScreenOrientation;
  if (::Engine::DeviceInfo::Orientation() == ScreenOrientation::AutoRotation) {
    const auto held = ::Engine::DeviceInfo::HeldOrientation();
    return held == DeviceOrientation::LandscapeLeft || held == DeviceOrientation::LandscapeRight;
  }
  const auto orientation = ::Engine::DeviceInfo::Orientation();
  return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

// Works in stages: copy the plain fields, build the creatives for the ad unit, check them all,
// then choose the store link. Any stage can end with an empty result, which discards the
// half-filled entry and tells the caller to skip this item. The reason is logged, except when the
// configuration node is missing.
std::optional<WaterfallEntry> CrossPromoWaterfallSource::ConvertToWaterfallEntry(
    const std::shared_ptr<QueueItem>& item, AdUnit adUnit, const std::optional<std::string>& campaignId,
    const std::optional<std::string>& queueName) {
  if (!item) {
    Log::WarningFormat("{0} Malformed ad during processing. Queue returned missing element.", LogPreamble);
    return std::nullopt;
  }
  WaterfallEntry entry;
  entry.displayName = item->productName;
  entry.targetPlacement = queueName;
  entry.adUnit = adUnit;
  entry.campaignId = campaignId;
  entry.creativeId = item->creativeId;
  entry.creativeName = item->creativeName;
  const bool landscape = IsLandscape();
  // These two serve the log messages only, where a missing value prints as empty;
  // entry.displayName above keeps the optional as it came.
  const std::string productName = item->productName.value_or(std::string());
  const std::string productId = item->productId.value_or(std::string());

  if (!item->assets || item->assets->empty()) {
    Log::WarningFormat(
        "{0} Malformed ad during processing id: {1}. The ad does not contain assets, therefore it cannot be displayed "
        "and will be skipped.",
        LogPreamble, productId);
    return std::nullopt;
  }
  const QueueAssets& assets = *item->assets;
  auto contents = std::make_shared<Contents>();
  switch (adUnit) {
    case AdUnit::EmbeddedSquare:
      // Content takes the page first and the video second; the square unit has no page, so the
      // first is null.
      for (const auto& asset : AssetsOf(assets, EmbeddedVideoFormat))
        contents->push_back(std::make_shared<Content>(nullptr, FromQueue(asset)));
      break;
    case AdUnit::Banner:
    case AdUnit::InteractiveIcon: {
      // The node is loaded on first need and kept for later banners and icons. A failed load
      // leaves the member null, so the next call tries again.
      if (!configNode_) {
        if (const auto& config = Core::Config())
          configNode_ = config->GetDeserializedPropertyTree<CrossPromoWaterfallSourceConfigNode>(
              CrossPromoWaterfallSourceConfigNode::ConfigKey);
        if (!configNode_) return std::nullopt;
      }
      const auto& container = configNode_->bannerHtmlContainer;
      // Just the banner records the container as its creationId, although the icon's creatives use
      // the same container below.
      if (adUnit == AdUnit::Banner) entry.creationId = container;
      const QueueAssets files = adUnit == AdUnit::Banner
                                    ? AssetsOf(assets, HdBannerFormat, SdBannerFormat)
                                    : AssetsOf(assets, BigInteractiveIconsFormat, SmallInteractiveIconsFormat);
      // Every file becomes a creative of its own, each with a new Asset for the shared container
      // as its page.
      for (const auto& asset : files)
        contents->push_back(std::make_shared<Content>(std::make_shared<Asset>(container), FromQueue(asset)));
      break;
    }
    case AdUnit::Interstitial:
    case AdUnit::Rewarded: {
      const bool interstitial = adUnit == AdUnit::Interstitial;
      const auto pageFormat = interstitial ? HtmlInterstitialFormat : HtmlRewardedFormat;
      const auto videoFormat = interstitial ? VideoInterstitialFormat : VideoRewardedFormat;
      const auto pageLandscape = interstitial ? HtmlInterstitialFormatLandscape : HtmlRewardedFormatLandscape;
      const auto videoLandscape = interstitial ? VideoInterstitialFormatLandscape : VideoRewardedFormatLandscape;
      // Pages and videos fall back separately, so in landscape a landscape page may be paired with
      // a video of the plain format when no landscape video is listed.
      const QueueAssets pages = landscape ? AssetsOf(assets, pageLandscape, pageFormat) : AssetsOf(assets, pageFormat);
      const QueueAssets videos = landscape ? AssetsOf(assets, videoLandscape, videoFormat) : AssetsOf(assets, videoFormat);
      // Pages and videos are matched by list position, so their order in the answer matters. Three
      // pages and two videos give two pairs; the third page is left out unless it is a
      // split-screen one.
      const std::size_t pairs = std::min(pages.size(), videos.size());
      for (std::size_t i = 0; i < pairs; ++i)
        contents->push_back(std::make_shared<Content>(FromQueue(pages[i]), FromQueue(videos[i])));
      // A split-screen page needs no video and is added alone, even if it already took part in a
      // pair. Two pages with the first marked, and one video, give two creatives: the pair and the
      // first page by itself.
      for (const auto& page : pages)
        if (page->isSplitScreen) contents->push_back(std::make_shared<Content>(FromQueue(page), nullptr));
      break;
    }
    // Builds no creatives, so this unit ends at the empty check that follows.
    case AdUnit::MoreGames: break;
  }

  if (contents->empty()) {
    Log::WarningFormat(
        "{0} The entry does not have video content! The entry will be skipped. ProductName: {1}. ProductId: {2} ",
        LogPreamble, productName, productId);
    return std::nullopt;
  }
  // One invalid creative rejects the whole entry, not just itself.
  for (const auto& content : *contents) {
    if (!content->IsValid()) {
      Log::WarningFormat("{0} The entry has malformed data. The entry will be skipped. ProductName: {1}. ProductId: {2}",
                         LogPreamble, productName, productId);
      return std::nullopt;
    }
  }
  entry.contents = contents;
  const auto& targets = item->clickTargets;
  if (targets && targets->appStore) entry.appStoreProductPageId = targets->appStore->productPageId;
  if (targets && targets->web) entry.webUrl = targets->web->url;
  // Without an analytics object the entry's address lists are left untouched; with one, both lists
  // are required, because UrisOf throws for a missing one.
  if (item->analytics) {
    entry.impressionUrls = UrisOf(item->analytics->onImpression, "onImpression");
    entry.clickUrls = UrisOf(item->analytics->onClick, "onClick");
  }

  const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
  std::shared_ptr<CrossPromoAndroidTarget> target;
  // A store's own link is used only when the platform names that store and the answer has a target
  // for it; vendorBundleId is set in the same branch so that store and link agree. For instance,
  // "amazon" without an amazonStore target gets the Google Play id and link plus a log line, while
  // "android" takes the same branch silently.
  if (platform == "amazon" && targets && targets->amazonStore) {
    target = targets->amazonStore;
    entry.vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::AmazonAppStoreBundleId);
  } else if (platform == "samsung" && targets && targets->samsungStore) {
    target = targets->samsungStore;
    entry.vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::SamsungGalaxyStoreBundleId);
  } else {
    entry.vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::GooglePlayStoreBundleId);
    if (targets) target = targets->googlePlay;
    if (platform != "android") {
      Log::InfoFormat(
          "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to Google "
          "Play Store.",
          LogPreamble, platform);
    }
  }
  // Can be true only after the Google Play branch, since the other two have already checked their
  // target. From here on the target is dereferenced freely.
  if (!target) {
    Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped! ProductName: {1}. ProductId: {2}",
                     LogPreamble, productName, productId);
    return std::nullopt;
  }
  entry.useDefaultPage = target->useDefaultPage;
  entry.storeUrl = target->url;
  // An empty source counts as a missing one, and both give DefaultUtm.
  entry.utmSource = target->utmSource && !target->utmSource->empty() ? target->utmSource : std::string(DefaultUtm);
  entry.bundleId = target->bundleId;
  entry.internalId = target->bundleId;
  entry.ignoreWhitelist = target->ignoreWhitelist;
  entry.mediaType = std::string("app");
  Log::InfoFormat("{0} converted waterfall entry {1}.", LogPreamble,
                  Serialization::Json::JsonObjects::SerializeToString(entry, true));
  return entry;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
