/*
 * Answers what the groups on an object and its ancestors permit, and how opaque they make it. The
 * three queries share one upward walk, ForGroups, and differ in the callback, which returns false
 * to end it early.
 */
#include "Platform/Engine/UI/CanvasGroup.h"

#include <algorithm>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Engine::UI {

namespace {

// Calls `f` for every enabled group from the object upwards, until one ignores its parents.
template <class F>
void ForGroups(const GameObject& obj, F&& f) {
  for (const Transform* t = &obj.GetTransform(); t; t = t->GetParent()) {
    const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
    // Skipped before its ignore flag is read, so a disabled group cannot end the walk.
    if (!group || !group->IsEnabled()) continue;
    if (!f(*group)) return;
    if (group->IgnoreParentGroups()) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
  bool allowed = true;
  // The assignment's value is also the callback's result, so the first group that blocks ends the
  // walk.
  ForGroups(obj, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
  return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
  bool allowed = true;
  ForGroups(obj, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
  return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject& obj) {
  float alpha = 1.0f;
  ForGroups(obj, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

}  // namespace Engine::UI
