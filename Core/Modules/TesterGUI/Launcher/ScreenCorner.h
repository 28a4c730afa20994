#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::TesterGUI::Launcher {

// A screen corner of the opening gesture; `None` is the middle of the screen.
enum class ScreenCorner : std::int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };

}  // namespace Velmarin::TesterGUI::Launcher

template <>
struct System::EnumNames<Velmarin::TesterGUI::Launcher::ScreenCorner> {
  using E = Velmarin::TesterGUI::Launcher::ScreenCorner;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::TopLeft, "TopLeft"}, {E::BottomLeft, "BottomLeft"}, {E::TopRight, "TopRight"}, {E::BottomRight, "BottomRight"}, {E::None, "None"}};
};
