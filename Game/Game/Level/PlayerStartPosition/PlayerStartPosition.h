#pragma once
// An authoring marker where the player starts: while authoring it previews the shot path
// from `shootPoint`; in the game it only hides its `model` when it starts.

#include <cstdint>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class PlayerStartPosition : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::Transform> shootPoint;
  float trajectoryLength = 5.0f;
  std::int32_t maxReflectionCount = 2;
  float maxStepDistance = 200.0f;
  // Shown only while authoring.
  Engine::Ref<Engine::GameObject> model;

  static void VisitFields(System::FieldList<PlayerStartPosition>& f) {
    f.Public("shootPoint", &PlayerStartPosition::shootPoint);
    f.Public("trajectoryLength", &PlayerStartPosition::trajectoryLength);
    f.Public("maxReflectionCount", &PlayerStartPosition::maxReflectionCount);
    f.Public("maxStepDistance", &PlayerStartPosition::maxStepDistance);
    f.Public("model", &PlayerStartPosition::model);
  }

 protected:
  void Start() override;
};
