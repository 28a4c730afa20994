#pragma once
// The format-independent face of an ad-unit controller. Placements are text; "default"
// stands for no placement, and the forms without a placement use it.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdState.h"

namespace Velmarin::Advertisements {

class IAdUnitControllerBase : public virtual IAdState {
 public:
  ~IAdUnitControllerBase() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void Prepare(const std::string& placement) = 0;
  virtual void Show(const std::string& placement) = 0;
  virtual void Prepare() = 0;
  virtual void Show() = 0;
};

}  // namespace Velmarin::Advertisements
