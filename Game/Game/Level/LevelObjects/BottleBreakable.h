#pragma once
// A physics bottle that shatters on its first contact with a bullet or the floor: the model
// disappears, its particles play and the level pot receives `moneyToAdd` coins
// (OnChangeLevelMoney). It breaks once.

#include <cstdint>

#include "Platform/Engine/Physics/Collision.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class ParticleSystem;
}

class BottleBreakable : public Engine::ScriptBehaviour, public Engine::CollisionCallbacks {
 public:
  Engine::Ref<Engine::GameObject> model;
  Engine::Ref<Engine::ParticleSystem> particles;
  std::int32_t moneyToAdd = 20;
  bool isBroken = false;

  void Break();

  static void VisitFields(System::FieldList<BottleBreakable>& f);

  void OnCollisionEnter(const Engine::Collision& collision) override;
};
