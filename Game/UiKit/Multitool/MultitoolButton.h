#pragma once
// The kit's animated button: it plays "Pressed" when pressed, "Accepted" or "Canceled" when
// released inside or outside its rectangle, sounds the press and the release, and raises
// the game action of its `buttonType` on the game's event hub.
//
// - Pointer down: the animator state "Pressed" from its start; with `playSound`, the sound
//   "Trigger" (with `triggerSound`) or "ButtonDown".
// - Pointer up: released inside the rectangle (tested with the camera of the press):
//   "Accepted" and the action; outside: "Canceled". Then, with `playSound` and without
//   `triggerSound`, the sound "ButtonUp".
// - Submit (keyboard, controller): "Accepted" and the action.
// - Actions other than `CloseGameEnd` (and `None`, which does nothing) run once per
//   appearance: the first one sets `isPressed`, and enabling the button again clears it.
// - `RestartWhenWin` sends the design event "win_and_restart:Level_<n>" before raising the
//   restart; `Shoot` also triggers "Close" on the button's animator.
// The animator and the rectangle are found at the button's first frame.

#include "Game/UiKit/Multitool/ButtonTypes.h"
#include "Game/UiKit/Multitool/MultitoolUiElement.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/FieldList.h"

namespace Multitool {

class MultitoolButton : public MultitoolUiElement,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler,
                        public Engine::UI::ISubmitHandler {
 public:
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::UI::RectTransform> rectTransform;
  ButtonTypes buttonType = ButtonTypes::None;
  bool playSound = true;
  bool triggerSound = false;
  bool isPressed = false;

  void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
  void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
  void OnSubmit(Engine::UI::BaseEventData& eventData) override;
  void HandleObjectActivation();

  static void VisitFields(System::FieldList<MultitoolButton>& f) {
    f.Public("buttonType", &MultitoolButton::buttonType);
    f.Public("playSound", &MultitoolButton::playSound);
    f.Public("triggerSound", &MultitoolButton::triggerSound);
  }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  // "Once" actions: false when this appearance of the button already acted.
  bool FirstPress();
  void PlayState(const char* state);
};

}  // namespace Multitool
