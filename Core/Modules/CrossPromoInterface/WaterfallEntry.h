#pragma once
// One promoted app as a waterfall source hands it to a format controller.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/Content.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo {

using Text = std::optional<std::string>;
using TextList = std::vector<std::string>;
using Contents = std::vector<std::shared_ptr<Content>>;

struct WaterfallEntry {
  // Identifier of the promoted app; the installed-app filter tests it.
  Text internalId;
  // Placement (queue name) whose queue receives the entry.
  Text targetPlacement;
  // Host page and assets by key, used only when `contents` is empty.
  Text hostAssetUrl;
  std::shared_ptr<OrderedMap<std::string>> contentAssetsUrl;
  // The creatives of the app, shown in rotation (shared with the queue element).
  std::shared_ptr<Contents> contents;
  Text displayName;
  Text creationId;
  Text mediaType;
  Text appStoreProductPageId;
  Text appStoreId;
  Text alternativeClickUrl;
  Text bundleId;
  Text vendorBundleId;
  bool useDefaultPage = false;
  Text storeUrl;
  Text webUrl;
  Text utmSource;
  std::shared_ptr<TextList> impressionUrls;
  std::shared_ptr<TextList> clickUrls;
  AdUnit adUnit = AdUnit::EmbeddedSquare;
  Text campaignId;
  Text creativeId;
  Text creativeName;
  bool ignoreWhitelist = false;

  // The fields as the SDK serializer writes them (the waterfall source logs each entry).
  static void VisitFields(System::FieldList<WaterfallEntry>& f) {
    f.Public("internalId", &WaterfallEntry::internalId);
    f.Public("targetPlacement", &WaterfallEntry::targetPlacement);
    f.Public("hostAssetUrl", &WaterfallEntry::hostAssetUrl);
    f.Public("contentAssetsUrl", &WaterfallEntry::contentAssetsUrl);
    f.Public("contents", &WaterfallEntry::contents);
    f.Public("displayName", &WaterfallEntry::displayName);
    f.Public("creationId", &WaterfallEntry::creationId);
    f.Public("mediaType", &WaterfallEntry::mediaType);
    f.Public("appStoreProductPageId", &WaterfallEntry::appStoreProductPageId);
    f.Public("appStoreId", &WaterfallEntry::appStoreId);
    f.Public("alternativeClickUrl", &WaterfallEntry::alternativeClickUrl);
    f.Public("bundleId", &WaterfallEntry::bundleId);
    f.Public("vendorBundleId", &WaterfallEntry::vendorBundleId);
    f.Public("useDefaultPage", &WaterfallEntry::useDefaultPage);
    f.Public("storeUrl", &WaterfallEntry::storeUrl);
    f.Public("webUrl", &WaterfallEntry::webUrl);
    f.Public("utmSource", &WaterfallEntry::utmSource);
    f.Public("impressionUrls", &WaterfallEntry::impressionUrls);
    f.Public("clickUrls", &WaterfallEntry::clickUrls);
    f.Public("adUnit", &WaterfallEntry::adUnit);
    f.Public("campaignId", &WaterfallEntry::campaignId);
    f.Public("creativeId", &WaterfallEntry::creativeId);
    f.Public("creativeName", &WaterfallEntry::creativeName);
    f.Public("ignoreWhitelist", &WaterfallEntry::ignoreWhitelist);
  }
};

}  // namespace Velmarin::CrossPromo
