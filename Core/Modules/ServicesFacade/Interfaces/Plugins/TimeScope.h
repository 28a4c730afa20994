#pragma once
// The time span of a leaderboard of the plugin facade.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

enum class TimeScope : std::int32_t {
  All = 0,
  Today = 1,
  Week = 2,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::TimeScope> {
  using E = Velmarin::Plugins::TimeScope;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::All, "All"}, {E::Today, "Today"}, {E::Week, "Week"}};
};
