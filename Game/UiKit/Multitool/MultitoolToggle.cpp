/*
 * Flips a switch on pointer release and carries the new state to the animator, the linked windows
 * and the listeners, in that order. User input goes through OnPointerUp, whereas SetToggled is the
 * quiet way for code such as MultitoolToggleGroup. Both rely on isToggled being updated first,
 * because StateName reads it.
 */
#include "Game/UiKit/Multitool/MultitoolToggle.h"

#include "Game/UiKit/Multitool/MultitoolWindowController.h"
#include "Platform/Engine/UI/RectTransformUtility.h"

namespace Multitool {

void MultitoolToggle::Start() {
  animator = GetComponent<Engine::Animator>();
  rectTransform = GetComponent<Engine::UI::RectTransform>();
}

void MultitoolToggle::OnEnable() {
  // Fetched here as well as in Start because the idle trigger needs it within this call.
  animator = GetComponent<Engine::Animator>();
  Trigger(isToggled ? "OnIdle" : "OffIdle");
}

void MultitoolToggle::Trigger(const char* name) {
  if (Engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void MultitoolToggle::OnPointerDown(Engine::UI::PointerEventData&) { Trigger("Pressed"); }

void MultitoolToggle::OnPointerUp(Engine::UI::PointerEventData& eventData) {
  const Engine::UI::RectTransform* rect = rectTransform.Get();
  const bool inside =
      rect && Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.position, eventData.pressEventCamera);
  // A missing rectangle also lands here, so such a toggle never flips by pointer.
  if (!inside) {
    Trigger(StateName());
    HandleObjectActivation();
    return;
  }
  isToggled = !isToggled;
  Trigger(StateName());
  HandleObjectActivation();
  if (isToggled) {
    onToggleOn.Invoke(this);
  } else {
    onToggleOff.Invoke(this);
  }
}

void MultitoolToggle::HandleObjectActivation() {
  DisableObject(isToggled);
  EnableObject(isToggled);
}

void MultitoolToggle::DisableObject(bool on) {
  Engine::GameObject* target = objectToDisable.Get();
  if (!target) return;
  if (on) {
    // Closing its own object could deactivate the toggle in the middle of its own release.
    if (target != &GetGameObject()) MultitoolWindowController::CloseWindow(target);
  } else {
    MultitoolWindowController::OpenWindow(target);
  }
}

void MultitoolToggle::EnableObject(bool on) {
  Engine::GameObject* target = objectToEnable.Get();
  if (!target) return;
  if (on) {
    MultitoolWindowController::OpenWindow(target);
  } else {
    MultitoolWindowController::CloseWindow(target);
  }
}

void MultitoolToggle::SetToggled(bool value) {
  // An unchanged value sends no trigger, so a toggle that is already off does not replay "Off".
  if (value == isToggled) return;
  isToggled = value;
  Trigger(StateName());
}

}  // namespace Multitool
