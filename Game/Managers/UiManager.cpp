/*
 * Shows and hides the end screens and the HUD in answer to the game's events. Awake subscribes the
 * handlers and OnDestroy removes them, so no event reaches a destroyed manager. The two end
 * screens share endScreenShown_, which lets only the first one open until HideAllScreens clears
 * it.
 */
#include "Game/Managers/UiManager.h"

#include "Game/Game/ActionManager.h"
#include "Game/Managers/AudioManager.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void UiManager::Awake() {
  if (!mainCamera) mainCamera = Engine::Camera::Main();
  subscriptions_.Add(ActionManager::OnHideAllScreens, this, &UiManager::HideAllScreens);
  subscriptions_.Add(ActionManager::OnLevelFailed, this, &UiManager::ShowLoseScreen);
  subscriptions_.Add(ActionManager::OnLevelWinned, this, &UiManager::ShowWinScreen);
  subscriptions_.Add(ActionManager::OnCutsceneStarted, this, &UiManager::TurnOffHud);
  subscriptions_.Add(ActionManager::OnCutsceneEnded, this, &UiManager::TurnOnHud);
}

void UiManager::OnDestroy() {
  subscriptions_.RemoveAll();
  Tw::DOTween::Kill(GetTransform());
  // The growing animation runs on the lose screen's transform, not on this object's, so it has to
  // be stopped separately.
  if (loseScreen) Tw::DOTween::Kill(loseScreen->GetTransform());
}

void UiManager::HideAllScreens() {
  if (loseScreen) loseScreen->SetActive(false);
  if (winScreen) winScreen->SetActive(false);
  endScreenShown_ = false;
}

void UiManager::ShowLoseScreen(LevelBehaviour* level) {
  (void)level;
  Engine::GameObject* screen = loseScreen.Get();
  // A missing screen returns before the flag is set, so it does not block the other end screen.
  if (screen == nullptr || endScreenShown_) return;
  endScreenShown_ = true;
  Engine::Transform& t = screen->GetTransform();
  screen->SetActive(true);
  // An earlier tween still running on this transform would overwrite the starting scale set next.
  Tw::DOTween::Kill(t);
  t.SetLocalScale(Engine::Vector3::One() * 0.9f);
  Tw::DOScale(t, 1.0f, 0.25f).SetEase(Tw::Ease::OutBack);
}

void UiManager::ShowWinScreen(LevelBehaviour* level) {
  (void)level;
  Engine::GameObject* screen = winScreen.Get();
  if (screen == nullptr || endScreenShown_) return;
  endScreenShown_ = true;
  screen->SetActive(true);
  AudioManager::PlaySound("Win");
  if (ActionManager::onSpawnWinScreenHoles.HasHandlers()) ActionManager::onSpawnWinScreenHoles();
}

void UiManager::TurnOffHud() {
  if (uiCanvasGroup) uiCanvasGroup->SetAlpha(0.0f);
}

void UiManager::TurnOnHud() {
  if (uiCanvasGroup) uiCanvasGroup->SetAlpha(1.0f);
}
