#pragma once
// One promoted app in a placement queue. Shared: the queue, the prefetch requests that wait
// for its files and the ads made from it hold the same object.
//
// Its creatives rotate (`RotateContent`); the readiness properties and the tracking lists
// always concern the current creative.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromoInterface/WaterfallEntry.h"

namespace Velmarin::CrossPromo {

class AdData : public virtual System::Object {
 public:
  static constexpr std::string_view AssetIdParam = "af_ad_id";
  static constexpr std::string_view AssetUnitFormatParam = "af_ad";
  static constexpr std::string_view DefaultVendorBundleId = "com.android.vending";

  Text internalIdentifier;
  Text name;
  std::shared_ptr<Contents> contents;
  std::int32_t ContentIndex = 0;
  Text creationId;
  Text mediaType;
  Text appStoreProductPageId;
  Text alternativeClickUrl;
  Text bundleId;
  Text vendorBundleId;
  Text appStoreId;
  bool useDefaultPage = false;
  Text storeUrl;
  Text webUrl;
  Text utmSource;
  AdUnit adUnit = AdUnit::EmbeddedSquare;
  Text campaignId;
  Text creativeId;
  Text creativeName;
  bool ignoreWhitelist = false;
  std::shared_ptr<TextList> impressionUrlsRaw;
  std::shared_ptr<TextList> clickUrlsRaw;

  static std::shared_ptr<AdData> FromWaterfallEntry(const WaterfallEntry& entry);

  // The current creative; none without creatives.
  std::shared_ptr<Content> CurrentContent() const;
  // A missing host (video) asset, or one without an address, counts as ready; else the
  // asset needs a local path.
  bool HostAssetReady() const;
  bool ContentAssetReady() const;
  bool IsSplit() const;
  // "&af_ad_id=<assetId>&af_ad=<originalName>" when the current video asset has an info.
  std::string AdditionalAssetParams() const;
  // The raw lists with AdditionalAssetParams appended (the raw list itself without info).
  std::shared_ptr<TextList> ClickUrls() const;
  std::shared_ptr<TextList> ImpressionUrls() const;

  Text remoteHostAssetUrl() const;
  Text remoteContentAssetUrl() const;
  Text localHostAssetUrl() const;
  Text localContentAssetUrl() const;

  // The next creative, wrapping around.
  void RotateContent();

 private:
  std::shared_ptr<TextList> WithAssetParams(const std::shared_ptr<TextList>& raw) const;
};

}  // namespace Velmarin::CrossPromo
