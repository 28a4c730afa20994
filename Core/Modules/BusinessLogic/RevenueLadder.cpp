/*
 * Keeps lifetime revenue in the settings store and finds which thresholds a new total has passed.
 * A calculator holds a shared total and remembers the index of the last threshold passed; callers
 * increase the total first and then call `CalculateThreshold`. The index is not stored: it is
 * recomputed from the saved total at construction and with every new configuration, which keeps
 * thresholds from being reported again after a restart. The name helpers turn a threshold into an
 * event name part.
 */
#include "Core/Modules/BusinessLogic/RevenueLadder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::BusinessLogic {

std::optional<double> ParseRevenueNumber(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // `from_chars` accepts neither leading white space nor a plus sign, so both are removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be consumed, so "5 USD" is refused instead of read as 5. `from_chars` also
  // accepts "inf" and "nan", which would spoil a running total for good.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A missing or unreadable entry leaves the total at 0.
LifetimeRevenue::LifetimeRevenue(std::string playerPrefsKey) : prefsKey_(std::move(playerPrefsKey)) {
  if (!::Engine::PlayerPrefs::HasKey(prefsKey_)) return;
  if (const auto stored = ParseRevenueNumber(::Engine::PlayerPrefs::GetString(prefsKey_))) lifetimeRevenue_ = *stored;
}

// "R" writes text that reads back as the same double, so saving and loading do not make the total
// drift.
void LifetimeRevenue::Increase(double revenue) {
  lifetimeRevenue_ += revenue;
  ::Engine::PlayerPrefs::SetString(prefsKey_, System::Boxed(lifetimeRevenue_).ToString("R"));
}

// `lifetimeRevenue` must not be null, as the start index is read from it at once; a null
// configuration becomes an empty ladder.
ThresholdCalculator::ThresholdCalculator(std::shared_ptr<LifetimeRevenue> lifetimeRevenue,
                                         std::shared_ptr<ThresholdCalculatorConfiguration> configuration)
    : configuration_(std::move(configuration)), lifetimeRevenue_(std::move(lifetimeRevenue)) {
  if (!configuration_) configuration_ = std::make_shared<ThresholdCalculatorConfiguration>();
  SortIfUnordered();
  CalculateActualThreshold();
}

void ThresholdCalculator::UpdateConfiguration(std::shared_ptr<ThresholdCalculatorConfiguration> configuration) {
  configuration_ = configuration ? std::move(configuration) : std::make_shared<ThresholdCalculatorConfiguration>();
  SortIfUnordered();
  CalculateActualThreshold();
}

// Sorts inside the shared configuration object, so whoever else holds it sees the new order. Both
// walks stop at the first threshold above the total and rely on this.
void ThresholdCalculator::SortIfUnordered() {
  auto& list = configuration_->thresholds;
  if (std::is_sorted(list.begin(), list.end())) return;
  Log::WarningFormat("{0} :: {1} :: thresholds are not in ascending order; sorted to keep the reports going.",
                     "ThresholdCalculator", "UpdateConfiguration");
  std::stable_sort(list.begin(), list.end());
}

// Moves the index without reporting: a total of 0.6 on {0, 0.3, 0.5, 1} gives index 2. A ladder
// starting with 0 sets the index for any total from 0 up.
void ThresholdCalculator::CalculateActualThreshold() {
  const auto& list = configuration_->thresholds;
  const double total = lifetimeRevenue_->Revenue();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (total >= static_cast<double>(list[i])) {
      actualThresholdIndex_ = static_cast<std::int32_t>(i);
    } else {
      break;
    }
  }
}

// Starts one past the index. On {0, 0.3, 0.5, 1} at index 0, a total of 0.6 reports 0.3 and 0.5,
// then stops at 1.
void ThresholdCalculator::CalculateThreshold(const std::function<void(float)>& callback) {
  const auto& list = configuration_->thresholds;
  const double total = lifetimeRevenue_->Revenue();
  for (auto i = static_cast<std::size_t>(actualThresholdIndex_) + 1; i < list.size(); ++i) {
    if (total < static_cast<double>(list[i])) break;
    // Moved before the callback and whether or not events are on, so a threshold is passed once
    // only.
    actualThresholdIndex_ = static_cast<std::int32_t>(i);
    if (configuration_->eventsEnabled && callback) callback(list[i]);
  }
}

// An empty ladder has no entry at the index and gives 0.
float ThresholdCalculator::ActualThreshold() const {
  const auto& list = configuration_->thresholds;
  const auto i = static_cast<std::size_t>(actualThresholdIndex_);
  return i < list.size() ? list[i] : 0.0f;
}

std::string GeneralThresholdName(float threshold) {
  std::string text = System::Boxed(threshold).ToString();
  std::replace(text.begin(), text.end(), '.', '_');
  return text;
}

// Both decimals stay, also for whole amounts: 1 gives "1_00".
std::string TwoDigitThresholdName(float threshold) {
  std::string text = System::Boxed(threshold).ToString("0.00");
  std::replace(text.begin(), text.end(), '.', '_');
  return text;
}

// 2.5 is written as "2.500", split into "2" and "500", and joined as "2_500".
std::string ThreeDigitThresholdName(float threshold) {
  const std::string text = System::Boxed(threshold).ToString("0.000");
  const auto dot = text.find('.');
  if (dot == std::string::npos) return text;
  const std::string whole = text.substr(0, dot);
  const std::string fraction = text.substr(dot + 1);
  return fraction == "000" ? whole : whole + "_" + fraction;
}

}  // namespace Velmarin::BusinessLogic
