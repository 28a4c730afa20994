#pragma once
// The ad-unit controller of rewarded ads ("Velmarin.Advertisements.Rewarded.RewardedController"):
// an AdUnitController<IRewardedAdResult> that announces its fullscreen ads on the event bus
// (FullscreenAnnouncements.h). Created by the advertisements service with its parameterless
// constructor.

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"

namespace Velmarin::Advertisements::Rewarded {

class RewardedController : public AdUnitController<IRewardedAdResult>, public virtual IRewardedController {
 public:
  RewardedController();
  ~RewardedController() override;
};

}  // namespace Velmarin::Advertisements::Rewarded
