#pragma once
// The ad-unit controller of interstitial ads ("Velmarin.Advertisements.InterstitialController"):
// an AdUnitController<IInterstitialAdResult> that announces its fullscreen ads on the event
// bus (FullscreenAnnouncements.h). Created by the advertisements service with its
// parameterless constructor.

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"

namespace Velmarin::Advertisements {

class InterstitialController : public AdUnitController<IInterstitialAdResult>, public virtual IInterstitialController {
 public:
  InterstitialController();
  ~InterstitialController() override;
};

}  // namespace Velmarin::Advertisements
