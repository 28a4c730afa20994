#pragma once
// The ad-unit controller of app-open ads, which keeps the placement it shows for.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"

namespace Velmarin::Advertisements {

class IAppOpenAdsController : public virtual IAdUnitController<IAppOpenAdResult> {
 public:
  ~IAppOpenAdsController() override = default;

  virtual std::string Placement() const = 0;
  virtual void SetPlacement(const std::string& placement) = 0;
};

}  // namespace Velmarin::Advertisements
