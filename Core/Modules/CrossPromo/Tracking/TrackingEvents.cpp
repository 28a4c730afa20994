/*
 * Turns address templates into finished tracking addresses by replacing the macros and then
 * appending the parameter suffix. Clicks and Impressions send their raw lists through ProcessUrls,
 * which builds a new list at each call, so parameters added in between take effect. An object made
 * from asset values alone has no raw lists and returns both empty, but can still process addresses
 * passed to it.
 */
#include "Core/Modules/CrossPromo/Tracking/TrackingEvents.h"

#include <algorithm>

#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Runtime/Net/Uri.h"

namespace Velmarin::CrossPromo {

namespace {

// An absent value becomes empty text: its macro vanishes from the address, while a parameter keeps
// its key, as in "&af_ad_id=".
std::string Escaped(const std::optional<std::string>& text) {
  return text ? System::Net::Uri::EscapeDataString(*text) : std::string();
}

// Every occurrence, left to right, not overlapping; the replacement is not searched again.
void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
  // An empty key is found at every position, so the loop below would never end.
  if (key.empty()) return;
  std::string::size_type at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    text.replace(at, key.size(), value);
    // Resumes after the inserted value, otherwise a value containing its own key would be replaced
    // forever. With key "{A}" and value "xy", "{A}/{A}" becomes "xy/{A}", the search goes on from
    // 2, and the result is "xy/xy".
    at += value.size();
  }
}

}  // namespace

TrackingEvents::TrackingEvents(std::shared_ptr<AdData> adData) : adData_(std::move(adData)) {
  if (!adData_) return;
  clickUrlsRaw_ = adData_->clickUrlsRaw;
  impressionUrlsRaw_ = adData_->impressionUrlsRaw;
  const auto content = adData_->CurrentContent();
  const auto video = content ? content->VideoAsset() : nullptr;
  if (!video) return;
  // A video without AssetInfo still adds both parameters, with no value; content without a video
  // adds neither.
  AddParameter(std::string(AssetIdParam), video->AssetInfo ? video->AssetInfo->assetId : std::nullopt);
  AddParameter(std::string(AssetUnitFormatParam), video->AssetInfo ? video->AssetInfo->originalName : std::nullopt);
}

TrackingEvents::TrackingEvents(const std::optional<std::string>& assetId,
                               const std::optional<std::string>& assetOriginalName) {
  AddParameter(std::string(AssetIdParam), assetId);
  AddParameter(std::string(AssetUnitFormatParam), assetOriginalName);
}

std::vector<std::string> TrackingEvents::ProcessUrls(const std::vector<std::string>& urls) {
  std::vector<std::string> processed;
  processed.reserve(urls.size());
  // The suffix starts with "&" and no "?" is added, so a template needs its own query part. With
  // campaign 7 and af_ad set to b, "c?id={CAMPAIGN_ID}" becomes "c?id=7&af_ad=b".
  for (const std::string& url : urls) processed.push_back(ReplaceMapKeys(url) + BuildAdditionalAssetParams());
  return processed;
}

void TrackingEvents::AddParameter(const std::string& key, const std::optional<std::string>& value) {
  const auto found = std::find_if(additionalAssetParams_.begin(), additionalAssetParams_.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found != additionalAssetParams_.end()) {
    found->second = value;
    return;
  }
  additionalAssetParams_.emplace_back(key, value);
}

std::vector<std::string> TrackingEvents::Clicks() {
  return clickUrlsRaw_ ? ProcessUrls(*clickUrlsRaw_) : std::vector<std::string>{};
}

std::vector<std::string> TrackingEvents::Impressions() {
  return impressionUrlsRaw_ ? ProcessUrls(*impressionUrlsRaw_) : std::vector<std::string>{};
}

TrackingEvents::ReplaceMap TrackingEvents::BuildReplaceMap() {
  std::optional<std::string> sourceAppId;
  if (const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>())
    sourceAppId = metadata->StoreApplicationIdentifier();
  // Reads one AdData member through a member pointer; none when the object was made without an ad.
  const auto field = [&](Text AdData::*member) -> std::optional<std::string> {
    return adData_ ? (*adData_).*member : std::nullopt;
  };
  return ReplaceMap{
      {"{SOURCE_APP_ID}", sourceAppId},
      {"{CAMPAIGN_ID}", field(&AdData::campaignId)},
      {"{CREATIVE_ID}", field(&AdData::creativeId)},
      {"{DEVICE_MODEL}", ::Engine::DeviceInfo::DeviceModel()},
      {"{REGION}", DeviceRegion()},
      {"{CREATIVE_NAME}", field(&AdData::creativeName)},
  };
}

std::string TrackingEvents::DeviceRegion() { return SystemLocaleProvider::RegionInfo().TwoLetterISORegionName(); }

std::string TrackingEvents::ReplaceMapKeys(std::string url) {
  // The map is built anew for each address. Escaping also turns braces in a value into %7B and
  // %7D, so an inserted value cannot form a macro that a later entry would replace.
  for (const auto& [key, value] : BuildReplaceMap()) ReplaceAll(url, key, Escaped(value));
  return url;
}

std::string TrackingEvents::BuildAdditionalAssetParams() const {
  std::string suffix;
  for (const auto& [key, value] : additionalAssetParams_) suffix += "&" + Escaped(key) + "=" + Escaped(value);
  return suffix;
}

}  // namespace Velmarin::CrossPromo
