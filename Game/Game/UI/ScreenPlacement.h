#pragma once
// Where a point of the level appears on the HUD: the main camera's screen point of it. HUD
// elements live on screen-space overlay canvases, whose world positions are screen pixels,
// so the result can be given to an element's transform as its position. Without a main
// camera there is no such point (none); callers then leave the element where it is.

#include <optional>

#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Vector3.h"

namespace HudPlacement {

// The screen point (x, y) of `worldPosition`, z set to 0 (the canvas plane).
inline std::optional<Engine::Vector3> ScreenPointOf(Engine::Vector3 worldPosition) {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (camera == nullptr) return std::nullopt;
  const Engine::Vector3 point = camera->WorldToScreenPoint(worldPosition);
  return Engine::Vector3{point.x, point.y, 0.0f};
}

}  // namespace HudPlacement
