#pragma once
// Screen-point tests for canvas elements. Points are screen pixels (origin at the lower
// left). The camera argument is the press camera of a pointer event; it is none for
// screen-space overlay canvases, the only kind the stand-in lays out, and is not used.

#include <optional>

#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/Vector2.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class RectTransformUtility {
 public:
  // Whether the point lies in the element's rectangle (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const Camera* camera = nullptr);
  // The point in the element's own space (where its rectangle is GetRect()), or none when
  // the element's plane cannot be reached (a zero scale).
  static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                   const Camera* camera = nullptr);
};

}  // namespace Engine::UI
