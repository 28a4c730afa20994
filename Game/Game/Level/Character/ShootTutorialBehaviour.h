#pragma once
// The idle hint "drag to shoot": shown `delay` seconds (game time) after the level starts
// and again after each release of the finger, hidden as soon as a finger goes down. It is
// switched off for good once the walk to the exit starts, all enemies are dead, or the ammo
// runs out with no bullet in flight.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class BulletController;
class PlayerController;

class ShootTutorialBehaviour : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> tutorialCanvas;
  float delay = 2.0f;
  Engine::Coroutine showAfterDelayRoutine;
  Engine::Ref<PlayerController> playerController;
  bool isEnabled = true;

  void Show();
  void Hide();
  // OnFingerDown: a finger down hides the hint; lifted, the hint comes back after the delay.
  void OnAiming(bool isAiming);
  void DisableTutorial();
  // OnBulletDestroy and OnAmmoPickup.
  void OnBulletDestroy(BulletController* bullet);
  void OnAmmoPickup();

  static void VisitFields(System::FieldList<ShootTutorialBehaviour>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CheckAmmo(const BulletController* leaving);
  void StartDelayedShow();
  Engine::Routine ShowAfterDelay();

  EventSubscriptions subscriptions_;
};
