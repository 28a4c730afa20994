/*
 * Turns plain arguments into an ordinary ad impression: the mediation value becomes text and
 * everything is passed to the base class, which holds all the data.
 */
#pragma once
// An impression that a game builds itself, for `IBusinessLogicService::TrackCustomAdImpression`.
// `Mediation()` is "LevelPlay" for LevelPlay, "AlMAX" for AppLovinMax and "Custom" otherwise.

#include <string>
#include <utility>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/AdRevenueMediation.h"

namespace Velmarin::BusinessLogic {

class CustomAdImpressionInfo : public Advertisements::AdImpressionInfo {
 public:
  // The arguments follow the base constructor's order; several neighbours are strings, so a
  // swapped pair would still compile.
  CustomAdImpressionInfo(Attribution::AdRevenueMediation mediation, std::string placement, double revenue,
                         std::string adNetwork, std::string adFormat, std::string adUnitId)
      : AdImpressionInfo(MediationText(mediation), std::move(placement), revenue, std::move(adNetwork),
                         std::move(adFormat), std::move(adUnitId)) {}

 private:
  // Static because it runs while the base class is still being constructed. The default branch
  // also covers values added to the enumeration later.
  static std::string MediationText(Attribution::AdRevenueMediation mediation) {
    switch (mediation) {
      case Attribution::AdRevenueMediation::LevelPlay: return "LevelPlay";
      case Attribution::AdRevenueMediation::AppLovinMax: return "AlMAX";
      default: return "Custom";
    }
  }
};

}  // namespace Velmarin::BusinessLogic
