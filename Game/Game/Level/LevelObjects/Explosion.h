#pragma once
// An explosive prop: when set off it hurts the living enemies in its radius, blows up the
// breakables there and, 0.1 s apart, sets off the other explosives there; then its object
// goes. Set off by a bullet's reflective hit it takes its damage from the shot (times
// `damageMultiplier`) and credits the enemies it hurts to the shot. An explosive goes off
// once: setting it off again (another explosive of the chain, another bullet) does nothing.
//
// Raises OnExplode.

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Collider;
class ParticleSystem;
}  // namespace Engine

class BulletController;

class Explosion : public Engine::ScriptBehaviour {
 public:
  // --- Content values (serialized) --------------------------------------------------
  float explosionRadius = 2.0f;
  // Seconds from the explosion to the removal of its object.
  float timeToDestroy = 1.0f;
  // Seconds before a neighbouring explosive of the chain goes off.
  float delayBeforeExplosion = 0.1f;
  float damageMultiplier = 1.5f;
  // Bullets reflect off it (and carry their shot into the blast).
  bool isReflective = false;
  Engine::Ref<Engine::ParticleSystem> explosionParticle;
  Engine::Ref<Engine::GameObject> model;
  // Marks the blast area on the floor.
  Engine::Ref<Engine::GameObject> areaImageObject;
  Engine::Ref<Engine::Collider> capsuleCollider;
  // The damage range (min in x, max in y) when no shot sets it off.
  Engine::Vector2 damage{1.0f, 2.0f};

  // --- Run-time state -----------------------------------------------------------------
  // Set when the explosive went off (or is about to, within its chain).
  bool hasExploded = false;

  // Sets the explosive off; `bulletRef` is the shot whose damage it takes (none for an
  // ordinary hit or a chain started by one).
  void Explode(BulletController* bulletRef);

  static void VisitFields(System::FieldList<Explosion>& f);

 private:
  Engine::Routine ExplodeRoutine(Engine::Ref<BulletController> bulletRef);

  Engine::Coroutine explodeRoutine_;
};
