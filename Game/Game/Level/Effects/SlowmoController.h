#pragma once
// The scene's slow-motion switch: ActivateSlowmo slows the game clock (and the physics step
// with it) for a duration of real time, then restores normal speed. One per scene: a second
// controller destroys its own object while a live one exists; once the live one's object is
// gone, the next scene's controller takes over.
//
// The restore is a timer on the real clock, not a frame routine: it happens also when the
// controller's object is gone by then, and always on the main thread. Overlapping calls
// are not merged: the first one to finish restores normal speed.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class SlowmoController : public Engine::ScriptBehaviour {
 public:
  // The live controller (none when there is none or its object was destroyed).
  static inline Engine::Ref<SlowmoController> Instance;

  // Content may switch slow motion off.
  bool isOn = true;
  // The physics step in force when the controller started.
  float currentFixedDeltaTime = 0.02f;

  // Time scale `timeScale` for `duration` seconds of real time (truncated to whole
  // milliseconds); returns at once. Nothing when `isOn` is false.
  void ActivateSlowmo(float duration, float timeScale);

  static void VisitFields(System::FieldList<SlowmoController>& f);

 protected:
  void Awake() override;
  void Start() override;
};
