#pragma once
// The ad-unit controller of rewarded ads.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"

namespace Velmarin::Advertisements {

class IRewardedController : public virtual IAdUnitController<IRewardedAdResult> {
 public:
  ~IRewardedController() override = default;
};

}  // namespace Velmarin::Advertisements
