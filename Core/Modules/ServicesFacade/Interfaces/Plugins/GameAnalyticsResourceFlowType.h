#pragma once
// The direction of a resource event of the plugin facade's game analytics.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

enum class GameAnalyticsResourceFlowType : std::int32_t {
  Source = 1,
  Sink = 2,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::GameAnalyticsResourceFlowType> {
  using E = Velmarin::Plugins::GameAnalyticsResourceFlowType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Source, "Source"}, {E::Sink, "Sink"}};
};
