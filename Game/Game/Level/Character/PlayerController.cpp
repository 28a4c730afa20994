/*
 * Spends the bullet stock on shots, turns hits into lost health and swaps the state object that
 * stands for the character's life. Level settings arrive by event and overwrite the stock,
 * ricochet budget and damage range, and each shot copies the current values into a newly spawned
 * bullet. A melee hit runs from OnEnemyHitted through TakeDamage to Die, which changes the state
 * before starting the ragdoll. The states write playerState on entry, and that field gates aiming
 * and damage, so both are ignored until Start has entered gameplay.
 */
#include "Game/Game/Level/Character/PlayerController.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/DeadPlayerState.h"
#include "Game/Game/Level/Character/GameplayPlayerState.h"
#include "Game/Game/Level/Character/RagdollController.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Runtime/Format.h"

namespace {

// The damage as whole health points, truncated toward zero; out-of-range values saturate
// and a value that is not a number takes nothing.
std::int64_t HealthPoints(float damage) {
  if (std::isnan(damage)) return 0;
  const double truncated = std::trunc(static_cast<double>(damage));
  // The largest 32-bit integer is exact in a double but not in a float, so the comparison is made
  // after widening. Infinities are caught by the two tests as well, which keeps the final cast in
  // range.
  constexpr double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  if (truncated >= limit) return std::numeric_limits<std::int32_t>::max();
  if (truncated <= -limit) return -std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(truncated);
}

}  // namespace

void PlayerController::VisitFields(System::FieldList<PlayerController>& f) {
  f.Public("animator", &PlayerController::animator);
  f.Public("model", &PlayerController::model);
  f.Public("bulletCount", &PlayerController::bulletCount);
  f.Public("bulletTemplate", &PlayerController::bulletTemplate);
  f.Public("shootPoint", &PlayerController::shootPoint);
  f.Public("muzzleFlash", &PlayerController::muzzleFlash);
  f.Public("bulletDamage", &PlayerController::bulletDamage);
  f.Public("bulletImpulse", &PlayerController::bulletImpulse);
  f.Public("maxRicochets", &PlayerController::maxRicochets);
  f.Public("ricochetLineController", &PlayerController::ricochetLineController);
  f.Public("ragdollController", &PlayerController::ragdollController);
  f.Public("lineRenderer", &PlayerController::lineRenderer);
  f.Public("lineRendererShadow", &PlayerController::lineRendererShadow);
  f.Public("health", &PlayerController::health);
  f.Public("shadowSprite", &PlayerController::shadowSprite);
}

void PlayerController::Awake() {
  subscriptions_.Add(ActionManager::OnShootButtonPressed, this, &PlayerController::Shoot);
  subscriptions_.Add(ActionManager::OnAiming, this, &PlayerController::Aiming);
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, &PlayerController::OnAmmoPickup);
  subscriptions_.Add(ActionManager::OnMovingStarted, this, &PlayerController::OnMovingStarted);
  subscriptions_.Add(ActionManager::OnLevelSettingsUpdated, this, &PlayerController::OnLevelSettingsUpdated);
  subscriptions_.Add(ActionManager::OnEnemyHitted, this, &PlayerController::OnEnemyHitted);
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &PlayerController::OnAllEnemiesAreDead);
}

void PlayerController::Start() { ChangeState(std::make_shared<GameplayPlayerState>()); }

void PlayerController::OnDestroy() {
  subscriptions_.RemoveAll();
  Engine::Tweening::DOTween::KillAll();
}

// The old state exits while it is still current, and the new one is already current when it
// enters. A null argument leaves the character with no state object. A state must not call
// ChangeState from its own EnterState, since the assignment could release the object that is still
// running.
void PlayerController::ChangeState(std::shared_ptr<IPlayerState> state) {
  if (currentState) currentState->ExitState(*this);
  currentState = std::move(state);
  if (currentState) currentState->EnterState(*this);
}

void PlayerController::OnLevelSettingsUpdated(const LevelSettings& settings) {
  bulletCount = settings.bulletCount;
  maxRicochets = settings.bulletsRicochetCount;
  bulletDamage = settings.bulletDamage;
  Engine::Debug::Log(System::Format("Player settings updatedDamage({0:F2}, {1:F2})BulletCount{2}RicochetCount{3}",
                                    bulletDamage.x, bulletDamage.y, bulletCount, maxRicochets));
  // Raised last, so that listeners read the new stock, budget and damage from the player they are
  // given.
  if (ActionManager::OnPlayerInitiated.HasHandlers()) ActionManager::OnPlayerInitiated(this);
}

void PlayerController::ResetAnimationTriggers() {
  Engine::Animator* a = animator.Get();
  if (!a || !a->IsActiveAndEnabled()) return;
  // A trigger stays set until a transition consumes it. Clearing all three before setting a new
  // one keeps an old request from playing late.
  a->ResetTrigger("Shoot");
  a->ResetTrigger("Moving");
  a->ResetTrigger("Hit");
}

void PlayerController::Aiming(bool value) {
  // This also drops a request to hide the preview when the character is not in gameplay.
  if (playerState != PlayerState::Gameplay) return;
  ResetAnimationTriggers();
  if (ricochetLineController) ricochetLineController->EnableLineRenderer(value);
}

void PlayerController::OnMovingStarted() { Aiming(false); }

void PlayerController::OnAmmoPickup() { bulletCount += 3; }

void PlayerController::Shoot() {
  // Shooting does not depend on the character's state: a dead character's shot flies too,
  // but it cannot win the lost level (a dead character does not walk to the exit).
  if (bulletCount <= 0) return;
  // Goes out before the stock is lowered, so a handler that reads bulletCount sees the count
  // including this shot.
  if (ActionManager::OnShoot.HasHandlers()) ActionManager::OnShoot();
  GameSound::Play("Shoot");
  // Called directly instead of through Aiming, whose state test would leave the preview alone for
  // a dead character.
  if (ricochetLineController) ricochetLineController->EnableLineRenderer(false);
  ResetAnimationTriggers();
  if (Engine::Animator* a = animator.Get()) a->SetTrigger("Shoot");
  if (Engine::ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
  CreateBullet();
  bulletCount -= 1;
  // The equality test raises the event only on the step from 2 to 1. The last shot, from 1 to 0,
  // raises nothing, and after a pickup the event can come again.
  if (bulletCount == 1 && ActionManager::OnLowAmmo.HasHandlers()) ActionManager::OnLowAmmo();
}

void PlayerController::CreateBullet() {
  Engine::GameObject* bulletObject = bulletTemplate.Get();
  if (!bulletObject) {
    Engine::Debug::LogError("The player has no bullet template to shoot.", Handle());
    return;
  }
  // Without a shoot point the bullet starts at the character's own position.
  const Engine::Vector3 position = shootPoint ? shootPoint->Position() : GetTransform().Position();
  Engine::GameObject& bullet = Engine::Object::Instantiate(*bulletObject, position, Engine::Quaternion::Identity());
  // The model's facing decides the flight, so when it is the model that AimController turns, the
  // shot follows the aim.
  bullet.GetTransform().SetForward(model ? model->GetTransform().Forward() : GetTransform().Forward());
  auto* controller = bullet.GetComponent<BulletController>();
  if (!controller) {
    Engine::Debug::LogError("The bullet template has no BulletController component.", bullet.Handle());
    return;
  }
  // These replace whatever the template carries, so changing them on the template has no effect on
  // a fired bullet.
  controller->speed = bulletImpulse;
  controller->damage = bulletDamage;
  controller->maxRicochets = maxRicochets;
}

void PlayerController::TakeDamage(float damage, Engine::Vector3 direction) {
  if (playerState != PlayerState::Gameplay) return;
  // Subtracting in 64 bits cannot overflow, and the result is then clamped to the 32-bit range.
  // With 10 health, a damage of 12.9 counts as 12 and leaves -2, which is lethal; a damage of 0.9
  // counts as 0 but still plays the hit and raises OnPlayerDamaged.
  const std::int64_t left = static_cast<std::int64_t>(health) - HealthPoints(damage);
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  health = static_cast<std::int32_t>(left < lowest ? lowest : (left > highest ? highest : left));
  if (Engine::Animator* a = animator.Get()) {
    ResetAnimationTriggers();
    a->SetTrigger("Hit");
  }
  if (ActionManager::OnPlayerDamaged.HasHandlers()) ActionManager::OnPlayerDamaged();
  Engine::Debug::Log("Player damaged");
  Engine::Debug::Log(System::Format("Health: {0}", health));
  // Tested after the damage event, so on a lethal hit listeners hear OnPlayerDamaged before
  // OnPlayerDead.
  if (health <= 0) Die(direction);
}

void PlayerController::Die(Engine::Vector3 direction) {
  if (playerState == PlayerState::Dead) return;
  // The state change raises OnPlayerDead, so its handlers run before the ragdoll, the shadow fade
  // and the sound start. It also sets playerState to Dead, which makes a repeated call return at
  // the test above.
  ChangeState(std::make_shared<DeadPlayerState>());
  if (ragdollController) ragdollController->TurnOn(true, direction);
  if (Engine::SpriteRenderer* shadow = shadowSprite.Get()) Engine::Tweening::DOFade(*shadow, 0.0f, 0.25f);
  GameSound::Play("Die");
}

void PlayerController::OnEnemyHitted(float damage, Engine::Vector3 enemyPosition) {
  // The hit pushes the character away from the enemy that struck it.
  const Engine::Vector3 away = GetTransform().Position() - enemyPosition;
  // Dropping y keeps the push horizontal. A character at (3, 1, 0) hit from (1, 0, 0) has away =
  // (2, 1, 0) and is pushed along (1, 0, 0).
  TakeDamage(damage, Engine::Vector3(away.x, 0.0f, away.z).Normalized());
}
