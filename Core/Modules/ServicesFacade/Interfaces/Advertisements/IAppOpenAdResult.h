#pragma once
// The result of a show of the AppOpen format.
//
// Declared attributes (type registration): AdUnitNameAttribute("AppOpen").

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"

namespace Velmarin::Advertisements {

class IAppOpenAdResult : public virtual IAdResult {
 public:
  ~IAppOpenAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
