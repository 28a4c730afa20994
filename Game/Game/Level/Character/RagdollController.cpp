/*
 * Hands the body over between animator and physics in one call: the same flag drives the animator,
 * the capsule and the kinematic state of the bodies.
 */
#include "Game/Game/Level/Character/RagdollController.h"

#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Rigidbody.h"

void RagdollController::VisitFields(System::FieldList<RagdollController>& f) {
  f.Public("animator", &RagdollController::animator);
  f.Public("ragdollImpulse", &RagdollController::ragdollImpulse);
}

void RagdollController::TurnOn(bool value, Engine::Vector3 direction) {
  const bool animated = !value;
  if (animator) animator->SetEnabled(animated);
  if (auto* capsule = GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(animated);
  // Only the heading of the direction counts: (0, 0, 2) with an impulse of 60 gives (0, 0, 60).
  const Engine::Vector3 push = direction.Normalized() * ragdollImpulse;
  for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>(true)) {
    // Must come before the push, since a kinematic body does not react to forces.
    body->SetIsKinematic(animated);
    body->AddForce(push, Engine::ForceMode::Impulse);
  }
}
