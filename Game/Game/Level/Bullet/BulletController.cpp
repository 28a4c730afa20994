/*
 * Flies a bullet by ray casts and resolves what the rays meet. Each frame Update calls MoveBullet,
 * which either steps forward or passes a hit to ManageCollisions, where the collider's tag picks
 * one of the Hit methods. A reaction sets the heading and position itself, and some then call
 * CheckImmediateCollision, which enters ManageCollisions again within the same frame.
 * DestroyBullet ends flight by clearing isAlive, while the object lives on until its delayed
 * destruction. Bullets of one shot share the enemy set held by their root, so OnDestroy must pass
 * that role on before the object goes.
 */
#include "Game/Game/Level/Bullet/BulletController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/BulletMultiplier.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"
#include "Game/Game/Level/LevelObjects/WallAsset.h"
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/YieldInstructions.h"

using Engine::Debug;
using Engine::GameObject;
using Engine::Physics;
using Engine::RaycastHit;
using Engine::Ref;
using Engine::Vector3;
namespace Tw = Engine::Tweening;

namespace {

// Counts the hits of one chain (a hit and the immediate re-checks it runs) on the bullet.
class ChainGuard {
 public:
  // Re-checks nest inside the reaction that started them, so the depth equals the number of hits
  // in the chain so far. The destructor takes the count back on each return path of
  // ManageCollisions.
  explicit ChainGuard(std::int32_t& depth) : depth_(depth) { ++depth_; }
  ~ChainGuard() { --depth_; }
  // A copy would lower the same counter a second time when it is destroyed.
  ChainGuard(const ChainGuard&) = delete;
  ChainGuard& operator=(const ChainGuard&) = delete;

 private:
  std::int32_t& depth_;
};

// Serves both as the height where the vertical probe starts and as its length, so a downward probe
// ends at y = 0.
constexpr float VerticalProbeTop = 3.0f;
// How far beyond its step the forward ray looks for a surface it would stop against.
constexpr float ForwardLookahead = 0.01f;
// Below this horizontal length Flatten returns zero instead of dividing by a value close to zero.
constexpr float MinimumHeading = 0.00001f;

}  // namespace

// Lists the template values only. Runtime members such as ricochetsLeft, isAlive and
// enemiesDamaged are left out.
void BulletController::VisitFields(System::FieldList<BulletController>& f) {
  f.Public("bulletType", &BulletController::bulletType);
  f.Public("speed", &BulletController::speed);
  f.Public("maxRicochets", &BulletController::maxRicochets);
  f.Public("damage", &BulletController::damage);
  f.Public("bulletMesh", &BulletController::bulletMesh);
  f.Public("collisionTemplate", &BulletController::collisionTemplate);
  f.Public("trailRenderer", &BulletController::trailRenderer);
  f.Public("bulletDetectionRadius", &BulletController::bulletDetectionRadius);
  f.Public("alarmRadius", &BulletController::alarmRadius);
  f.Public("alarmDelay", &BulletController::alarmDelay);
  f.Public("rootBullet", &BulletController::rootBullet);
  f.Public("bulletCopies", &BulletController::bulletCopies);
}

// --- Small helpers ---------------------------------------------------------------------------

float BulletController::RollDamage(Engine::Vector2 range) {
  // nearbyint under the default rounding mode: to nearest, halves to even.
  return std::nearbyint(Engine::Random::Range(range.x, range.y));
}

// For example, (3, 5, 4) becomes (3, 0, 4) with length 5, and the result is (0.6, 0, 0.8).
Vector3 BulletController::Flatten(Vector3 direction) {
  const Vector3 flat{direction.x, 0.0f, direction.z};
  const float length = flat.Magnitude();
  return length > MinimumHeading ? flat / length : Vector3::Zero();
}

// Needs a normal of unit length. Heading (0.6, 0, 0.8) against normal (0, 0, -1) has dot product
// -0.8, so the result is (0.6, 0, -0.8). A straight up normal leaves a horizontal heading as it
// was.
Vector3 BulletController::ReflectFlat(Vector3 direction, Vector3 normal) {
  return Flatten(direction - normal * (2.0f * Vector3::Dot(direction, normal)));
}

Vector3 BulletController::Heading() const {
  return GetTransform().Forward();
}

void BulletController::SetHeading(Vector3 direction) {
  // A (nearly) vertical heading has no horizontal part to fly along; the bullet keeps the
  // one it had.
  if (direction.SqrMagnitude() > 0.0f) GetTransform().SetForward(direction);
}

void BulletController::Reflect(Vector3 normal) {
  SetHeading(ReflectFlat(Heading(), normal));
}

// Moves one frame's step without casting a ray, which is how a bullet gets past a collider it does
// not bounce off. MoveBullet returns after a hit, so the reaction has to make this move itself.
void BulletController::StepOn() {
  Engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + Heading() * (speed * Engine::Time::DeltaTime()));
}

void BulletController::RaiseCameraShake() {
  if (ActionManager::OnCameraShake.HasHandlers()) ActionManager::OnCameraShake();
}

void BulletController::PlaySound(const char* key) {
  GameSound::Play(key);
}

void BulletController::SpawnHitEffect(const RaycastHit& hit) {
  GameObject* effect = collisionTemplate.Get();
  if (effect == nullptr) return;
  GameObject& spawned = Engine::Object::Instantiate(*effect, hit.point, Engine::Quaternion::LookRotation(hit.normal));
  // The effect is removed once it has played out, so hits do not pile up objects at the
  // scene root for the rest of the session (the levels come and go, these would stay).
  Engine::Object::Destroy(spawned, HitEffectLifetime(spawned));
}

float BulletController::HitEffectLifetime(const GameObject& effect) {
  float lifetime = MinimumHitEffectLifetime;
  // Inactive children are included, so a particle system that is switched on later still counts.
  for (const Engine::ParticleSystem* particles : effect.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
    const Engine::ParticleSystemMainModule& main = particles->Main();
    // A looping system has no end to wait for.
    if (main.loop) continue;
    const float speed = main.simulationSpeed > 0.0f ? main.simulationSpeed : 1.0f;
    // The last particle can be born at the end of the duration and then lives its own lifetime.
    // Duration 2 and lifetime 1 at speed 2 give 1.5 seconds.
    lifetime = std::max(lifetime, (main.duration + main.startLifetime) / speed);
  }
  return lifetime;
}

// --- Lifecycle -------------------------------------------------------------------------------

void BulletController::Awake() {
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &BulletController::OnLevelStarted);
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &BulletController::OnAllEnemiesAreDead);
}

void BulletController::Start() {
  // Raised before the budget is filled in, so a handler does not yet see ricochetsLeft set from
  // maxRicochets.
  if (ActionManager::OnBulletCreated.HasHandlers()) ActionManager::OnBulletCreated(this);
  // Has to precede the counter update, which publishes this value.
  ricochetsLeft = maxRicochets;
  UpdateCollisionCounterText();
  // A bullet whose root was assigned before its first frame keeps that root; otherwise it becomes
  // its own.
  if (!rootBullet) rootBullet = this;
  initialY = GetTransform().Position().y;
}

void BulletController::Update() {
  // The visibility check below still runs for a dying bullet, so one that is off screen goes
  // before its one second delay is over.
  if (isAlive) MoveBullet();
  CheckIfBulletIsVisible();
  Engine::Transform& t = GetTransform();
  // Reactions may leave the bullet at a hit point of another height. Heading and height are put
  // back on the flight plane after the move, so the next frame's forward ray starts level.
  SetHeading(Flatten(t.Forward()));
  const Vector3 p = t.Position();
  t.SetPosition({p.x, initialY, p.z});
}

void BulletController::OnLevelStarted(LevelBehaviour* level) {
  (void)level;
  Engine::Object::Destroy(GetGameObject());
}

void BulletController::OnAllEnemiesAreDead() {
  DestroyBullet();
}

void BulletController::OnDestroy() {
  // Runs before OnBulletDestroy, so handlers of that event find the root role and the enemy set
  // already passed on.
  HandOverRoot();
  if (ActionManager::OnBulletDestroy.HasHandlers()) ActionManager::OnBulletDestroy(this);
  subscriptions_.RemoveAll();
  Tw::DOTween::Kill(GetTransform());
}

void BulletController::HandOverRoot() {
  // By identity: the bullet is being destroyed, so a handle to it may already read as none.
  if (rootBullet.Identity() == this) {
    // Dropping the copies that are gone first makes front() a living bullet, which is dereferenced
    // below.
    std::erase_if(bulletCopies, [](const Ref<BulletController>& copy) { return !copy; });
    if (bulletCopies.empty()) return;
    Debug::Log("Bullet copies FOUND, assigning new ROOT");
    // Held by value, because the erase on the next line would invalidate a reference into the
    // vector.
    const Ref<BulletController> next = bulletCopies.front();
    bulletCopies.erase(bulletCopies.begin());
    BulletController& heir = *next;
    heir.rootBullet = next;
    // Merges the sets without duplicates: a root with {A, B} and an heir with {B, C} leave the
    // heir with {B, C, A}.
    for (const Ref<Enemy>& enemy : enemiesDamaged) {
      if (std::find(heir.enemiesDamaged.begin(), heir.enemiesDamaged.end(), enemy) == heir.enemiesDamaged.end()) {
        heir.enemiesDamaged.push_back(enemy);
      }
    }
    heir.bulletCopies.insert(heir.bulletCopies.end(), bulletCopies.begin(), bulletCopies.end());
    // The heir's own list came from the moment it was copied and may name copies that are
    // gone, itself, or a copy twice: keep each live copy once.
    std::vector<Ref<BulletController>> kept;
    kept.reserve(heir.bulletCopies.size());
    for (const Ref<BulletController>& copy : heir.bulletCopies) {
      if (!copy || copy == next || copy.Identity() == this || std::find(kept.begin(), kept.end(), copy) != kept.end()) {
        continue;
      }
      kept.push_back(copy);
    }
    heir.bulletCopies = std::move(kept);
    // Each surviving copy must point at the new root, or AddEnemy would fall back to that copy's
    // own set and split the count.
    for (const Ref<BulletController>& copy : heir.bulletCopies) copy->rootBullet = next;
    bulletCopies.clear();
    return;
  }
  Debug::Log("Bullet COPY destroyed");
  // A copy only takes itself off the root's list, along with entries that are already gone. The
  // enemies it damaged are in the root's set already.
  if (BulletController* root = rootBullet.Get()) {
    std::erase_if(root->bulletCopies,
                  [this](const Ref<BulletController>& copy) { return copy.Identity() == this || !copy; });
  }
}

// --- The shot's set of damaged enemies ----------------------------------------------------------

void BulletController::AddEnemy(Enemy* enemy) {
  if (enemy == nullptr) return;
  BulletController* keeper = rootBullet.Get();
  if (keeper == nullptr) keeper = this;
  const Ref<Enemy> entry(enemy);
  if (std::find(keeper->enemiesDamaged.begin(), keeper->enemiesDamaged.end(), entry) == keeper->enemiesDamaged.end()) {
    keeper->enemiesDamaged.push_back(entry);
  }
}

std::int32_t BulletController::GetEnemiesDamaged() const {
  const BulletController* keeper = rootBullet.Get();
  if (keeper == nullptr) keeper = this;
  // Entries are not filtered here, so an enemy destroyed since it was hit is not taken out of the
  // count.
  return static_cast<std::int32_t>(keeper->enemiesDamaged.size());
}

// --- Flight ------------------------------------------------------------------------------------

void BulletController::MoveBullet() {
  const float step = speed * Engine::Time::DeltaTime();
  Engine::Transform& t = GetTransform();
  const Vector3 position = t.Position();
  RaycastHit hit;
  const Vector3 direction = Heading().Normalized();
  // The ray looks a little beyond the step. A bullet whose step would end within the engine's
  // on-surface tolerance in front of a surface meets that surface now: left there, its next
  // ray would start "on" the surface, which rays do not see, and it would fly through.
  if (Physics::Raycast(position, direction, hit, step + ForwardLookahead, allowedLayerMask)) {
    const bool withinStep = hit.distance <= step;
    // Turns the distance left along the flight path into the distance at right angles to the
    // surface. With step 0.4 and a hit at 0.405, a head-on approach leaves 0.005, and one at 45
    // degrees about 0.0035.
    const float gapAfterStep = (hit.distance - step) * std::abs(Vector3::Dot(direction, hit.normal));
    if (withinStep || gapAfterStep <= Physics::RayStartTolerance) {
      // The reaction decides where the bullet ends this frame, so neither the vertical probe nor
      // the plain step may follow.
      ManageCollisions(hit);
      return;
    }
  }
  // Comes down from above at the bullet's own x and z, so it can find a collider over or around
  // the bullet that the forward ray did not report. At flight height 1 it points down and covers y
  // = 3 to y = 0, which includes the space below the bullet.
  const Vector3 probeOrigin{position.x, VerticalProbeTop, position.z};
  const Vector3 probeDirection = Vector3{0.0f, initialY - VerticalProbeTop, 0.0f}.Normalized();
  // The last resolved collider is skipped because a bullet passing through it stays under it for
  // several frames. With a step of 0.4, an enemy 1 unit deep would otherwise be hit again on the
  // way through.
  if (Physics::Raycast(probeOrigin, probeDirection, hit, VerticalProbeTop, allowedLayerMask) &&
      hit.collider != previousCollider.Get()) {
    Debug::Log("_____________Vertical collision detected:" + hit.collider->GetGameObject().GetName());
    ManageCollisions(hit);
    return;
  }
  t.SetPosition(position + Heading() * step);
}

void BulletController::CheckIfBulletIsVisible() {
  const Engine::Camera* camera = Engine::Camera::Main();
  // Without a camera nothing is on screen or off it; the bullet flies on.
  if (camera == nullptr) return;
  // Viewport x and y run from 0 to 1 across the screen, and z is the depth in front of the camera,
  // so a point behind the camera fails on z.
  const Vector3 v = camera->WorldToViewportPoint(GetTransform().Position());
  const bool visible = v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
  if (!visible) Engine::Object::Destroy(GetGameObject());
}

void BulletController::CheckImmediateCollision() {
  // A dying bullet resolves nothing more, and one chain has a bounded number of hits, so
  // surfaces facing each other closer than the probe cannot bounce the bullet for ever.
  if (!isAlive || chainDepth_ >= MaxChainedHits) return;
  RaycastHit hit;
  // Callers set the new position and heading first, as the ray starts from them. Between two
  // reflective walls 0.05 apart, the default probe of 0.1 finds the other wall after each bounce
  // until the budget or the chain limit stops it.
  if (Physics::Raycast(GetTransform().Position(), Heading().Normalized(), hit, bulletDetectionRadius,
                       allowedLayerMask)) {
    Debug::Log("_____________Immediate collision detected");
    ManageCollisions(hit);
  }
}

// --- Budget and looks -----------------------------------------------------------------------------

void BulletController::SpendRicochet() {
  // The test comes before the subtraction, so a budget of 4 pays for four hits, leaving 0, and the
  // fifth hit kills the bullet.
  if (ricochetsLeft < 1) {
    DestroyBullet();
    return;
  }
  ricochetsLeft -= 1;
  UpdateCollisionCounterText();
}

void BulletController::UpdateCollisionCounterText() {
  if (bulletType == BulletType::Player && ActionManager::OnBulletCollision.HasHandlers()) {
    ActionManager::OnBulletCollision(ricochetsLeft, &GetGameObject());
  }
  // The previous pop has to stop first, or two tweens would write the same scale. The mesh then
  // restarts at 1.5 and OutBack carries it slightly below 1 before it settles.
  bulletMeshTween.Kill();
  if (GameObject* mesh = bulletMesh.Get()) {
    Engine::Transform& t = mesh->GetTransform();
    t.SetLocalScale(Vector3::One() * 1.5f);
    bulletMeshTween = Tw::DOScale(t, 1.0f, 0.25f).SetEase(Tw::Ease::OutBack);
  }
}

void BulletController::DestroyBullet() {
  RaiseCameraShake();
  if (GameObject* mesh = bulletMesh.Get()) mesh->SetActive(false);
  // Stops MoveBullet in later frames and CheckImmediateCollision in the current chain.
  isAlive = false;
  DeactivateTrail();
  // The delay leaves the 0.25 second trail fade time to finish.
  Engine::Object::Destroy(GetGameObject(), 1.0f);
}

void BulletController::DeactivateTrail() {
  // The lambdas below each hold their own handle and test it on every call, because the trail can
  // be destroyed in mid-fade, for instance when the bullet leaves the view.
  const Ref<Engine::TrailRenderer> trail = trailRenderer;
  if (!trail) return;
  Tw::Sequence fade = Tw::DOTween::Sequence();
  // The joined tween runs alongside this one, so time and width shrink together and the callback
  // comes after both.
  fade.Append(Tw::DOTween::To([trail] { return trail ? trail->Time() : 0.0f; },
                              [trail](float v) {
                                if (trail) trail->SetTime(v);
                              },
                              0.0f, 0.25f))
      .Join(Tw::DOTween::To([trail] { return trail ? trail->WidthMultiplier() : 0.0f; },
                            [trail](float v) {
                              if (trail) trail->SetWidthMultiplier(v);
                            },
                            0.0f, 0.25f))
      .AppendCallback([trail] {
        if (trail) trail->SetEnabled(false);
      });
}

// --- Alarm ---------------------------------------------------------------------------------------

void BulletController::TriggerAlarm(Vector3 position) {
  StartCoroutine(AlarmRoutine(position));
}

Engine::Routine BulletController::AlarmRoutine(Vector3 position) {
  // Handles are stored instead of raw pointers because the loop below waits across frames, during
  // which a collider may be destroyed.
  std::vector<Ref<Engine::Collider>> colliders;
  for (Engine::Collider* c : Physics::OverlapSphere(position, alarmRadius, Physics::AllLayers)) {
    colliders.emplace_back(c);
  }
  for (const Ref<Engine::Collider>& entry : colliders) {
    Engine::Collider* collider = entry.Get();
    if (collider == nullptr) continue;
    const Ref<Enemy> enemy = collider->GetGameObject().GetComponent<Enemy>();
    // The wait is made for each living collider, enemy or not. With a delay of 0.25, a wall
    // followed by two enemies sets the enemies walking after 0.5 and 0.75 seconds.
    co_await Engine::WaitForSeconds{alarmDelay};
    // The enemy is tested again after the wait, as it may have gone in the meantime.
    if (enemy) enemy->MoveToPlayer();
  }
}

// --- Hits ----------------------------------------------------------------------------------------

void BulletController::ManageCollisions(const RaycastHit& hit) {
  if (hit.collider == nullptr) return;
  const ChainGuard guard(chainDepth_);
  // Comes before the tag is looked at, so hits that the bullet merely passes raise the alarm too.
  TriggerAlarm(hit.point);
  // Must be set before the reaction runs: a chained hit stores its own collider, and a later
  // assignment here would put the older one back.
  previousCollider = hit.collider;
  GameObject& other = hit.collider->GetGameObject();
  const std::string& tag = other.GetTag();

  // The bullet type is part of the condition, so a player bullet meeting "Player" matches no
  // branch and steps on. The same holds for an enemy bullet meeting "Enemy".
  if (tag == "Player" && bulletType == BulletType::Enemy) {
    HitPlayer(hit);
  } else if (tag == "Wall") {
    SpawnHitEffect(hit);
    DestroyBullet();
  } else if (tag == "LevelBounds") {
    DestroyBullet();
  } else if (tag == "Enemy" && bulletType == BulletType::Player) {
    Enemy* enemy = other.GetComponent<Enemy>();
    // A hidden or dead enemy takes no bullet damage; the bullet passes it rather than
    // waiting in front of it (which would keep it in flight for ever and the level open).
    if (enemy != nullptr && enemy->state == EnemyState::active) {
      HitEnemy(hit, *enemy);
    } else {
      StepOn();
    }
  } else if (tag == "Breakable") {
    HitBreakable(hit);
  } else if (tag == "ReflectiveWall") {
    HitReflectiveWall(hit);
  } else if (tag == "Weight") {
    HitWeight(hit);
  } else if (tag == "Glass") {
    HitGlass(hit);
  } else if (tag == "Explosion") {
    // False means the component is absent and the bullet has not been moved, so the step is made
    // here.
    if (!HitExplosion(hit)) StepOn();
  } else if (tag == "BulletMultiplier") {
    if (!HitMultiplier(hit)) StepOn();
  } else {
    StepOn();
  }
}

void BulletController::HitPlayer(const RaycastHit& hit) {
  SpawnHitEffect(hit);
  // The search goes up the hierarchy, so the collider may sit on a child of the character.
  if (auto* player = hit.collider->GetGameObject().GetComponentInParent<PlayerController>()) {
    player->TakeDamage(RollDamage(damage), Heading());
    Debug::Log("<color=red>Player hitted</color>");
  }
  if (SlowmoController* slowmo = SlowmoController::Instance.Get()) slowmo->ActivateSlowmo(0.25f, 0.25f);
  DestroyBullet();
}

void BulletController::HitEnemy(const RaycastHit& hit, Enemy& enemy) {
  // Recorded before the damage is dealt, so whatever TakeDamage sets off can already count this
  // enemy.
  AddEnemy(&enemy);
  const float dealt = RollDamage(damage);
  enemy.TakeDamage(dealt, Heading());
  SpawnHitEffect(hit);
  RaiseCameraShake();
  SpendRicochet();
  // The heading is unchanged: the bullet goes on through the enemy, and this step is made even if
  // the budget has just run out.
  StepOn();
}

void BulletController::HitBreakable(const RaycastHit& hit) {
  SpawnHitEffect(hit);
  Breakable* breakable = hit.collider->GetGameObject().GetComponent<Breakable>();
  if (breakable != nullptr) breakable->TakeDamage(RollDamage(damage), Heading());
  // The budget is handled here instead of through SpendRicochet because a dying bullet must also
  // skip the reflection, the move and the re-check.
  if (ricochetsLeft < 1) {
    DestroyBullet();
    return;
  }
  ricochetsLeft -= 1;
  UpdateCollisionCounterText();
  // A collider tagged as a prop without the prop's component reflects like a solid prop.
  if (breakable == nullptr || !breakable->isPierceable) Reflect(hit.normal);
  // Keeps the flight height, since the re-check below casts its ray before Update corrects y.
  GetTransform().SetPosition({hit.point.x, initialY, hit.point.z});
  RaiseCameraShake();
  CheckImmediateCollision();
}

void BulletController::KnockBackWall(const RaycastHit& hit) {
  GameObject& wallObject = hit.collider->GetGameObject();
  // The model returns to the wall object's own position, not to where the model stood when hit, so
  // a second hit during the movement cannot shift it for good.
  const Vector3 rest = wallObject.GetTransform().Position();
  auto* wall = wallObject.GetComponent<WallAsset>();
  if (wall == nullptr) return;
  if (GameObject* model = wall->model.Get()) {
    const Ref<Engine::Transform> modelTransform = model->GetTransform();
    // Moves against the normal, away from the bullet: a wall at z = 5 with normal (0, 0, -1) sends
    // its model to z = 5.125 and then back to 5.
    Tw::DOMove(model->GetTransform(), rest - hit.normal * 0.125f, 0.1f).OnComplete([modelTransform, rest] {
      if (modelTransform) Tw::DOMove(*modelTransform, rest, 0.25f);
    });
  }
  wall->Flash();
}

void BulletController::HitReflectiveWall(const RaycastHit& hit) {
  SpawnHitEffect(hit);
  PlaySound("Ricochet");
  KnockBackWall(hit);
  Reflect(hit.normal);
  GetTransform().SetPosition(hit.point);
  RaiseCameraShake();
  // Comes before the re-check, so a bullet that dies here resolves no further hit in this chain.
  SpendRicochet();
  CheckImmediateCollision();
}

void BulletController::HitWeight(const RaycastHit& hit) {
  SpawnHitEffect(hit);
  PlaySound("Ricochet");
  if (auto* weight = hit.collider->GetGameObject().GetComponent<WeightBehaviour>()) {
    // Uses the position and heading at impact, so it has to come before the reflection and the
    // move to the hit point.
    weight->ApplyImpulseInPoint(GetTransform().Position(), Heading());
  }
  UpdateCollisionCounterText();
  Reflect(hit.normal);
  GetTransform().SetPosition(hit.point);
  RaiseCameraShake();
  // The re-check runs before this hit is paid for, so a chained hit spends its unit first.
  CheckImmediateCollision();
  SpendRicochet();
}

void BulletController::HitGlass(const RaycastHit& hit) {
  PlaySound("Glass");
  SpawnHitEffect(hit);
  if (auto* glass = hit.collider->GetGameObject().GetComponent<GlassDestroyBehaviour>()) {
    // The direction runs from the bullet to the hit point and has to be taken before StepOn moves
    // the bullet.
    glass->BreakGlass((hit.point - GetTransform().Position()).Normalized());
  }
  RaiseCameraShake();
  StepOn();
  SpendRicochet();
}

bool BulletController::HitExplosion(const RaycastHit& hit) {
  auto* explosion = hit.collider->GetGameObject().GetComponent<Explosion>();
  // A collider tagged as an explosive without the explosive is passed like any prop.
  if (explosion == nullptr) return false;
  // The chained hits below may destroy the explosive, so the raw pointer is not used again after
  // them.
  const Ref<Explosion> keep(explosion);
  if (explosion->isReflective) {
    Debug::Log("Explosion hit reflective");
    if (ricochetsLeft < 1) {
      DestroyBullet();
    } else {
      ricochetsLeft -= 1;
      UpdateCollisionCounterText();
      Reflect(hit.normal);
      GetTransform().SetPosition(hit.point);
      RaiseCameraShake();
      CheckImmediateCollision();
    }
    // Goes off after the bounce and its chain, even if the bullet is dying, and passes the shot's
    // root along. The direct hit below passes none and costs no ricochet.
    if (keep) keep->Explode(rootBullet.Get());
    return true;
  }
  Debug::Log("Explosion hit");
  explosion->Explode(nullptr);
  RaiseCameraShake();
  StepOn();
  return true;
}

bool BulletController::HitMultiplier(const RaycastHit& hit) {
  auto* multiplier = hit.collider->GetGameObject().GetComponent<BulletMultiplier>();
  // A collider tagged as a multiplier without the multiplier is passed like any prop.
  if (multiplier == nullptr) return false;
  // Needs no budget: the original bullet is handed over as the source and then flies on itself.
  multiplier->SpawnBullets(&GetGameObject());
  StepOn();
  return true;
}
