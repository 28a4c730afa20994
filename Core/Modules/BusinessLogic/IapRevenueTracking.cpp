/*
 * Adds each purchase's cost to a stored lifetime total and walks two ladders against it, one
 * reporting to attribution and one to the social network. Both ladders share the same total but
 * keep their own position. Remote lists can replace either ladder at any time, and the new one
 * starts from the total reached so far.
 */
#include "Core/Modules/BusinessLogic/IapRevenueTracking.h"

#include <utility>

#include "Core/Modules/BusinessLogic/AdImpressionTracking.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::BusinessLogic {

namespace {

// The calculators sort their list in place and can switch its events, so each gets its own copy
// and the node stays as configured.
std::shared_ptr<ThresholdCalculatorConfiguration> Copy(const ThresholdCalculatorConfiguration& configuration) {
  return std::make_shared<ThresholdCalculatorConfiguration>(configuration);
}

}  // namespace

// The node must not be null. `lifetimeRevenue_` is declared before the calculators and so is ready
// when they take it and compute their start index.
IapRevenueTracking::IapRevenueTracking(const std::shared_ptr<BusinessLogicConfigNode>& configNode)
    : lifetimeRevenue_(std::make_shared<BusinessLogic::LifetimeRevenue>(LifetimeRevenueKey)),
      mmpThresholdCalculator_(lifetimeRevenue_, Copy(configNode->mmpIapRevenueThresholds)),
      facebookThresholdCalculator_(lifetimeRevenue_, Copy(configNode->facebookIapRevenueThresholds)) {}

void IapRevenueTracking::TrackPurchase(const InAppPurchases::IPurchase& purchase) { TrackBaseCost(purchase.BaseCost()); }

// The total must grow before the ladders are walked, or a threshold would be reported one purchase
// late. With a total of 0.30 and a cost of "4.99" it becomes 5.29, and a ladder {0, 5, 10} reports
// 5 as "iap_revenue_over_5_mmp". A cost that is no number leaves the total alone, but the purchase
// event is still sent.
void IapRevenueTracking::TrackBaseCost(const std::string& baseCost) {
  if (const auto cost = ParseRevenueNumber(baseCost)) lifetimeRevenue_->Increase(*cost);
  if (auto facebook = Core::GetService<Facebook::IFacebookService>()) facebook->LogEvent("custom_iap_fb_sdk");
  mmpThresholdCalculator_.CalculateThreshold([](float t) {
    if (auto attribution = Core::GetService<Attribution::IAttributionService>()) {
      attribution->SendEvent("iap_revenue_over_" + ThreeDigitThresholdName(t) + "_mmp");
    }
  });
  facebookThresholdCalculator_.CalculateThreshold([](float t) {
    if (auto facebook = Core::GetService<Facebook::IFacebookService>()) {
      facebook->LogEvent("iap_revenue_over_" + ThreeDigitThresholdName(t) + "_fb");
    }
  });
}

void IapRevenueTracking::TrackCustomPurchase(double, const std::string&, const std::string&) {
  if (auto facebook = Core::GetService<Facebook::IFacebookService>()) facebook->LogEvent("custom_iap_fb_sdk");
}

// "5, x, 10" gives {0, 5, 10}: unreadable pieces are skipped, and so is a written 0, since the
// list already starts with one. The order is kept as written; the calculator sorts it.
std::vector<float> IapRevenueTracking::ParseThresholdList(const std::string& value) {
  std::vector<float> list{0.0f};
  for (const std::string& piece : SplitList(value)) {
    const auto number = ParseRevenueNumber(piece);
    if (number && *number > 0.0) list.push_back(static_cast<float>(*number));
  }
  return list;
}

// A missing key keeps the current ladder. A present one replaces it and turns its events on, even
// if the node had them off. With a total of 12, a new list {0, 5, 10, 20} starts at 10 and next
// reports 20.
void IapRevenueTracking::Replace(ThresholdCalculator& calculator, const OrderedMap<std::string>* remoteConfig,
                                 const char* key) {
  if (!remoteConfig) return;
  const std::string* value = remoteConfig->Find(key);
  if (!value) return;
  calculator.UpdateConfiguration(std::make_shared<ThresholdCalculatorConfiguration>(ParseThresholdList(*value), true));
}

void IapRevenueTracking::SetConfiguration(const BusinessLogicConfigNode& configNode,
                                          const OrderedMap<std::string>* remoteConfig) {
  if (!configNode.importFirebaseConfig) return;
  Replace(facebookThresholdCalculator_, remoteConfig, "IAP_REVENUE_FB_THRESHOLD_LIST");
  Replace(mmpThresholdCalculator_, remoteConfig, "IAP_REVENUE_MMP_THRESHOLD_LIST");
}

}  // namespace Velmarin::BusinessLogic
