/*
 * Keeps the pointer and selection flags that events set, and derives the control's visible state
 * from them when asked. The handlers record events even while input is blocked; IsInteractable is
 * applied when the state is read.
 */
#include "Platform/Engine/UI/Selectable.h"

#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/EventSystem.h"

namespace Engine::UI {

// The three event flags are left out, so a copy starts unpressed, with no pointer over it and
// unselected.
Selectable::Selectable(const Selectable& other)
    : ScriptBehaviour(other), interactable_(other.interactable_), targetGraphic_(other.targetGraphic_) {}

Selectable& Selectable::operator=(const Selectable& other) {
  ScriptBehaviour::operator=(other);
  interactable_ = other.interactable_;
  targetGraphic_ = other.targetGraphic_;
  return *this;
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject()); }

SelectionState Selectable::CurrentSelectionState() const {
  // The order is the priority: a selected control under the pointer reports Selected, and a
  // blocked one Disabled even while held.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
  }
  // Set even when blocked, so a control that becomes interactable during the press reports
  // Pressed.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

// Clears the flags so that a press or hover from before does not show after enabling again.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  selected_ = false;
}

}  // namespace Engine::UI
