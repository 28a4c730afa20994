#pragma once
// A fixed waypoint patrol for an enemy: the object walks (moving its transform, not the
// navigation agent) from waypoint to waypoint, turning towards each, pausing at each, and
// starts over after the last. The patrol stops for good when the enemy on its object dies.

#include <cstdint>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
}

class Enemy;

class MovingEnemy : public Engine::ScriptBehaviour {
 public:
  // The patrol runs only when true.
  bool isMoving = false;
  // Offsets from the start position.
  std::vector<Engine::Vector3> waypoints;
  float speed = 2.0f;
  float rotationSpeed = 4.0f;
  float pauseOnWaypoint = 1.5f;
  // Receives the float "Speed".
  Engine::Ref<Engine::Animator> animator;

  // Computed at start: every waypoint plus the start position.
  std::vector<Engine::Vector3> waypointsWorld;
  std::int32_t currentWaypointIndex = 0;
  Engine::Coroutine moveRoutine;

  void OnEnemyDie(Enemy* enemy);

  static void VisitFields(System::FieldList<MovingEnemy>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine Patrol();
  void SetSpeed(float value);

  EventSubscriptions subscriptions_;
};
