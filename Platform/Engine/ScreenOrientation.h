#pragma once
// The screen's orientation (AutoRotation lets the device's turning decide); `Unknown` until
// the device reports one. `Screen::Orientation` holds the current one.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Engine {

enum class ScreenOrientation : std::int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

}  // namespace Engine

template <>
struct System::EnumNames<Engine::ScreenOrientation> {
  using E = Engine::ScreenOrientation;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Unknown, "Unknown"},           {E::Portrait, "Portrait"},
      {E::PortraitUpsideDown, "PortraitUpsideDown"}, {E::LandscapeLeft, "LandscapeLeft"},
      {E::LandscapeRight, "LandscapeRight"},         {E::AutoRotation, "AutoRotation"}};
};
