#pragma once
// The status of a progression event of the plugin facade's game analytics.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

enum class GameAnalyticsProgressionStatus : std::int32_t {
  Start = 1,
  Complete = 2,
  Fail = 3,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::GameAnalyticsProgressionStatus> {
  using E = Velmarin::Plugins::GameAnalyticsProgressionStatus;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Start, "Start"}, {E::Complete, "Complete"}, {E::Fail, "Fail"}};
};
