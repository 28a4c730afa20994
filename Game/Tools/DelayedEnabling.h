#pragma once
// Staged appearance (screens): whenever its object is enabled, every object of
// `objectsToEnable` is hidden, then they pop in one after the other in array order: each is
// shown at 0.75 of its scale and grows back to it over 0.5 s (out-back), `delay` seconds of
// game time apart. Disabling the object stops the sequence: the objects not yet shown stay
// hidden, and a pop still growing is finished at once, so that the next enabling starts
// from the objects' own scales and not from a half-grown one.

#include <vector>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class DelayedEnabling : public Engine::ScriptBehaviour {
 public:
  static constexpr float StartScale = 0.75f;
  static constexpr float PopDuration = 0.5f;

  std::vector<Engine::Ref<Engine::GameObject>> objectsToEnable;
  // Seconds of game time between two objects.
  float delay = 0.5f;
  // The running sequence.
  Engine::Coroutine enableRoutine;

  static void VisitFields(System::FieldList<DelayedEnabling>& f) {
    f.Public("objectsToEnable", &DelayedEnabling::objectsToEnable);
    f.Public("delay", &DelayedEnabling::delay);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine EnableObjects();

  // The objects shown by the running sequence, whose pop may still be growing.
  std::vector<Engine::Ref<Engine::GameObject>> shown_;
};
