/*
 * Orders vibration strengths from 0 to 4 and maps each to its text.
 */
#pragma once
// The strength of a vibration of the plugin facade.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

// Lowest is 0, so a value-initialized level is the weakest vibration; there is no value for none.
enum class VibrationLevel : std::int32_t {
  Lowest = 0,
  Low = 1,
  Medium = 2,
  High = 3,
  Highest = 4,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::VibrationLevel> {
  using E = Velmarin::Plugins::VibrationLevel;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Lowest, "Lowest"}, {E::Low, "Low"}, {E::Medium, "Medium"}, {E::High, "High"}, {E::Highest, "Highest"}};
};
