#pragma once
// Walks the character to the level's exit once every enemy is dead: the navigation agent on
// the character's object (disabled until then) is sent to the exit announced by
// OnExitPointInitiated; OnMovingStarted is raised as the walk begins (aiming is blocked
// for the rest of the level) and OnMovingFinished once the character is within 1 unit of
// the agent's destination (the level's win trigger).
//
// A dead character does not walk. Without an announced exit the walk ends where the
// character stands (a warning says so), so the level can still be won.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine

class PlayerMoveController : public Engine::ScriptBehaviour {
 public:
  // Receives the float "Speed".
  Engine::Ref<Engine::Animator> animator;
  // The exit (from OnExitPointInitiated).
  Engine::Ref<Engine::Transform> endLevelWaypoint;
  bool isMoving = false;
  Engine::Ref<Engine::NavMeshAgent> agent;

  // OnAllEnemiesAreDead.
  void MovePlayerToExit();
  void MovementStarted();
  void MovementFinished();

  static void VisitFields(System::FieldList<PlayerMoveController>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnExitPointInitiated(Engine::Transform* exit);
  Engine::Vector3 Destination() const;

  EventSubscriptions subscriptions_;
};
