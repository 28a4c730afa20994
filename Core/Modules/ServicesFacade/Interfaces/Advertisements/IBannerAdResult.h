#pragma once
// The result of a show of the Banner format.
//
// Declared attributes (type registration): AdUnitNameAttribute("Banner").

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"

namespace Velmarin::Advertisements {

class IBannerAdResult : public virtual IAdResult {
 public:
  ~IBannerAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
