#pragma once
// The direction of a resource event: a resource gained (Source) or spent (Sink).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace GameAnalyticsSDK {

enum class GAResourceFlowType : std::int32_t { Undefined = 0, Source = 1, Sink = 2 };

}  // namespace GameAnalyticsSDK

template <>
struct System::EnumNames<GameAnalyticsSDK::GAResourceFlowType> {
  using E = GameAnalyticsSDK::GAResourceFlowType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Undefined, "Undefined"}, {E::Source, "Source"}, {E::Sink, "Sink"}};
};
