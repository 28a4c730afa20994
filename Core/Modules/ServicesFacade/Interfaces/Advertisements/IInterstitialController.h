/*
 * Binds the generic ad-unit controller contract to IInterstitialAdResult and adds no operations of
 * its own, so interstitials are driven entirely through the inherited interface.
 */
#pragma once
// The ad-unit controller of interstitial ads.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"

namespace Velmarin::Advertisements {

class IInterstitialController : public virtual IAdUnitController<IInterstitialAdResult> {
 public:
  ~IInterstitialController() override = default;
};

}  // namespace Velmarin::Advertisements
