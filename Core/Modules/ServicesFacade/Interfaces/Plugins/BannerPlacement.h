/*
 * Numbers six screen positions and gives each a name through System::EnumNames.
 */
#pragma once
// Where the plugin facade shows a banner.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

// The value is row * 3 + column, with bottom as row 0 and left as column 0: TopCenter is 1 * 3 + 1
// = 4.
enum class BannerPlacement : std::int32_t {
  BottomLeft = 0,
  BottomCenter = 1,
  BottomRight = 2,
  TopLeft = 3,
  TopCenter = 4,
  TopRight = 5,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::BannerPlacement> {
  using E = Velmarin::Plugins::BannerPlacement;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::BottomLeft, "BottomLeft"}, {E::BottomCenter, "BottomCenter"}, {E::BottomRight, "BottomRight"},
      {E::TopLeft, "TopLeft"},       {E::TopCenter, "TopCenter"},       {E::TopRight, "TopRight"}};
};
