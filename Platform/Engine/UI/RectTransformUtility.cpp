/*
 * Tests screen points against elements by using the pixel position directly as a world position,
 * then comparing in the element's own space.
 */
#include "Platform/Engine/UI/RectTransformUtility.h"

#include "Platform/Engine/Transform.h"

namespace Engine::UI {

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint, const Camera*) {
  const Transform& t = rect.GetTransform();
  const Vector3 s = t.LossyScale();
  // WorldToLocal would answer 0 on a flattened axis, which could pass for a hit.
  if (s.x == 0.0f || s.y == 0.0f) return std::nullopt;
  // Taking the element's own z puts the point level with its pivot.
  const Vector3 local = WorldToLocal(t, {screenPoint.x, screenPoint.y, t.Position().z});
  return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  return local && rect.GetRect().Contains(*local);
}

}  // namespace Engine::UI
