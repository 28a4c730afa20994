#pragma once
// The status of a progression event, with the SDK's own numbers.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace GameAnalyticsSDK {

enum class GAProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

}  // namespace GameAnalyticsSDK

template <>
struct System::EnumNames<GameAnalyticsSDK::GAProgressionStatus> {
  using E = GameAnalyticsSDK::GAProgressionStatus;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Undefined, "Undefined"}, {E::Start, "Start"}, {E::Complete, "Complete"}, {E::Fail, "Fail"}};
};
