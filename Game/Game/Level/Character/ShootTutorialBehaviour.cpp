/*
 * Shows and hides the shooting hint in answer to game events. Two things carry its state:
 * isEnabled says whether the hint may still come back, and showAfterDelayRoutine is the pending
 * show. Releasing the finger restarts the delay, while bullets leaving and ammo pickups go through
 * CheckAmmo, which either ends the hint or schedules it again.
 */
#include "Game/Game/Level/Character/ShootTutorialBehaviour.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/YieldInstructions.h"

void ShootTutorialBehaviour::VisitFields(System::FieldList<ShootTutorialBehaviour>& f) {
  f.Public("tutorialCanvas", &ShootTutorialBehaviour::tutorialCanvas);
  f.Public("delay", &ShootTutorialBehaviour::delay);
}

void ShootTutorialBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnMovingStarted, this, &ShootTutorialBehaviour::DisableTutorial);
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &ShootTutorialBehaviour::DisableTutorial);
  subscriptions_.Add(ActionManager::OnFingerDown, this, &ShootTutorialBehaviour::OnAiming);
  subscriptions_.Add(ActionManager::OnBulletDestroy, this, &ShootTutorialBehaviour::OnBulletDestroy);
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, &ShootTutorialBehaviour::OnAmmoPickup);
}

void ShootTutorialBehaviour::OnDestroy() { subscriptions_.RemoveAll(); }

void ShootTutorialBehaviour::Start() {
  playerController = CurrentLevelInstance::player;
  Hide();
  StartDelayedShow();
}

Engine::Routine ShootTutorialBehaviour::ShowAfterDelay() {
  co_await Engine::WaitForSeconds{delay};
  Show();
}

void ShootTutorialBehaviour::StartDelayedShow() {
  // Restarts the wait, so at most one show is pending and the delay counts from the latest call.
  StopCoroutine(showAfterDelayRoutine);
  showAfterDelayRoutine = StartCoroutine(ShowAfterDelay());
}

void ShootTutorialBehaviour::Show() {
  isEnabled = true;
  if (tutorialCanvas) tutorialCanvas->SetActive(true);
}

void ShootTutorialBehaviour::Hide() {
  // Cancelling the pending show matters for switching off too: Show would set isEnabled back to
  // true.
  StopCoroutine(showAfterDelayRoutine);
  if (tutorialCanvas) tutorialCanvas->SetActive(false);
}

void ShootTutorialBehaviour::OnAiming(bool isAiming) {
  if (isAiming) {
    Hide();
  } else if (isEnabled) {
    StartDelayedShow();
  }
}

void ShootTutorialBehaviour::DisableTutorial() {
  isEnabled = false;
  Hide();
}

void ShootTutorialBehaviour::OnBulletDestroy(BulletController* bullet) { CheckAmmo(bullet); }

void ShootTutorialBehaviour::OnAmmoPickup() { CheckAmmo(nullptr); }

// Leaves the hint alone while another bullet is still flying, so running out of ammo counts only
// once the last shot is gone. A null leaving excludes no bullet.
void ShootTutorialBehaviour::CheckAmmo(const BulletController* leaving) {
  if (LevelBehaviour* level = CurrentLevelInstance::levelBehaviour.Get()) {
    for (const auto& flying : level->bulletsOnLevel) {
      // The bullet being destroyed is not in flight any more, listed or not.
      if (flying && flying.Get() != leaving) return;
    }
  }
  if (playerController && playerController->bulletCount <= 0) {
    isEnabled = false;
    Hide();
  }
  // Skipped while a show is pending, so frequent events do not keep pushing the hint back.
  if (isEnabled && !showAfterDelayRoutine.IsRunning()) showAfterDelayRoutine = StartCoroutine(ShowAfterDelay());
}
