/*
 * Pushes the object's rigid body at a given point, so an off-centre hit can also turn it; without
 * a body nothing happens.
 */
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/Rigidbody.h"

void WeightBehaviour::ApplyImpulseInPoint(Engine::Vector3 point, Engine::Vector3 direction) {
  auto* body = GetGameObject().GetComponent<Engine::Rigidbody>();
  if (body == nullptr) return;
  body->AddForceAtPosition(direction * impulseForce, point, Engine::ForceMode::Impulse);
}
