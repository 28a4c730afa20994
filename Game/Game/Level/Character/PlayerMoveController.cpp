/*
 * Runs the walk to the exit as a start by event and an end found by polling. The announced exit is
 * stored until the last enemy dies; then the agent is enabled and sent there, and isMoving is set.
 * While that flag is set, Update measures the remaining distance and reports the finish.
 */
#include "Game/Game/Level/Character/PlayerMoveController.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Debug.h"

void PlayerMoveController::VisitFields(System::FieldList<PlayerMoveController>& f) {
  f.Public("animator", &PlayerMoveController::animator);
  f.Public("endLevelWaypoint", &PlayerMoveController::endLevelWaypoint);
}

void PlayerMoveController::Awake() {
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &PlayerMoveController::MovePlayerToExit);
  subscriptions_.Add(ActionManager::OnExitPointInitiated, this, &PlayerMoveController::OnExitPointInitiated);
}

void PlayerMoveController::OnDestroy() { subscriptions_.RemoveAll(); }

void PlayerMoveController::OnExitPointInitiated(Engine::Transform* exit) { endLevelWaypoint = exit; }

void PlayerMoveController::Start() {
  agent = GetComponent<Engine::NavMeshAgent>();
  if (agent) agent->SetEnabled(false);
}

// Without a usable agent this is the character's own position, so the distance in Update is 0 and
// the walk ends there.
Engine::Vector3 PlayerMoveController::Destination() const {
  if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) return agent->Destination();
  return GetTransform().Position();
}

void PlayerMoveController::Update() {
  if (Engine::Animator* a = animator.Get()) {
    float speedValue = 0.0f;
    if (agent) {
      const Engine::Vector3 velocity = agent->Velocity();
      // A velocity of 1.75 with an agent speed of 3.5 gives 0.5; the test on Speed avoids a
      // division by zero.
      if (velocity != Engine::Vector3::Zero() && agent->Speed() > 0.0f) speedValue = velocity.Magnitude() / agent->Speed();
    }
    a->SetFloat("Speed", speedValue);
  }
  if (isMoving && (Destination() - GetTransform().Position()).Magnitude() < 1.0f) {
    // Cleared before the event, so a walk reports one finish and a handler that starts a new walk
    // keeps its flag.
    isMoving = false;
    MovementFinished();
  }
}

void PlayerMoveController::MovePlayerToExit() {
  if (auto* player = GetComponent<PlayerController>(); player && player->IsDead()) return;
  if (agent) {
    agent->SetEnabled(true);
    if (endLevelWaypoint) {
      agent->SetDestination(endLevelWaypoint->Position());
    } else {
      Engine::Debug::LogWarning("No exit point was announced; the walk to the exit ends where the player stands.",
                                Handle());
    }
  }
  // Also reached without an agent or an exit, because Update raises the finish only after isMoving
  // is set.
  MovementStarted();
}

void PlayerMoveController::MovementStarted() {
  isMoving = true;
  if (ActionManager::OnMovingStarted.HasHandlers()) ActionManager::OnMovingStarted();
  if (Engine::Animator* a = animator.Get()) a->SetFloat("Speed", 1.0f);
}

void PlayerMoveController::MovementFinished() {
  if (ActionManager::OnMovingFinished.HasHandlers()) ActionManager::OnMovingFinished();
}
