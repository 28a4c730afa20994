#pragma once
// Lifetime revenue totals and the threshold ladders walked against them.
//
//   LifetimeRevenue total("QV_LIFETIME_REVENUE");          // loads the stored total
//   ThresholdCalculator ladder(total, node->firebaseAdRevenueThresholds);
//   total.Increase(0.25);
//   ladder.CalculateThreshold([](float t) { Send(t); });   // 0.1 and 0.2, once each
//
// - A total is stored in the settings store as invariant-culture text (decimal point, no
//   grouping) and read back with `ParseRevenueNumber`; unreadable text counts as 0.
// - A ladder's index is the highest threshold already passed; that entry is never reported,
//   which is why ladders begin with 0. Thresholds are floats widened to double before the
//   comparison (a total of exactly 0.1 has not passed the threshold 0.1f).
// - A ladder whose events are disabled still advances, so what it passes is never reported.
// - The calculator walks the ladder in ascending order: an unordered list is sorted when it is
//   given (with a warning), so one misplaced entry cannot silently end the reports.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::BusinessLogic {

// Reads a revenue number: optional white space around it, a sign, digits with a decimal
// point, an exponent. A ',' is never read as a grouping separator: "0,5" is no number (it
// would otherwise read as 5), nor is any other text. Empty when the text is no number.
std::optional<double> ParseRevenueNumber(std::string_view text);

// One ladder as configured: dollar amounts of lifetime revenue, 0 first.
class ThresholdCalculatorConfiguration : public System::Object {
 public:
  ThresholdCalculatorConfiguration() = default;
  ThresholdCalculatorConfiguration(std::vector<float> thresholdList, bool enabled)
      : thresholds(std::move(thresholdList)), eventsEnabled(enabled) {}

  std::vector<float> thresholds;
  bool eventsEnabled = true;

  static void VisitFields(System::FieldList<ThresholdCalculatorConfiguration>& f) {
    f.Public("thresholds", &ThresholdCalculatorConfiguration::thresholds);
    f.Public("eventsEnabled", &ThresholdCalculatorConfiguration::eventsEnabled);
  }
};

// One running total in the settings store.
class LifetimeRevenue {
 public:
  explicit LifetimeRevenue(std::string playerPrefsKey);

  double Revenue() const { return lifetimeRevenue_; }
  // Adds and saves at once.
  void Increase(double revenue);

 private:
  double lifetimeRevenue_ = 0.0;
  std::string prefsKey_;
};

class ThresholdCalculator {
 public:
  // `configuration` is used directly (the node's object): switching `EventsEnabled` changes it.
  ThresholdCalculator(std::shared_ptr<LifetimeRevenue> lifetimeRevenue,
                      std::shared_ptr<ThresholdCalculatorConfiguration> configuration);

  // Reports every newly passed threshold, in ascending order (when events are enabled).
  void CalculateThreshold(const std::function<void(float)>& callback);
  // Replaces the ladder and recomputes the start index from the stored total.
  void UpdateConfiguration(std::shared_ptr<ThresholdCalculatorConfiguration> configuration);

  float ActualThreshold() const;
  bool EventsEnabled() const { return configuration_ && configuration_->eventsEnabled; }
  void SetEventsEnabled(bool value) {
    if (configuration_) configuration_->eventsEnabled = value;
  }
  const ThresholdCalculatorConfiguration& Configuration() const { return *configuration_; }

 private:
  void SortIfUnordered();
  void CalculateActualThreshold();

  std::shared_ptr<ThresholdCalculatorConfiguration> configuration_;
  std::shared_ptr<LifetimeRevenue> lifetimeRevenue_;
  std::int32_t actualThresholdIndex_ = 0;
};

// Event name parts.
// "ad_revenue_over_" + this: the float's shortest text with '.' replaced by '_' (0.1 -> "0_1").
std::string GeneralThresholdName(float threshold);
// "ad_revenue_" + this + "_usd": "0.00" split at '.' (0.1 -> "0_10", 10 -> "10_00").
std::string TwoDigitThresholdName(float threshold);
// "iap_revenue_over_" + this: "0.000" split at '.', the fraction dropped when "000"
// (5 -> "5", 4.99 -> "4_990", 0.5 -> "0_500").
std::string ThreeDigitThresholdName(float threshold);

}  // namespace Velmarin::BusinessLogic
