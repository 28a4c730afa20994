#pragma once
// Floating damage numbers over the targets that were hit.
//
// `OnDamageDealt(damage, target)`: nothing when the target no longer exists (or without a
// template). Otherwise a number is made from `damageTextTemplate` under `canvas`, shows the
// damage (DamageTextBehaviour::ShowDamage), starts at scale 0 at the main camera's screen
// point of the target's position + (0, 1.25, 0), and plays one sequence tied to its object,
// all parts together and out-back: up by a random whole number in [50, 100) and sideways by
// one in [-5, 5) over 1 s, a tilt to a random whole angle in [-5, 5) degrees over 1 s, and a
// scale to a random (0.9 .. 1.1) per axis over 0.25 s. Each number destroys itself after its
// `duration`, so the spawner keeps no list of them.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class DamageTextBehaviour;

class DamageTextSpawner : public Engine::ScriptBehaviour {
 public:
  static constexpr float HeightAboveTarget = 1.25f;

  Engine::Ref<DamageTextBehaviour> damageTextTemplate;
  Engine::Ref<Engine::Transform> canvas;

  void OnDamageDealt(float damage, Engine::GameObject* target);

  static void VisitFields(System::FieldList<DamageTextSpawner>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
