/*
 * Builds the snapshot of a shown ad from its AdData and answers what click and impression handling
 * ask of it. FromAdData copies the fields over and asks for the platform's tracking-events object.
 * When there is one, Clicks and Impressions take their addresses from it, otherwise from the lists
 * stored in the snapshot. ToString writes the state as one text through the helpers Field and
 * Texts.
 */
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"

#include <array>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::CrossPromo {

using Utility::ReflectionUtility;

// `data` must not be null, since it is read without a check. The clicked, impressed and installed
// flags, schemaUri and the split-click set keep their defaults, so a new snapshot starts as not
// clicked and not impressed, with an empty set of its own.
DisplayedAdInfo DisplayedAdInfo::FromAdData(const std::shared_ptr<AdData>& data, const Text& placement) {
  DisplayedAdInfo info;
  info.placementIdentifier = placement;
  info.creationId = data->creationId;
  info.appStoreProductPageId = data->appStoreProductPageId;
  info.alternativeClickUrl = data->alternativeClickUrl;
  info.bundleId = data->bundleId;
  info.vendorBundleId = data->vendorBundleId;
  info.appStoreId = data->appStoreId;
  info.useDefaultPage = data->useDefaultPage;
  info.storeUrl = data->storeUrl;
  info.webUrl = data->webUrl;
  info.utmSource = data->utmSource;
  info.promotedAppId = data->internalIdentifier;
  info.promotedAppName = data->name;
  info.promotedMediaType = data->mediaType;
  info.clickTrackingUrls = data->ClickUrls();
  info.impressionTrackingUrls = data->ImpressionUrls();
  info.trackingEvents = GetPlatformTrackingEventsInstance(data);
  const auto content = data->CurrentContent();
  // Only content with a video asset brings parameters; otherwise the field stays unset and
  // ToString prints it as (null).
  if (content && content->VideoAsset()) info.additionalAssetParams = data->AdditionalAssetParams();
  info.isSplitAd = data->IsSplit();
  info.adData = data;
  return info;
}

// Finds the base class by its name, so no platform class is mentioned here. Gives null when the
// base is unknown or has no derived class, and the snapshot then works from its own address lists.
std::shared_ptr<ITrackingEvents> DisplayedAdInfo::GetPlatformTrackingEventsInstance(
    const std::shared_ptr<AdData>& data) {
  const System::Type* base = ReflectionUtility::GetType(TrackingEventsTypeName);
  if (!base) return nullptr;
  const auto types = ReflectionUtility::GetInheritingTypes(*base);
  const auto first = types.begin();
  if (first == types.end()) return nullptr;
  const std::array<System::Boxed, 1> arguments{System::Boxed(data)};
  return ReflectionUtility::CreateInstance(*first, arguments).As<ITrackingEvents>();
}

// The tracking-events object wins whenever it exists, even if its list is empty; a missing stored
// list counts as an empty one.
std::vector<std::string> DisplayedAdInfo::Clicks() const {
  if (trackingEvents) return trackingEvents->Clicks();
  return clickTrackingUrls ? *clickTrackingUrls : std::vector<std::string>{};
}

std::vector<std::string> DisplayedAdInfo::Impressions() const {
  if (trackingEvents) return trackingEvents->Impressions();
  return impressionTrackingUrls ? *impressionTrackingUrls : std::vector<std::string>{};
}

namespace {

void Field(std::string& out, std::string_view name, const Text& value) {
  out += std::string(name) + ": " + value.value_or("(null)") + ", ";
}
void Field(std::string& out, std::string_view name, bool value) {
  out += std::string(name) + ": " + (value ? "True" : "False") + ", ";
}
// C is an address list or the set of split apps; the set is written in sorted order. Null gives
// "name: (null), " and an empty list "name [ ], ".
template <class C>
void Texts(std::string& out, std::string_view name, const std::shared_ptr<C>& values) {
  if (!values) {
    out += std::string(name) + ": (null), ";
    return;
  }
  out += std::string(name) + " [ ";
  bool first = true;
  for (const std::string& value : *values) {
    if (!first) out += ", ";
    out += value;
    first = false;
  }
  out += "], ";
}

}  // namespace

std::string DisplayedAdInfo::ToString() const {
  std::string out;
  Field(out, "placementIdentifier", placementIdentifier);
  Field(out, "creationId", creationId);
  Field(out, "promotedAppId", promotedAppId);
  Field(out, "promotedAppName", promotedAppName);
  Texts(out, "clickTrackingUrls", clickTrackingUrls);
  Texts(out, "impressionTrackingUrls", impressionTrackingUrls);
  Field(out, "trackingEvents", trackingEvents ? Text(trackingEvents->ToString()) : std::nullopt);
  Field(out, "promotedMediaType", promotedMediaType);
  Field(out, "appStoreProductPageId", appStoreProductPageId);
  Field(out, "alternativeClickUrl", alternativeClickUrl);
  Field(out, "bundleId", bundleId);
  Field(out, "vendorBundleId", vendorBundleId);
  Field(out, "appStoreId", appStoreId);
  Field(out, "useDefaultPage", useDefaultPage);
  Field(out, "storeUrl", storeUrl);
  Field(out, "webUrl", webUrl);
  Field(out, "utmSource", utmSource);
  Field(out, "alreadyClicked", alreadyClicked);
  Field(out, "alreadyImpressed", alreadyImpressed);
  Texts(out, "alreadyClickedSplit", alreadyClickedSplit);
  Field(out, "additionalAssetParams", additionalAssetParams);
  Field(out, "schemaUri", schemaUri);
  Field(out, "isInstalled", isInstalled);
  Field(out, "isSplitAd", isSplitAd);
  Field(out, "adData", adData ? Text(adData->ToString()) : std::nullopt);
  return out;
}

}  // namespace Velmarin::CrossPromo
