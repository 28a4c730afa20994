#pragma once
// A hanging weight that bullets bounce off; each hit pushes its rigid body with an impulse
// of the bullet's direction times `impulseForce` at the bullet's position.

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class WeightBehaviour : public Engine::ScriptBehaviour {
 public:
  float impulseForce = 100.0f;

  void ApplyImpulseInPoint(Engine::Vector3 point, Engine::Vector3 direction);

  static void VisitFields(System::FieldList<WeightBehaviour>& f) {
    f.Public("impulseForce", &WeightBehaviour::impulseForce);
  }
};
