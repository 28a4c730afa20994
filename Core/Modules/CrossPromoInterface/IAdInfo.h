#pragma once
// What click and impression handling reads of an ad on screen (its snapshot, see
// DisplayedAdInfo). Setters change the object they are called on only.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/ITrackingEvents.h"

namespace Velmarin::CrossPromo {

class IAdInfo : public virtual System::Object {
 public:
  ~IAdInfo() override = default;
  // App ids of a split ad already clicked; shared by every copy of the snapshot.
  virtual std::shared_ptr<std::set<std::string>> AlreadyClickedSplit() const = 0;
  virtual bool IsInstalled() const = 0;
  virtual void SetIsInstalled(bool value) = 0;
  virtual std::optional<std::string> WebUrl() const = 0;
  virtual std::optional<std::string> StoreUrl() const = 0;
  virtual std::vector<std::string> Clicks() const = 0;
  virtual std::vector<std::string> Impressions() const = 0;
  virtual bool AlreadyClicked() const = 0;
  virtual void SetAlreadyClicked(bool value) = 0;
  virtual std::shared_ptr<ITrackingEvents> TrackingEvents() const = 0;
  virtual std::optional<std::string> PlacementIdentifier() const = 0;
  virtual std::optional<std::string> AppStoreId() const = 0;
  virtual std::optional<std::string> SchemaUri() const = 0;
  virtual void SetSchemaUri(std::optional<std::string> value) = 0;
  virtual bool AlreadyImpressed() const = 0;
  virtual void SetAlreadyImpressed(bool value) = 0;
  virtual std::optional<std::string> PromotedAppId() const = 0;
  virtual std::optional<std::string> BundleId() const = 0;
  virtual std::optional<std::string> VendorBundleId() const = 0;
  virtual std::optional<std::string> UtmSource() const = 0;
  virtual std::optional<std::string> AppStoreProductPageId() const = 0;
};

}  // namespace Velmarin::CrossPromo
