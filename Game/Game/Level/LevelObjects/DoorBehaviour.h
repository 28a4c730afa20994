#pragma once
// A door that swings open when the last enemy dies: after `delay` its local rotation turns
// to `openRotation` in `openDuration` (ease-out-back). An inactive door never moves.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class DoorBehaviour : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> door;
  // Euler angles, degrees.
  Engine::Vector3 closedRotation{0.0f, 90.0f, 0.0f};
  Engine::Vector3 openRotation{0.0f, 0.0f, 0.0f};
  float delay = 0.5f;
  float openDuration = 0.5f;
  bool isActive = true;
  Engine::Tweening::Sequence doorSequence;

  // On OnAllEnemiesAreDead.
  void Open();
  // Turns back to `closedRotation` in `openDuration` (the ease applies to the whole turn).
  void Close();

  static void VisitFields(System::FieldList<DoorBehaviour>& f) {
    f.Public("door", &DoorBehaviour::door);
    f.Public("closedRotation", &DoorBehaviour::closedRotation);
    f.Public("openRotation", &DoorBehaviour::openRotation);
    f.Public("delay", &DoorBehaviour::delay);
    f.Public("openDuration", &DoorBehaviour::openDuration);
    f.Public("isActive", &DoorBehaviour::isActive);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
