#pragma once
// An enemy character of a level: it idles with occasional gestures, may roam around its
// spot, is alarmed by nearby shots and by damage (an alarm mark, a short walk towards the
// player, then a question mark), attacks the player in melee when close enough (the attack
// clip's events reach it through EnemyAnimatorListener), shows a health bar and a hit
// reaction when damaged, and dies as a ragdoll whose mesh dissolves 2 s later.
//
// Listens, from its creation to its destruction: OnLevelSettingsUpdated (health scaled by
// the level), OnPlayerInitiated (the character to walk to and attack),
// OnEnemyAttackAnimationEnd (EndAttack), OnEnemyDie (DisableAgent). Raises OnDamageDealt and
// OnEnemyDie.

#include <cstdint>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/Enemy/EnemyState.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
class SpriteRenderer;
namespace UI {
class Image;
}
}  // namespace Engine

class PlayerController;
struct LevelSettings;

class Enemy : public Engine::ScriptBehaviour {
 public:
  // --- Content values (serialized) --------------------------------------------------
  // Range of the walk-to-player duration, seconds (min in x, max in y).
  Engine::Vector2 moveDuration{1.0f, 2.0f};
  bool roaming = false;
  float roamingRadius = 3.0f;
  // Range of the pause between roams, seconds.
  Engine::Vector2 roamingDelay{1.0f, 5.0f};
  // The agent's velocity that maps to the animator's "Speed" 1.
  float speed = 1.0f;
  // Melee reach.
  float attackDistance = 1.5f;
  Engine::Ref<Engine::GameObject> alarmMark;
  Engine::Ref<Engine::UI::Image> alarmImageFill;
  Engine::Ref<Engine::GameObject> questionMark;
  // Melee damage.
  float damage = 10.0f;
  Engine::Ref<Engine::GameObject> model;
  Engine::Ref<Engine::CapsuleCollider> enemyCollider;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::SkinnedMeshRenderer> meshRenderer;
  float ragdollImpulse = 60.0f;
  Engine::Ref<Engine::SpriteRenderer> shadowRenderer;
  Engine::Ref<Engine::GameObject> healthBarObject;
  Engine::Ref<Engine::UI::Image> healthBar;
  float maxHealth = 100.0f;
  Engine::Ref<Engine::ParticleSystem> deathParticle;
  EnemyState state = EnemyState::active;

  // --- Run-time state -----------------------------------------------------------------
  float currentMoveDuration = 0.0f;
  bool isIdling = true;
  bool isAttacking = false;
  bool canMove = true;
  float currentHealth = 0.0f;
  Engine::Vector3 spawnPosition;
  Engine::Ref<Engine::NavMeshAgent> agent;
  Engine::Ref<Engine::GameObject> playerObject;
  std::vector<Engine::Ref<Engine::Rigidbody>> ragdollRigidbodies;
  Engine::Coroutine gestureRoutine;
  Engine::Coroutine stopRoutine;
  Engine::Coroutine alarmRoutine;
  Engine::Coroutine roamRoutine;
  Engine::Tweening::Sequence fillSequence;
  Engine::Tweening::Tween scaleTween;
  Engine::Tweening::Sequence questionMarkSequence;
  Engine::Tweening::Sequence damageSequence;

  // Bullets, explosions and lightning. A zero direction plays no death particle and
  // gives no ragdoll push.
  void TakeDamage(float damageTaken, Engine::Vector3 direction);
  // Bullet alarms and the enemy's own alarm: a short walk towards the character (only
  // when it can move and is active).
  void MoveToPlayer();
  void Die(Engine::Vector3 direction);
  void Attack();
  // OnEnemyAttackAnimationEnd: the attack of `enemy` ended (only this enemy's counts).
  void EndAttack(Enemy* enemy);
  // OnEnemyDie: every enemy hears every death; only its own disables the agent.
  void DisableAgent(Enemy* enemy);
  void OnLevelSettingsUpdated(const LevelSettings& settings);
  float GetDamage() const { return damage; }

  void PlayAlarmAnimation();
  void StopAlarmAnimation();
  void ShowQuestionMark();
  void HideQuestionMark();
  void StartGesture();
  void StopGesture();

  bool IsDead() const { return state == EnemyState::dead; }

  static void VisitFields(System::FieldList<Enemy>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnPlayerInitiated(PlayerController* player);
  void StartRoaming();
  void Flash(float duration);
  Engine::Routine GestureRoutine();
  Engine::Routine RoamRoutine();
  Engine::Routine StopRoutine();
  Engine::Routine AlarmRoutine();
  Engine::Routine DissolveRoutine();

  EventSubscriptions subscriptions_;
  Engine::Tweening::Tween healthBarTween_;
  Engine::Tweening::Tween flashTween_;
};
