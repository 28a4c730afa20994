/*
 * Turns pointer and submit input into animator states, sounds and events on ActionManager.
 * OnPointerDown only gives feedback, while an inside release and a submit both end in
 * HandleObjectActivation, which chooses the event by buttonType. The isPressed flag, shared
 * through FirstPress and cleared on enable, keeps most actions from repeating.
 */
#include "Game/UiKit/Multitool/MultitoolButton.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Managers/AudioManager.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/UI/RectTransformUtility.h"

namespace Multitool {

void MultitoolButton::OnEnable() { isPressed = false; }

void MultitoolButton::Start() {
  animator = GetComponent<Engine::Animator>();
  rectTransform = GetComponent<Engine::UI::RectTransform>();
}

void MultitoolButton::PlayState(const char* state) {
  // Without an animator no state plays, but sounds and actions still run.
  if (Engine::Animator* a = animator.Get()) a->Play(state, 0, 0.0f);
}

void MultitoolButton::OnPointerDown(Engine::UI::PointerEventData&) {
  PlayState("Pressed");
  if (playSound) AudioManager::PlaySound(triggerSound ? "Trigger" : "ButtonDown");
}

void MultitoolButton::OnPointerUp(Engine::UI::PointerEventData& eventData) {
  const Engine::UI::RectTransform* rect = rectTransform.Get();
  // A missing rectangle counts as outside, so the release cancels and no action runs.
  const bool inside =
      rect && Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.position, eventData.pressEventCamera);
  if (inside) {
    PlayState("Accepted");
    HandleObjectActivation();
  } else {
    PlayState("Canceled");
  }
  if (playSound && !triggerSound) AudioManager::PlaySound("ButtonUp");
}

void MultitoolButton::OnSubmit(Engine::UI::BaseEventData&) {
  PlayState("Accepted");
  HandleObjectActivation();
}

bool MultitoolButton::FirstPress() {
  if (isPressed) return false;
  // Set before the caller raises its event, so a second activation during that event already gets
  // false.
  isPressed = true;
  return true;
}

void MultitoolButton::HandleObjectActivation() {
  switch (buttonType) {
    case ButtonTypes::None:
      return;
    case ButtonTypes::NextLevel:
      if (FirstPress()) ActionManager::OnNextLevelPressed.Invoke();
      return;
    case ButtonTypes::RestartLevel:
      if (FirstPress()) ActionManager::OnRestartLevelPressed.Invoke();
      return;
    case ButtonTypes::Shoot:
      if (FirstPress()) {
        ActionManager::OnShootButtonPressed.Invoke();
        // Inside the once-only check, so a repeated press neither shoots nor closes again.
        if (Engine::Animator* a = animator.Get()) a->SetTrigger("Close");
      }
      return;
    case ButtonTypes::ToCity:
      if (FirstPress()) ActionManager::OnToCityPressed.Invoke();
      return;
    case ButtonTypes::ToWinScreen:
      if (FirstPress()) ActionManager::OnToWinScreenPressed.Invoke();
      return;
    case ButtonTypes::CloseGameEnd:
      // Raised on every activation; isPressed is neither read nor set.
      ActionManager::OnCloseGameEndPressed.Invoke();
      return;
    case ButtonTypes::RewardedAmmo:
      if (FirstPress()) ActionManager::OnRewardedAmmoPressed.Invoke();
      return;
    case ButtonTypes::RestartWhenWin:
      if (FirstPress()) {
        // Reported before the restart event, so the level number is read before a listener of that
        // event can change it.
        GameAnalyticsEvents::WinAndRestart(GameInstance::LevelNumber());
        ActionManager::OnRestartLevelPressed.Invoke();
      }
      return;
  }
}

}  // namespace Multitool
