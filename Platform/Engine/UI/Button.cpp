/*
 * Turns a left click or a submit into a press: both handlers end in Press, which checks the
 * button's state, raises the code listeners and then runs each stored call by method name on its
 * target.
 */
#include "Platform/Engine/UI/Button.h"

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/UI/ClickMethods.h"

namespace Engine::UI {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
  // A listener may change the list or remove the button: run over a copy.
  const std::vector<PersistentCall> calls = onClickCalls_;
  // Copied after the code listeners ran, so their edits to the list count for this press.
  for (const PersistentCall& call : calls) {
    GameObject* target = call.target.Get();
    if (!target) {
      Debug::LogWarning("Button '" + GetGameObject().GetName() + "': the target of the click call '" + call.method +
                        "' is missing.");
      continue;
    }
    if (!ClickMethods::Invoke(*target, call.method)) {
      Debug::LogError("Button '" + GetGameObject().GetName() + "': no component of '" + target->GetName() +
                      "' has the click method '" + call.method + "'.");
    }
  }
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace Engine::UI
