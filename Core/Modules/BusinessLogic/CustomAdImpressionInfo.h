#pragma once
// An impression that a game builds itself, for `IBusinessLogicService::TrackCustomAdImpression`.
// `Mediation()` is "LevelPlay" for LevelPlay, "AlMAX" for AppLovinMax and "Custom" otherwise.

#include <string>
#include <utility>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/AdRevenueMediation.h"

namespace Velmarin::BusinessLogic {

class CustomAdImpressionInfo : public virtual Advertisements::IAdImpressionInfo {
 public:
  CustomAdImpressionInfo(Attribution::AdRevenueMediation mediation, std::string placement, double revenue,
                         std::string adNetwork, std::string adFormat, std::string adUnitId)
      : mediation_(MediationText(mediation)),
        adNetwork_(std::move(adNetwork)),
        adFormat_(std::move(adFormat)),
        adUnitId_(std::move(adUnitId)),
        placement_(std::move(placement)),
        revenue_(revenue) {}

  std::string Mediation() const override { return mediation_; }
  std::string AdNetwork() const override { return adNetwork_; }
  std::string AdFormat() const override { return adFormat_; }
  std::string AdUnitId() const override { return adUnitId_; }
  std::string Placement() const override { return placement_; }
  double Revenue() const override { return revenue_; }

 private:
  static std::string MediationText(Attribution::AdRevenueMediation mediation) {
    switch (mediation) {
      case Attribution::AdRevenueMediation::LevelPlay: return "LevelPlay";
      case Attribution::AdRevenueMediation::AppLovinMax: return "AlMAX";
      default: return "Custom";
    }
  }

  std::string mediation_;
  std::string adNetwork_;
  std::string adFormat_;
  std::string adUnitId_;
  std::string placement_;
  double revenue_;
};

}  // namespace Velmarin::BusinessLogic
