#pragma once
// Switches the character's body between animation and physics: turned on, the animator and
// the character's capsule go off and every rigid body of the object and its children becomes
// dynamic and is pushed along the direction; turned off, the bodies freeze (kinematic) and
// the animator and capsule come back.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
}

class RagdollController : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::Animator> animator;
  float ragdollImpulse = 60.0f;

  void TurnOn(bool value, Engine::Vector3 direction);

  static void VisitFields(System::FieldList<RagdollController>& f);
};
