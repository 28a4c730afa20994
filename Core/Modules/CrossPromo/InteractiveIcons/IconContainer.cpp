/*
 * Collects icon slots once, listens to them while enabled, and switches a shared canvas group on
 * with the first shown slot and off with the last hidden one.
 */
#include "Core/Modules/CrossPromo/InteractiveIcons/IconContainer.h"

#include <algorithm>

namespace Velmarin::CrossPromo::InteractiveIconsUI {

void IconContainer::Awake() {
  icons_.clear();
  for (InteractiveIconsUiSingleDisplay* slot : GetComponentsInChildren<InteractiveIconsUiSingleDisplay>(false))
    icons_.emplace_back(*slot);
}

void IconContainer::OnEnable() {
  for (const auto& slot : icons_) {
    // A slot may have been destroyed since Awake filled the list.
    if (!slot) continue;
    slot->Shown().Add(this, &IconContainer::OnSlotShown);
    slot->Hidden().Add(this, &IconContainer::OnSlotHidden);
  }
}

void IconContainer::OnDisable() {
  for (const auto& slot : icons_) {
    if (!slot) continue;
    slot->Shown().Remove(this, &IconContainer::OnSlotShown);
    slot->Hidden().Remove(this, &IconContainer::OnSlotHidden);
  }
}

void IconContainer::OnSlotShown(InteractiveIconsUiSingleDisplay&) {
  if (!canvasGroup) return;
  canvasGroup->SetAlpha(1.0f);
  canvasGroup->SetInteractable(true);
}

void IconContainer::OnSlotHidden(InteractiveIconsUiSingleDisplay&) {
  if (!canvasGroup) return;
  // Counts on a slot already reporting itself invisible when it raises Hidden; otherwise the group
  // would stay on after the last one.
  const bool anyVisible = std::any_of(icons_.begin(), icons_.end(), [](const auto& slot) { return slot && slot->IsVisible(); });
  if (anyVisible) return;
  canvasGroup->SetAlpha(0.0f);
  canvasGroup->SetInteractable(false);
}

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
