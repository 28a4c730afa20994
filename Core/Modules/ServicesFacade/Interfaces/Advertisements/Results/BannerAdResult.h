#pragma once
// The result of a show of the Banner format.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

namespace Velmarin::Advertisements {

class BannerAdResult : public AdResultBase, public virtual IBannerAdResult {
 public:
  explicit BannerAdResult(std::string placement) : AdResultBase(std::move(placement)) {}
  ~BannerAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
