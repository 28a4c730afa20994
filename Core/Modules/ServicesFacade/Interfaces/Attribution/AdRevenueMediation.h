/*
 * Pairs an enumeration that has fixed 32-bit values with the table that gives each value its text.
 */
#pragma once
// The mediation through which an ad revenue was earned, as the attribution SDK classifies it.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Attribution {

enum class AdRevenueMediation : std::int32_t {
  LevelPlay = 0,
  AppLovinMax = 1,
  Custom = 2,
  Direct = 3,
  Other = 4,
};

}  // namespace Velmarin::Attribution

// Stands outside the Velmarin namespace because a template of System can only be specialized from
// a namespace that encloses it. The rows are written by hand, so a new enumerator needs its own
// row, as value 1 has with "AppLovinMax".
template <>
struct System::EnumNames<Velmarin::Attribution::AdRevenueMediation> {
  using E = Velmarin::Attribution::AdRevenueMediation;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::LevelPlay, "LevelPlay"},
                                                              {E::AppLovinMax, "AppLovinMax"},
                                                              {E::Custom, "Custom"},
                                                              {E::Direct, "Direct"},
                                                              {E::Other, "Other"}};
};
