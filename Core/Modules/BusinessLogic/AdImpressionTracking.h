#pragma once
// Ad impression revenue: the lifetime total "QV_LIFETIME_REVENUE", three threshold ladders
// (analytics, attribution, social network), the one-time dynamic-threshold event, the
// per-impression "ad_impression" event and the attribution ad-revenue record.
//
// - Everything runs on the main thread: an impression reported on another thread is queued
//   with `ThreadUtility::ExecuteOnMainThread` as a whole (the analytics event reads the consent
//   state and the core's services, which only the main thread may touch), so its
//   "ad_impression" goes out at the next dispatch, together with its bookkeeping.
// - The attribution and social-network ladders fire only for an attribution source
//   ("QVSDK_ad_source", default "unknown") that the remote allow and deny lists let through.
// - Remote values (`SetConfiguration`) refill the lists, switch on the dynamic event and the
//   attribution ladder; they never replace the ad ladders.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Modules/BusinessLogic/BusinessLogicConfigNode.h"
#include "Core/Modules/BusinessLogic/RevenueLadder.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"

namespace Velmarin::BusinessLogic {

class AdImpressionTracking {
 public:
  static constexpr const char* LifetimeRevenueKey = "QV_LIFETIME_REVENUE";
  static constexpr const char* AdSourceKey = "QVSDK_ad_source";

  explicit AdImpressionTracking(std::shared_ptr<BusinessLogicConfigNode> configNode);

  void TrackAdImpression(std::shared_ptr<Advertisements::IAdImpressionInfo> impressionData);
  void SetConfiguration(const BusinessLogicConfigNode& configNode, const OrderedMap<std::string>* config);

  // What this process reported (main thread): the lifetime total, the threshold and dynamic
  // events sent, in order, and the number of "ad_impression" events handed to analytics.
  double LifetimeRevenue() const { return lifetimeRevenue_->Revenue(); }
  const std::vector<std::string>& ThresholdEventsSent() const { return thresholdEventsSent_; }
  std::int32_t AdImpressionEventsSent() const { return adImpressionEventsSent_; }

 private:
  void Track(const Advertisements::IAdImpressionInfo& impression);
  void CheckDynamicThreshold();
  bool IsMmpWhitelisted() const;
  bool IsFbWhitelisted() const;

  std::shared_ptr<BusinessLogicConfigNode> node_;
  std::shared_ptr<BusinessLogic::LifetimeRevenue> lifetimeRevenue_;
  ThresholdCalculator firebaseThresholdCalculator_;
  ThresholdCalculator mmpThresholdCalculator_;
  ThresholdCalculator facebookThresholdCalculator_;
  std::set<std::string> mmpWhitelist_;
  std::set<std::string> mmpBlacklist_;
  std::set<std::string> facebookWhitelist_;
  std::set<std::string> facebookBlacklist_;
  bool dynamicAdRevenueFacebook_ = false;
  bool dynamicAdRevenueMmp_ = false;
  double dynamicAdRevenueThreshold_ = 0.05;
  bool dynamicAdRevenueReached_ = false;
  std::vector<std::string> thresholdEventsSent_;
  std::int32_t adImpressionEventsSent_ = 0;
};

// Splits `value` at ',' dropping empty pieces, trimming white space around each.
std::vector<std::string> SplitList(const std::string& value);
// Whether `value` in upper case is "TRUE".
bool IsTrueText(const std::string& value);

}  // namespace Velmarin::BusinessLogic
