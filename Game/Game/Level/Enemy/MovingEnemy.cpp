/*
 * Walks an object round its waypoints in a coroutine and feeds the animator's "Speed" with 1 while
 * walking and 0 while pausing. `Start` turns the offsets into world points and launches `Patrol`,
 * which works on `currentWaypointIndex` until `isMoving` is cleared. The death event, heard from
 * `Awake` to `OnDestroy`, clears that flag and stops the coroutine.
 */
#include "Game/Game/Level/Enemy/MovingEnemy.h"

#include <algorithm>
#include <cmath>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/YieldInstructions.h"

namespace {

// Spherical interpolation between two rotations, t clamped to [0, 1], along the shorter arc.
Engine::Quaternion Slerp(Engine::Quaternion a, Engine::Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation, so flipping one picks the shorter way
  // round.
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Near a dot product of 1 the sine is close to 0 and the division would blow up, so plain linear
  // weights stay in use and the final normalizing corrects the length.
  if (dot < 0.9995f) {
    const float theta = std::acos(dot);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Engine::Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
      .Normalized();
}

}  // namespace

void MovingEnemy::VisitFields(System::FieldList<MovingEnemy>& f) {
  f.Public("isMoving", &MovingEnemy::isMoving);
  f.Public("waypoints", &MovingEnemy::waypoints);
  f.Public("speed", &MovingEnemy::speed);
  f.Public("rotationSpeed", &MovingEnemy::rotationSpeed);
  f.Public("pauseOnWaypoint", &MovingEnemy::pauseOnWaypoint);
  f.Public("animator", &MovingEnemy::animator);
}

void MovingEnemy::Awake() { subscriptions_.Add(ActionManager::OnEnemyDie, this, &MovingEnemy::OnEnemyDie); }

void MovingEnemy::OnDestroy() { subscriptions_.RemoveAll(); }

void MovingEnemy::Start() {
  const Engine::Vector3 origin = GetTransform().Position();
  waypointsWorld.clear();
  // The offsets are fixed to the position at start, so moving the object later does not shift the
  // route.
  for (const Engine::Vector3& offset : waypoints) waypointsWorld.push_back(offset + origin);
  if (!waypointsWorld.empty() && isMoving) moveRoutine = StartCoroutine(Patrol());
}

void MovingEnemy::OnEnemyDie(Enemy* enemy) {
  // Every patrol hears every death; only that of the enemy on this same object counts.
  if (!enemy || &enemy->GetGameObject() != &GetGameObject()) return;
  isMoving = false;
  StopCoroutine(moveRoutine);
}

void MovingEnemy::SetSpeed(float value) {
  if (Engine::Animator* a = animator.Get(); a && a->IsActiveAndEnabled()) a->SetFloat("Speed", value);
}

Engine::Routine MovingEnemy::Patrol() {
  while (isMoving && !waypointsWorld.empty()) {
    currentWaypointIndex = std::clamp<std::int32_t>(currentWaypointIndex, 0,
                                                    static_cast<std::int32_t>(waypointsWorld.size()) - 1);
    Engine::Transform& t = GetTransform();
    Engine::Vector3 target = waypointsWorld[static_cast<std::size_t>(currentWaypointIndex)];
    // The target takes the object's own height, so the walk stays level and the distance is
    // horizontal.
    target.y = t.Position().y;
    for (;;) {
      const Engine::Vector3 toTarget = target - t.Position();
      const float distance = toTarget.Magnitude();
      // Arrival counts from 0.1 units away, which also keeps the division below clear of zero.
      if (!(distance > 0.1f)) break;
      SetSpeed(1.0f);
      const Engine::Vector3 d = toTarget / distance;
      const float dt = Engine::Time::DeltaTime();
      // Turns by a share of the remaining angle: at 60 frames a second and speed 4, about 0.067 of
      // it each frame, so the turn slows as it nears the heading.
      t.SetRotation(Slerp(t.Rotation(), Engine::Quaternion::LookRotation(d), dt * rotationSpeed));
      // Never past the waypoint, so a fast patrol cannot swing around it.
      t.SetPosition(t.Position() + d * std::min(speed * dt, distance));
      co_yield nullptr;
    }
    SetSpeed(0.0f);
    co_await Engine::WaitForSeconds{pauseOnWaypoint};
    // Wraps after the last point: with three waypoints the index runs 0, 1, 2, 0.
    currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<std::int32_t>(waypointsWorld.size());
  }
}
