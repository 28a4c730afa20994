#pragma once
// One promoted app as a waterfall source hands it to a format controller.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/Content.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"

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
};

}  // namespace Velmarin::CrossPromo
