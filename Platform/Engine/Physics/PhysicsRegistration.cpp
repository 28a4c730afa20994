/*
 * Tells the type registry the names and base classes of the collider, body and navigation
 * components.
 */
#include "Platform/Engine/Physics/PhysicsRegistration.h"

#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Engine {

void RegisterPhysicsTypes(System::TypeRegistrar& r) {
  // Only the three concrete shapes below can stand for a collider; they reach Behaviour through
  // this abstract class.
  r.Class<Collider>("Engine.Collider").Abstract().Base<Behaviour>();
  r.Class<BoxCollider>("Engine.BoxCollider").Base<Collider>();
  r.Class<SphereCollider>("Engine.SphereCollider").Base<Collider>();
  r.Class<CapsuleCollider>("Engine.CapsuleCollider").Base<Collider>();
  // A body derives from Component directly, while the other classes here reach Behaviour.
  r.Class<Rigidbody>("Engine.Rigidbody").Base<Component>();
  r.Class<NavMeshAgent>("Engine.NavMeshAgent").Base<Behaviour>();
  r.Class<NavMeshObstacle>("Engine.NavMeshObstacle").Base<Behaviour>();
}

}  // namespace Engine
