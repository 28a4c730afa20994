#pragma once
// The controller of icon ads: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::InteractiveIcon and the registry of the icons alive (made and not yet destroyed).
// No two live icons promote the same app: making an icon walks the queue past the apps that
// already have one, advancing the queue for every skip and once more for the icon made. The
// walk ends at the first app probed again, without a ready element, or after as many steps as
// the queue holds elements (an app that stops being ready during the walk cannot keep it going).

#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"

namespace Velmarin::CrossPromo {

namespace InteractiveIcons {
class InteractiveIcon;
}

class InteractiveIconsController : public AdUnitControllerBase,
                                   public std::enable_shared_from_this<InteractiveIconsController> {
 public:
  explicit InteractiveIconsController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) override;

  // An icon was destroyed: it leaves the registry.
  void OnAdUnloaded(const std::string& adId);

  CrossPromoService& Service() const { return service_; }
  std::size_t LiveIconCount() const { return icons.size(); }

 private:
  bool HasIconFor(const std::optional<std::string>& internalIdentifier) const;

  OrderedMap<std::shared_ptr<InteractiveIcons::InteractiveIcon>> icons;
};

}  // namespace Velmarin::CrossPromo
