#pragma once
// The level's player character: the bullet stock, the damage range and ricochet budget
// handed to every bullet, the character's health, its animation triggers, and its life as
// small state objects (Gameplay from the first frame, Dead after the first lethal damage).
//
// Listens, from its creation to its destruction: OnShootButtonPressed (Shoot), OnAiming
// (Aiming), OnAmmoPickup, OnMovingStarted, OnLevelSettingsUpdated, OnEnemyHitted (a melee
// hit) and OnAllEnemiesAreDead (nothing). Raises OnShoot, OnLowAmmo, OnPlayerDamaged,
// OnPlayerInitiated and, through its dead state, OnPlayerDead. Its destruction kills every
// running tween of the game.
//
// Shooting does not depend on the character's state (a dead character still fires).

#include <cstdint>
#include <memory>

#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/Character/IPlayerState.h"
#include "Game/Game/Level/Character/PlayerState.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

class RagdollController;
class RicochetLineController;
struct LevelSettings;

class PlayerController : public Engine::ScriptBehaviour {
 public:
  // --- Content values (serialized; the level's settings replace the stock, the budget
  // and the damage on every level start) -------------------------------------------------
  // Triggers "Shoot", "Moving", "Hit".
  Engine::Ref<Engine::Animator> animator;
  // The visible model; its forward is the firing direction.
  Engine::Ref<Engine::GameObject> model;
  // Bullets left.
  std::int32_t bulletCount = 5;
  // The bullet to spawn (carries a BulletController).
  Engine::Ref<Engine::GameObject> bulletTemplate;
  Engine::Ref<Engine::Transform> shootPoint;
  Engine::Ref<Engine::ParticleSystem> muzzleFlash;
  // Damage range given to each bullet (min in x, max in y).
  Engine::Vector2 bulletDamage{100.0f, 125.0f};
  // Speed given to each bullet.
  float bulletImpulse = 10.0f;
  // Ricochet budget given to each bullet.
  std::int32_t maxRicochets = 10;
  Engine::Ref<RicochetLineController> ricochetLineController;
  Engine::Ref<RagdollController> ragdollController;
  // The preview's two lines, switched off on entering gameplay.
  Engine::Ref<Engine::LineRenderer> lineRenderer;
  Engine::Ref<Engine::LineRenderer> lineRendererShadow;
  std::int32_t health = 10;
  // The blob shadow, faded on death.
  Engine::Ref<Engine::SpriteRenderer> shadowSprite;

  // --- Run-time state -----------------------------------------------------------------
  PlayerState playerState = PlayerState::Moving;
  std::shared_ptr<IPlayerState> currentState;

  // OnShootButtonPressed: fires one bullet when there is one (and the character lives).
  void Shoot();
  void CreateBullet();
  // Bullets and melee hits: loses the damage truncated toward zero; dies at 0 or below.
  void TakeDamage(float damage, Engine::Vector3 direction);
  void Die(Engine::Vector3 direction);
  void ChangeState(std::shared_ptr<IPlayerState> state);
  void ResetAnimationTriggers();
  // OnAiming: shows or hides the trajectory preview (only in Gameplay).
  void Aiming(bool value);
  // OnAmmoPickup: 3 bullets more.
  void OnAmmoPickup();
  void OnMovingStarted();
  void OnLevelSettingsUpdated(const LevelSettings& settings);

  bool IsDead() const { return playerState == PlayerState::Dead; }

  static void VisitFields(System::FieldList<PlayerController>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // OnEnemyHitted: a melee hit by the enemy standing at `enemyPosition`.
  void OnEnemyHitted(float damage, Engine::Vector3 enemyPosition);
  void OnAllEnemiesAreDead() {}

  EventSubscriptions subscriptions_;
};
