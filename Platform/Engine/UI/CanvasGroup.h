#pragma once
// Settings for an element and everything below it: an alpha that multiplies the drawn
// alpha, whether its controls take input (`interactable`) and whether its graphics can be
// hit by the pointer (`blocksRaycasts`). Groups combine up the hierarchy until one that
// ignores its parents' groups. A switched-off group counts for nothing.

#include "Platform/Engine/Behaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {

class CanvasGroup final : public Behaviour {
 public:
  float Alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // What the groups on the object and above it allow.
  static bool AllowsRaycasts(const GameObject& obj);
  static bool AllowsInteraction(const GameObject& obj);
  // The product of the groups' alphas.
  static float CombinedAlpha(const GameObject& obj);

  static void VisitFields(System::FieldList<CanvasGroup>& f) {
    f.NonPublic("alpha", &CanvasGroup::alpha_).FormerlyNamed("m_Alpha");
    f.NonPublic("interactable", &CanvasGroup::interactable_).FormerlyNamed("m_Interactable");
    f.NonPublic("blocksRaycasts", &CanvasGroup::blocksRaycasts_).FormerlyNamed("m_BlocksRaycasts");
    f.NonPublic("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_).FormerlyNamed("m_IgnoreParentGroups");
  }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
