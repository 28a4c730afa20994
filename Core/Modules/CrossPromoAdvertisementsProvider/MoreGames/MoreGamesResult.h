#pragma once
// The result contract of the More Games unit of the ads layer and its plain result.
//
// Declared attributes (type registration): AdUnitNameAttribute("CrossPromoMoreGames").

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

namespace Velmarin::CrossPromo {

class IMoreGamesAdResult : public virtual Advertisements::IAdResult {
 public:
  ~IMoreGamesAdResult() override = default;
};

class MoreGamesResult : public Advertisements::AdResultBase, public virtual IMoreGamesAdResult {
 public:
  explicit MoreGamesResult(std::string placement) : AdResultBase(std::move(placement)) {}
  ~MoreGamesResult() override = default;
};

}  // namespace Velmarin::CrossPromo
