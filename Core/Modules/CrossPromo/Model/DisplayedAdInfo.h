#pragma once
// The snapshot an ad keeps of the queue element it shows; what click and impression
// handling read (CrossPromo::IAdInfo).
//
// A value: copying it copies the flags and texts, while the tracking lists, the set of
// split apps already clicked, the tracking-events object and the AdData stay shared by all
// copies. An ad hands out a fresh copy (`Copy()`) each time its snapshot is read.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromo/Model/AdData.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"

namespace Velmarin::CrossPromo {

class DisplayedAdInfo : public virtual IAdInfo {
 public:
  // The base class of the platform's tracking-events classes; the first registered class
  // that derives from it (made with the AdData as its only argument) serves every snapshot.
  static constexpr std::string_view TrackingEventsTypeName = "Velmarin.CrossPromo.TrackingEvents";

  DisplayedAdInfo() = default;
  DisplayedAdInfo(const DisplayedAdInfo&) = default;
  DisplayedAdInfo& operator=(const DisplayedAdInfo&) = default;
  ~DisplayedAdInfo() override = default;

  Text placementIdentifier;
  Text creationId;
  Text promotedAppId;
  Text promotedAppName;
  std::shared_ptr<TextList> clickTrackingUrls;
  std::shared_ptr<TextList> impressionTrackingUrls;
  std::shared_ptr<ITrackingEvents> trackingEvents;
  Text promotedMediaType;
  Text appStoreProductPageId;
  Text alternativeClickUrl;
  Text bundleId;
  Text vendorBundleId;
  Text appStoreId;
  bool useDefaultPage = false;
  Text storeUrl;
  Text webUrl;
  Text utmSource;
  bool alreadyClicked = false;
  bool alreadyImpressed = false;
  std::shared_ptr<std::set<std::string>> alreadyClickedSplit = std::make_shared<std::set<std::string>>();
  Text additionalAssetParams;
  Text schemaUri;
  bool isInstalled = false;
  bool isSplitAd = false;
  std::shared_ptr<AdData> adData;

  static DisplayedAdInfo FromAdData(const std::shared_ptr<AdData>& adData, const Text& placement);
  static std::shared_ptr<ITrackingEvents> GetPlatformTrackingEventsInstance(const std::shared_ptr<AdData>& adData);

  // A new copy of this value behind the interface.
  std::shared_ptr<DisplayedAdInfo> Copy() const { return std::make_shared<DisplayedAdInfo>(*this); }

  // ---- IAdInfo
  std::shared_ptr<std::set<std::string>> AlreadyClickedSplit() const override { return alreadyClickedSplit; }
  bool IsInstalled() const override { return isInstalled; }
  void SetIsInstalled(bool value) override { isInstalled = value; }
  std::optional<std::string> WebUrl() const override { return webUrl; }
  std::optional<std::string> StoreUrl() const override { return storeUrl; }
  std::vector<std::string> Clicks() const override;
  std::vector<std::string> Impressions() const override;
  bool AlreadyClicked() const override { return alreadyClicked; }
  void SetAlreadyClicked(bool value) override { alreadyClicked = value; }
  std::shared_ptr<ITrackingEvents> TrackingEvents() const override { return trackingEvents; }
  std::optional<std::string> PlacementIdentifier() const override { return placementIdentifier; }
  std::optional<std::string> AppStoreId() const override { return appStoreId; }
  std::optional<std::string> SchemaUri() const override { return schemaUri; }
  void SetSchemaUri(std::optional<std::string> value) override { schemaUri = std::move(value); }
  bool AlreadyImpressed() const override { return alreadyImpressed; }
  void SetAlreadyImpressed(bool value) override { alreadyImpressed = value; }
  std::optional<std::string> PromotedAppId() const override { return promotedAppId; }
  std::optional<std::string> BundleId() const override { return bundleId; }
  std::optional<std::string> VendorBundleId() const override { return vendorBundleId; }
  std::optional<std::string> UtmSource() const override { return utmSource; }
  std::optional<std::string> AppStoreProductPageId() const override { return appStoreProductPageId; }

  // Every field in declaration order: "name: value, " ("(null)" for none), a list of texts
  // as "name [ a, b], ".
  std::string ToString() const override;
};

}  // namespace Velmarin::CrossPromo
