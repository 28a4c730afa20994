/*
 * Turns each reported ad impression into revenue bookkeeping and outgoing events.
 * TrackAdImpression moves the work to the main thread, where Track raises the lifetime total, lets
 * the three ladders and the dynamic threshold react to it, and then sends the per-impression event
 * and the attribution record. SetConfiguration sends nothing itself; it changes the lists and
 * switches that the next impression reads. Services are looked up at each use, and a missing one
 * skips its own events while the rest goes on.
 */
#include "Core/Modules/BusinessLogic/AdImpressionTracking.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/PlayerPrefs.h"

namespace Velmarin::BusinessLogic {

namespace {

// The aliasing constructor yields a pointer to one member that shares ownership of the whole node,
// so a calculator keeps the node alive. The node must not be null, since it is dereferenced here.
template <class T>
std::shared_ptr<ThresholdCalculatorConfiguration> Member(const std::shared_ptr<BusinessLogicConfigNode>& node,
                                                         T BusinessLogicConfigNode::*member) {
  return std::shared_ptr<ThresholdCalculatorConfiguration>(node, &((*node).*member));
}

// For text of white space alone, `first` ends at end() and `last` at begin(), so the comparison
// fails and the result is empty. The unsigned char parameter matters because std::isspace is
// undefined for negative values.
std::string Trim(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

// Clears before looking at the config, so a null config or an absent key leaves an empty list
// rather than the entries of an earlier call.
void Refill(std::set<std::string>& set, const OrderedMap<std::string>* config, const char* key) {
  set.clear();
  if (!config) return;
  if (const std::string* value = config->Find(key)) {
    for (std::string& piece : SplitList(*value)) set.insert(std::move(piece));
  }
}

}  // namespace

std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // `<=` admits start == size, the state after a trailing comma: nothing is added and the loop
  // breaks. "a,,b " gives "a" and "b". The length test precedes trimming, so a piece of blanks
  // alone is added as an empty string.
  while (start <= value.size()) {
    const auto comma = value.find(',', start);
    const auto end = comma == std::string::npos ? value.size() : comma;
    if (end > start) pieces.push_back(Trim(value.substr(start, end - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

// Case is ignored but white space is not: "True" counts, " true" and "1" do not.
bool IsTrueText(const std::string& value) {
  std::string upper = value;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper == "TRUE";
}

// A null node is replaced by a default one. The parameter is moved from, so later initializers
// read node_; they rely on node_ and lifetimeRevenue_ being declared before the calculators.
AdImpressionTracking::AdImpressionTracking(std::shared_ptr<BusinessLogicConfigNode> configNode)
    : node_(configNode ? std::move(configNode) : std::make_shared<BusinessLogicConfigNode>()),
      lifetimeRevenue_(std::make_shared<BusinessLogic::LifetimeRevenue>(LifetimeRevenueKey)),
      firebaseThresholdCalculator_(lifetimeRevenue_, Member(node_, &BusinessLogicConfigNode::firebaseAdRevenueThresholds)),
      mmpThresholdCalculator_(lifetimeRevenue_, Member(node_, &BusinessLogicConfigNode::mmpAdRevenueThresholds)),
      facebookThresholdCalculator_(lifetimeRevenue_,
                                   Member(node_, &BusinessLogicConfigNode::facebookAdRevenueThresholds)) {
  // A total already at the default threshold counts as reached, so the dynamic event is not sent
  // for a crossing that happened earlier.
  dynamicAdRevenueReached_ = lifetimeRevenue_->Revenue() >= 0.05;
}

void AdImpressionTracking::TrackAdImpression(std::shared_ptr<Advertisements::IAdImpressionInfo> impressionData) {
  if (!impressionData) return;
  // The lambda shares ownership of the impression but holds a plain `this`, so the tracker must
  // still exist when the queued call runs.
  Utility::ThreadUtility::ExecuteOnMainThread([this, impression = std::move(impressionData)] { Track(*impression); });
}

// The total must rise before the ladders run, because the calculators share the same
// LifetimeRevenue object and CheckDynamicThreshold compares against it.
void AdImpressionTracking::Track(const Advertisements::IAdImpressionInfo& impression) {
  // Revenue bookkeeping.
  lifetimeRevenue_->Increase(impression.Revenue());
  firebaseThresholdCalculator_.CalculateThreshold([this](float t) {
    if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) {
      const std::string name = "ad_revenue_over_" + GeneralThresholdName(t);
      firebase->LogEventOnce(name);
      thresholdEventsSent_.push_back(name);
    }
  });
  mmpThresholdCalculator_.CalculateThreshold([this](float t) {
    // Tested inside the callback, so the source is read and logged per reported threshold, not per
    // impression.
    if (!IsMmpWhitelisted()) return;
    if (auto attribution = Core::GetService<Attribution::IAttributionService>()) {
      const std::string name = "ad_revenue_over_" + GeneralThresholdName(t);
      attribution->SendEvent(name);
      // The prefix exists only in this process's list, where it tells the entry from the analytics
      // event of the same name.
      thresholdEventsSent_.push_back("mmp:" + name);
    }
  });
  facebookThresholdCalculator_.CalculateThreshold([this](float t) {
    if (!IsFbWhitelisted()) return;
    if (auto facebook = Core::GetService<Facebook::IFacebookService>()) {
      const std::string name = "ad_revenue_" + TwoDigitThresholdName(t) + "_usd";
      facebook->LogEvent(name);
      thresholdEventsSent_.push_back(name);
    }
  });
  CheckDynamicThreshold();

  // The analytics event.
  OrderedMap<System::Boxed> parameters;
  parameters.Add("ad_platform", System::Boxed(std::string(impression.Mediation() == "LevelPlay" ? "ironSource" : "appLovinMAX")));
  parameters.Add("ad_source", System::Boxed(impression.AdNetwork()));
  parameters.Add("ad_format", System::Boxed(impression.AdFormat()));
  parameters.Add("ad_unit_name", System::Boxed(impression.Placement()));
  parameters.Add("currency", System::Boxed(std::string("USD")));
  parameters.Add("value", System::Boxed(impression.Revenue()));
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) {
    firebase->LogEvent("ad_impression", parameters);
    ++adImpressionEventsSent_;
  }

  // The attribution ad-revenue record.
  const std::string mediationText = impression.Mediation();
  // Only the exact texts "LevelPlay" and "AlMAX" get their own value; anything else, a difference
  // in case included, becomes Custom.
  const auto mediation = mediationText == "LevelPlay"  ? Attribution::AdRevenueMediation::LevelPlay
                         : mediationText == "AlMAX" ? Attribution::AdRevenueMediation::AppLovinMax
                                                    : Attribution::AdRevenueMediation::Custom;
  OrderedMap<std::string> revenueParameters;
  revenueParameters.Add("ad_unit", impression.AdFormat());
  if (auto attribution = Core::GetService<Attribution::IAttributionService>()) {
    attribution->LogAdRevenue(impression.AdNetwork(), mediation, impression.Revenue(), "USD", revenueParameters);
  }
}

void AdImpressionTracking::CheckDynamicThreshold() {
  if (dynamicAdRevenueReached_) return;
  // With both switches off the flag stays unset, so a crossing is not used up before a target is
  // enabled.
  if (!dynamicAdRevenueFacebook_ && !dynamicAdRevenueMmp_) return;
  if (lifetimeRevenue_->Revenue() < dynamicAdRevenueThreshold_) return;
  // Set before sending, so one crossing is reported at most once even if a service is missing. At
  // threshold 0.05, a total going from 0.04 to 0.06 sends; the next impression returns at the
  // first test.
  dynamicAdRevenueReached_ = true;
  if (dynamicAdRevenueFacebook_) {
    if (auto facebook = Core::GetService<Facebook::IFacebookService>()) {
      facebook->LogEvent("ad_revenue_dynamic_fb");
      thresholdEventsSent_.push_back("ad_revenue_dynamic_fb");
    }
  }
  if (dynamicAdRevenueMmp_) {
    if (auto attribution = Core::GetService<Attribution::IAttributionService>()) {
      attribution->SendEvent("ad_revenue_dynamic_mmp");
      thresholdEventsSent_.push_back("ad_revenue_dynamic_mmp");
    }
  }
}

namespace {

// The deny list wins over the allow list, and an empty allow list admits every source not denied.
// With only "organic" allowed, the default "unknown" is refused. The source is read afresh at each
// call, so a value stored by BasicAnalyticsTracking takes effect at once.
bool Allowed(const char* method, const std::set<std::string>& allow, const std::set<std::string>& deny) {
  const std::string source = ::Engine::PlayerPrefs::GetString(AdImpressionTracking::AdSourceKey, "unknown");
  bool allowed = true;
  if (deny.contains(source)) {
    allowed = false;
  } else if (!allow.empty()) {
    allowed = allow.contains(source);
  }
  Log::InfoFormat("{0} :: {1} :: source=>{2} :: isWhitelisted=>{3}", "AdImpressionTracking", method, source,
                  allowed ? "True" : "False");
  return allowed;
}

}  // namespace

bool AdImpressionTracking::IsMmpWhitelisted() const { return Allowed("IsMmpWhitelisted", mmpWhitelist_, mmpBlacklist_); }
bool AdImpressionTracking::IsFbWhitelisted() const {
  return Allowed("IsFbWhitelisted", facebookWhitelist_, facebookBlacklist_);
}

void AdImpressionTracking::SetConfiguration(const BusinessLogicConfigNode& configNode,
                                            const OrderedMap<std::string>* config) {
  // Without the import flag everything stays as it was, the lists included.
  if (!configNode.importFirebaseConfig) return;
  Refill(facebookWhitelist_, config, "FB_REVENUE_WHITELIST");
  Refill(facebookBlacklist_, config, "FB_REVENUE_BLACKLIST");
  Refill(mmpWhitelist_, config, "AF_REVENUE_WHITELIST");
  Refill(mmpBlacklist_, config, "AF_REVENUE_BLACKLIST");
  if (!config) return;
  // The switches only turn on here: a missing or "FALSE" value does not undo an earlier "TRUE".
  if (const std::string* v = config->Find("AD_REVENUE_DYNAMIC_FB"); v && IsTrueText(*v)) dynamicAdRevenueFacebook_ = true;
  if (const std::string* v = config->Find("AD_REVENUE_DYNAMIC_MMP"); v && IsTrueText(*v)) dynamicAdRevenueMmp_ = true;
  if (dynamicAdRevenueFacebook_ || dynamicAdRevenueMmp_) {
    if (const std::string* v = config->Find("AD_REVENUE_DYNAMIC_THRESHOLD")) {
      const auto parsed = ParseRevenueNumber(*v);
      if (!parsed) {
        Log::WarningFormat("{0} :: {1} :: AD_REVENUE_DYNAMIC_THRESHOLD '{2}' is no number; using 0.05.",
                           "AdImpressionTracking", "SetConfiguration", *v);
      }
      // Text that is no number falls back to 0.05, while an absent key keeps the current
      // threshold.
      dynamicAdRevenueThreshold_ = parsed.value_or(0.05);
    }
    // Judges the total anew against the threshold now in force. At a total of 0.08, raising the
    // threshold from 0.05 to 0.10 arms the event again; a threshold at or below the total marks it
    // reached without sending.
    dynamicAdRevenueReached_ = lifetimeRevenue_->Revenue() >= dynamicAdRevenueThreshold_;
  }
  if (const std::string* v = config->Find("AF_TRACKING_IMPRESSION"); v && IsTrueText(*v)) {
    mmpThresholdCalculator_.SetEventsEnabled(true);
  }
}

}  // namespace Velmarin::BusinessLogic
