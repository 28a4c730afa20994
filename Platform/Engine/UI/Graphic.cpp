/*
 * Decides whether a screen point hits a graphic, testing its own flags before the canvas groups
 * and the rectangle, and gives it a RectTransform on Awake.
 */
#include "Platform/Engine/UI/Graphic.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/RectTransformUtility.h"

namespace Engine::UI {

void Graphic::Awake() { EnsureRectTransform(GetGameObject()); }

bool Graphic::IsHitAt(Vector2 screenPoint) const {
  if (!raycastTarget_ || !IsActiveAndEnabled()) return false;
  const RectTransform* rt = GetRectTransform();
  // Without a rectangle there is nothing to hit.
  if (!rt) return false;
  if (!CanvasGroup::AllowsRaycasts(GetGameObject())) return false;
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

}  // namespace Engine::UI
