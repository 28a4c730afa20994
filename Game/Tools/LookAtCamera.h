#pragma once
// Turns its object (a health bar, a label) to face the main camera: its forward axis points
// at the camera with the camera's up as up, then it turns 180 degrees about its own vertical
// axis, so that its visible face looks at the camera. Once when the component starts and,
// with `inUpdate`, every frame. Without a main camera nothing turns.

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class LookAtCamera : public Engine::ScriptBehaviour {
 public:
  bool inUpdate = false;

  void Look();

  static void VisitFields(System::FieldList<LookAtCamera>& f) { f.Public("inUpdate", &LookAtCamera::inUpdate); }

 protected:
  void Start() override;
  void Update() override;
};
