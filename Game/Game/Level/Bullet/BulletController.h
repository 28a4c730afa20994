#pragma once
// A shot in flight. The player character instantiates the bullet template, sets `speed`,
// `damage` and `maxRicochets`, and the bullet then flies by itself on a horizontal plane at
// the height it started at. It does not use the physics simulation: every frame it casts a
// forward ray of one step's length (and, when that finds nothing, a short vertical probe
// from above), and resolves what it met by the collider's tag:
//
//   "Player"            enemy bullets: damage the character, slow motion, die
//   "Wall"              hit effect, die            "LevelBounds"  die
//   "Enemy"             player bullets: damage an active enemy, spend one unit, go on
//                       (a hidden or dead enemy is passed, unharmed)
//   "Breakable"         damage the prop, spend one unit, reflect (or pierce), go on
//   "ReflectiveWall"    knock the wall back and flash it, reflect, spend one unit
//   "Weight"            push the weight, reflect, spend one unit
//   "Glass"             break the pane, go on, spend one unit
//   "Explosion"         set the explosive off (through its reflective side: reflect too)
//   "BulletMultiplier"  split into a fan of copies
//   "Pieces", others    go on
//
// Spending a unit of the ricochet budget kills the bullet when none is left. A dying bullet
// hides its mesh, fades its trail and is destroyed one second later; a bullet that leaves
// the main camera's view is destroyed at once.
//
// A shot is the bullet fired plus the copies bullet multipliers made of it. The first bullet
// of the shot (`rootBullet`) keeps the set of enemies the shot damaged; when it goes, the
// first of its living copies takes the role over with the set.
//
// Events: OnBulletCreated at the first frame, OnBulletDestroy when the object is destroyed,
// OnBulletCollision(ricochets left, object) on every counter update of a player bullet,
// OnCameraShake on hits and deaths. Heard: OnLevelStarted (destroy at once) and
// OnAllEnemiesAreDead (DestroyBullet).
//
// Guards against authored content that would hang a frame or a level:
// - the hits resolved within one frame through immediate re-checks are capped
//   (`MaxChainedHits`), and a bullet that is already dying resolves no further immediate hit;
// - a collider tagged "Explosion" or "BulletMultiplier" without that component is passed
//   like any other prop, so nothing holds a bullet in place for ever;
// - the forward ray looks slightly beyond the step, so a step never ends within the
//   engine's on-surface tolerance in front of a surface (from there the next ray would not
//   see it and the bullet would fly through).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

class Enemy;
class LevelBehaviour;

// Who fired the bullet. Only a template authored as `Enemy` makes an enemy bullet.
enum class BulletType : std::int32_t { Player = 0, Enemy = 1 };

template <>
struct System::EnumNames<BulletType> {
  static constexpr bool Flags = false;
  static constexpr std::pair<BulletType, std::string_view> Values[] = {{BulletType::Player, "Player"},
                                                                       {BulletType::Enemy, "Enemy"}};
};

class BulletController : public Engine::ScriptBehaviour {
 public:
  // Collision layers 0, 10 and 12.
  static constexpr std::int32_t DefaultLayerMask = 5121;
  // Hits one bullet resolves within one frame through immediate re-checks (one chain).
  static constexpr std::int32_t MaxChainedHits = 16;

  // --- Template values (content sets them; a multiplier's copy carries them over) ----------
  BulletType bulletType = BulletType::Player;
  // Units per second (the shooter overwrites it).
  float speed = 20.0f;
  // Ricochet budget given at the first frame (the shooter overwrites it).
  std::int32_t maxRicochets = 4;
  // Damage range: minimum in x, maximum in y (the shooter overwrites it).
  Engine::Vector2 damage{1.0f, 2.0f};
  // The visible bullet: hidden when dying, pops on every counter update.
  Engine::Ref<Engine::GameObject> bulletMesh;
  // Hit effect spawned at hit points, looking along the hit normal.
  Engine::Ref<Engine::GameObject> collisionTemplate;
  Engine::Ref<Engine::TrailRenderer> trailRenderer;
  // Length of the immediate-collision probe.
  float bulletDetectionRadius = 0.1f;
  // Radius of the alarm around each hit point, and the wait between two alarmed colliders.
  float alarmRadius = 2.0f;
  float alarmDelay = 0.25f;
  // First bullet of the shot (the bullet itself for an ordinary shot).
  Engine::Ref<BulletController> rootBullet;
  // Copies made from this bullet by a multiplier.
  std::vector<Engine::Ref<BulletController>> bulletCopies;

  // --- Runtime state (every bullet, copies included, starts it afresh) -----------------------
  std::int32_t ricochetsLeft = 0;
  // False once the bullet is dying; a dying bullet no longer moves.
  bool isAlive = true;
  // Distinct enemies the shot damaged (meaningful on the root).
  std::vector<Engine::Ref<Enemy>> enemiesDamaged;
  // The running pop of the mesh.
  Engine::Tweening::Tween bulletMeshTween;
  std::int32_t allowedLayerMask = DefaultLayerMask;
  // Flight height, taken at the first frame.
  float initialY = 0.0f;
  // Collider of the last resolved hit.
  Engine::Ref<Engine::Collider> previousCollider;

  // Adds the enemy to the shot's set: the root's, or the bullet's own when the root link is
  // empty or its bullet is gone. An enemy already in the set is not added again.
  void AddEnemy(Enemy* enemy);
  // The number of distinct enemies in the same set.
  std::int32_t GetEnemiesDamaged() const;

  // Resolves one ray hit by the collider's tag (see the top).
  void ManageCollisions(const Engine::RaycastHit& hit);
  // A ray of `bulletDetectionRadius` along the heading; a hit is resolved at once.
  void CheckImmediateCollision();
  // One frame of flight: the forward ray, else the vertical probe, else a step forward.
  void MoveBullet();
  // Destroys the bullet object at once when its position is outside the main camera's view.
  void CheckIfBulletIsVisible();
  // Starts dying: camera shake, mesh hidden, trail faded, object destroyed 1 s later. May run
  // several times; each run repeats the steps.
  void DestroyBullet();
  // Fades the trail's time and width to 0 in 0.25 s, then disables it.
  void DeactivateTrail();
  // OnBulletCollision for a player bullet, and the mesh's pop.
  void UpdateCollisionCounterText();
  // Starts the alarm routine at a position: the enemies around it walk towards the player,
  // one per `alarmDelay`.
  void TriggerAlarm(Engine::Vector3 position);

  // The bullet's heading (its forward axis).
  Engine::Vector3 Heading() const;
  // The damage of one hit: a uniform float in [range.x, range.y] rounded to the nearest
  // integer, halves to even.
  static float RollDamage(Engine::Vector2 range);
  // d - 2 (d . n) n, flattened onto the horizontal plane and normalised (zero when nearly
  // vertical).
  static Engine::Vector3 ReflectFlat(Engine::Vector3 direction, Engine::Vector3 normal);
  // (x, 0, z) normalised, or zero when its length is not above 0.00001.
  static Engine::Vector3 Flatten(Engine::Vector3 direction);
  // How long a spawned hit effect stays: until its non-looping particle systems have played
  // out, and at least `MinimumHitEffectLifetime`.
  static float HitEffectLifetime(const Engine::GameObject& effect);
  static constexpr float MinimumHitEffectLifetime = 1.0f;

  static void VisitFields(System::FieldList<BulletController>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLevelStarted(LevelBehaviour* level);
  void OnAllEnemiesAreDead();

  // The budget: dies when none is left, else one unit less and a counter update.
  void SpendRicochet();
  void SpawnHitEffect(const Engine::RaycastHit& hit);
  void Reflect(Engine::Vector3 normal);
  void SetHeading(Engine::Vector3 direction);
  void StepOn();
  void RaiseCameraShake();
  void KnockBackWall(const Engine::RaycastHit& hit);
  void PlaySound(const char* key);
  void HandOverRoot();

  // The per-hit reactions.
  void HitPlayer(const Engine::RaycastHit& hit);
  void HitEnemy(const Engine::RaycastHit& hit, Enemy& enemy);
  void HitBreakable(const Engine::RaycastHit& hit);
  void HitReflectiveWall(const Engine::RaycastHit& hit);
  void HitWeight(const Engine::RaycastHit& hit);
  void HitGlass(const Engine::RaycastHit& hit);
  bool HitExplosion(const Engine::RaycastHit& hit);
  bool HitMultiplier(const Engine::RaycastHit& hit);

  Engine::Routine AlarmRoutine(Engine::Vector3 position);

  EventSubscriptions subscriptions_;
  // Hits resolved in the current chain (0 outside ManageCollisions).
  std::int32_t chainDepth_ = 0;
};
