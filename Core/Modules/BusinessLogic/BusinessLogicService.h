#pragma once
// The revenue business logic (`IBusinessLogicService`): owns the ad-impression, purchase and
// ad-result trackers and wires them to the other services when they are present: remote
// configuration (the revenue keys), in-app purchases, the ads layer's impressions and the
// interstitial and rewarded results, and the attribution conversion data (replayed at start
// when it already arrived). Ordered after attribution, the social network and remote
// configuration; requires none of them.
//
// The player's autoplay summary reads `AdRevenueReport()`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/BusinessLogic/AdImpressionTracking.h"
#include "Core/Modules/BusinessLogic/BasicAnalyticsTracking.h"
#include "Core/Modules/BusinessLogic/BusinessLogicConfigNode.h"
#include "Core/Modules/BusinessLogic/IapRevenueTracking.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/BusinessLogic/IBusinessLogicService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::BusinessLogic {

class BusinessLogicService : public CoreService, public virtual IBusinessLogicService {
 public:
  struct Report {
    double lifetimeAdRevenue = 0.0;
    double lifetimeIapRevenue = 0.0;
    std::vector<std::string> thresholdEvents;
    std::int32_t adImpressionEvents = 0;
  };

  BusinessLogicService() = default;
  ~BusinessLogicService() override;

  void TrackCustomAdImpression(std::shared_ptr<Advertisements::IAdImpressionInfo> adImpressionInfo) override;
  void TrackCustomPurchase(double revenue, const std::string& currency, const std::string& contentId) override;

  // What the trackers hold now (empty before the start).
  Report AdRevenueReport() const;

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  struct State;
  static void Apply(const State& state);

  std::shared_ptr<State> state_;
  std::vector<std::function<void()>> unbind_;
};

}  // namespace Velmarin::BusinessLogic
