#pragma once
// Purchase revenue: the lifetime total "QV_LIFETIME_IAP_REVENUE" and two purchase ladders
// (attribution "iap_revenue_over_<T>_mmp", social network "iap_revenue_over_<T>_fb"), whose
// thresholds come from remote configuration. Every tracked purchase also sends the social
// network's "custom_iap_fb_sdk".

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/BusinessLogic/BusinessLogicConfigNode.h"
#include "Core/Modules/BusinessLogic/RevenueLadder.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::BusinessLogic {

class IapRevenueTracking {
 public:
  static constexpr const char* LifetimeRevenueKey = "QV_LIFETIME_IAP_REVENUE";

  explicit IapRevenueTracking(const std::shared_ptr<BusinessLogicConfigNode>& configNode);

  void TrackPurchase(const InAppPurchases::IPurchase& purchase);
  // Sends "custom_iap_fb_sdk"; the arguments do not change the total or the ladders.
  void TrackCustomPurchase(double revenue, const std::string& currency, const std::string& contentId);
  void SetConfiguration(const BusinessLogicConfigNode& configNode, const OrderedMap<std::string>* remoteConfig);

  double LifetimeRevenue() const { return lifetimeRevenue_->Revenue(); }

  // A remote threshold list: 0 first, then every positive number of the comma-separated text.
  static std::vector<float> ParseThresholdList(const std::string& value);

 private:
  void TrackBaseCost(const std::string& baseCost);
  static void Replace(ThresholdCalculator& calculator, const OrderedMap<std::string>* remoteConfig, const char* key);

  std::shared_ptr<BusinessLogic::LifetimeRevenue> lifetimeRevenue_;
  ThresholdCalculator mmpThresholdCalculator_;
  ThresholdCalculator facebookThresholdCalculator_;
};

}  // namespace Velmarin::BusinessLogic
