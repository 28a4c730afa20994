/*
 * Builds the record of a promoted app from a waterfall entry and answers questions about its
 * current creative. FromWaterfallEntry copies the entry's fields, then fills in a creative and a
 * vendor id where they are missing. Readiness, the split flag, the asset addresses and the
 * tracking lists all go through CurrentContent, so moving ContentIndex with RotateContent changes
 * all their answers together. Without a creative the answers are neutral: ready, not split, no
 * address, and raw tracking lists.
 */
#include "Core/Modules/CrossPromo/Model/AdData.h"

namespace Velmarin::CrossPromo {

namespace {

// Decides from the two addresses alone: a filled LocalUri counts as a finished download, and the
// disk is not looked at.
bool AssetReady(const std::shared_ptr<Asset>& asset) {
  if (!asset || IsNullOrEmpty(asset->RemoteUri)) return true;
  return !IsNullOrEmpty(asset->LocalUri);
}

}  // namespace

std::shared_ptr<AdData> AdData::FromWaterfallEntry(const WaterfallEntry& entry) {
  auto data = std::make_shared<AdData>();
  data->internalIdentifier = entry.internalId;
  data->name = entry.displayName;
  data->impressionUrlsRaw = entry.impressionUrls;
  data->clickUrlsRaw = entry.clickUrls;
  data->creationId = entry.creationId;
  data->mediaType = entry.mediaType;
  data->appStoreProductPageId = entry.appStoreProductPageId;
  data->alternativeClickUrl = entry.alternativeClickUrl;
  data->bundleId = entry.bundleId;
  data->appStoreId = entry.appStoreId;
  data->useDefaultPage = entry.useDefaultPage;
  data->storeUrl = entry.storeUrl;
  data->webUrl = entry.webUrl;
  data->utmSource = entry.utmSource;
  data->vendorBundleId = entry.vendorBundleId;
  data->contents = entry.contents;
  data->creativeId = entry.creativeId;
  data->campaignId = entry.campaignId;
  data->creativeName = entry.creativeName;
  data->ignoreWhitelist = entry.ignoreWhitelist;
  // ContentIndex is still 0 here, so this holds for a null or empty list and for a null first
  // creative. One creative is then built from the separate asset addresses; without a video key
  // its video asset has no address and so counts as ready.
  if (!data->CurrentContent() && entry.contentAssetsUrl) {
    auto host = std::make_shared<Asset>(entry.hostAssetUrl);
    const std::string* video = entry.contentAssetsUrl->Find(Content::VideoAssetKey);
    auto videoAsset = std::make_shared<Asset>(video ? Text(*video) : std::nullopt);
    // Replaces the pointer, not the list behind it, so the entry's own contents stay unchanged.
    data->contents = std::make_shared<Contents>(Contents{std::make_shared<Content>(host, videoAsset)});
  }
  // Runs after the copy, so a missing vendor id and an empty one both get the default.
  if (IsNullOrEmpty(data->vendorBundleId)) data->vendorBundleId = std::string(DefaultVendorBundleId);
  return data;
}

std::shared_ptr<Content> AdData::CurrentContent() const {
  if (!contents || contents->empty()) return nullptr;
  // ContentIndex is a public field, so both ends are checked: with three creatives, 0 to 2 give an
  // element, while -1 and 3 give none.
  if (ContentIndex < 0 || static_cast<std::size_t>(ContentIndex) >= contents->size()) return nullptr;
  return (*contents)[static_cast<std::size_t>(ContentIndex)];
}

bool AdData::HostAssetReady() const {
  const auto content = CurrentContent();
  return AssetReady(content ? content->HtmlAsset() : nullptr);
}

bool AdData::ContentAssetReady() const {
  const auto content = CurrentContent();
  return AssetReady(content ? content->VideoAsset() : nullptr);
}

bool AdData::IsSplit() const {
  const auto content = CurrentContent();
  return content && content->IsSplitAd();
}

std::string AdData::AdditionalAssetParams() const {
  const auto content = CurrentContent();
  const auto video = content ? content->VideoAsset() : nullptr;
  if (!video || !video->AssetInfo) return {};
  // A missing part leaves its value empty but keeps its key: assetId "7" without an originalName
  // gives "&af_ad_id=7&af_ad=".
  return "&" + std::string(AssetIdParam) + "=" + video->AssetInfo->assetId.value_or("") + "&" +
         std::string(AssetUnitFormatParam) + "=" + video->AssetInfo->originalName.value_or("");
}

std::shared_ptr<TextList> AdData::WithAssetParams(const std::shared_ptr<TextList>& raw) const {
  const auto content = CurrentContent();
  const auto video = content ? content->VideoAsset() : nullptr;
  // With nothing to append the caller gets the raw list itself, not a copy, so changing the result
  // would change the stored list.
  if (!video || !video->AssetInfo || !raw) return raw;
  const std::string suffix = AdditionalAssetParams();
  // A new list is built at each call, so the suffix never piles up in the raw list, and a call
  // after RotateContent carries the new creative's parameters.
  auto processed = std::make_shared<TextList>();
  processed->reserve(raw->size());
  for (const std::string& url : *raw) processed->push_back(url + suffix);
  return processed;
}

std::shared_ptr<TextList> AdData::ClickUrls() const { return WithAssetParams(clickUrlsRaw); }
std::shared_ptr<TextList> AdData::ImpressionUrls() const { return WithAssetParams(impressionUrlsRaw); }

// As in the three getters below, an empty result can mean no creative, no asset, or an asset
// without that address.
Text AdData::remoteHostAssetUrl() const {
  const auto content = CurrentContent();
  const auto asset = content ? content->HtmlAsset() : nullptr;
  return asset ? asset->RemoteUri : std::nullopt;
}

Text AdData::remoteContentAssetUrl() const {
  const auto content = CurrentContent();
  const auto asset = content ? content->VideoAsset() : nullptr;
  return asset ? asset->RemoteUri : std::nullopt;
}

Text AdData::localHostAssetUrl() const {
  const auto content = CurrentContent();
  const auto asset = content ? content->HtmlAsset() : nullptr;
  return asset ? asset->LocalUri : std::nullopt;
}

Text AdData::localContentAssetUrl() const {
  const auto content = CurrentContent();
  const auto asset = content ? content->VideoAsset() : nullptr;
  return asset ? asset->LocalUri : std::nullopt;
}

void AdData::RotateContent() {
  // Also keeps the modulo below from dividing by zero.
  if (!contents || contents->empty()) return;
  // With three creatives, index 2 becomes (2 + 1) % 3 = 0; with a single one the index stays 0.
  ContentIndex = static_cast<std::int32_t>((static_cast<std::size_t>(ContentIndex) + 1) % contents->size());
}

}  // namespace Velmarin::CrossPromo
