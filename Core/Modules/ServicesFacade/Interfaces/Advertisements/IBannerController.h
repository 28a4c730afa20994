#pragma once
// The ad-unit controller of banners, which can also be hidden and destroyed.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"

namespace Velmarin::Advertisements {

class IBannerController : public virtual IAdUnitController<IBannerAdResult> {
 public:
  ~IBannerController() override = default;

  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

}  // namespace Velmarin::Advertisements
