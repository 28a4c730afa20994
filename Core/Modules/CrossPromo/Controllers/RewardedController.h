#pragma once
// The controller of web-view rewarded ads: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::Rewarded. The ads it shows are made by the format's own ad class.

#include <string>

#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class RewardedController : public AdUnitControllerBase, public virtual IFullscreenAdController {
 public:
  explicit RewardedController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

 protected:
  bool isCurrentlyDisplayingFullscreenAd_ = false;
};

}  // namespace Velmarin::CrossPromo
