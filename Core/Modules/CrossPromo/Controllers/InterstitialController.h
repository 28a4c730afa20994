#pragma once
// The controller of web-view interstitials: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::Interstitial. The ads it shows are made by the format's own ad class.

#include <string>

#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class InterstitialController : public AdUnitControllerBase, public virtual IFullscreenAdController {
 public:
  explicit InterstitialController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

 protected:
  bool isCurrentlyDisplayingFullscreenAd_ = false;
};

}  // namespace Velmarin::CrossPromo
