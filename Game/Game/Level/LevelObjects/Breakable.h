#pragma once
// A prop that bullets and explosions can break: its health is scaled by the level, it
// shakes and flashes when hit, and when its health runs out the intact model disappears,
// the loose pieces are thrown by a physics force and dissolve, and the level hears
// OnBreakableBreak (coins, ammo or a lightning strike through companion components).
// A prop breaks once: a second break or explosion does nothing.
//
// Listens to OnLevelSettingsUpdated from its creation to its destruction; raises
// OnDamageDealt and OnBreakableBreak.

#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/LevelObjects/BreakableMaterial.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {
class Image;
}

struct LevelSettings;

class Breakable : public Engine::ScriptBehaviour {
 public:
  // --- Content values (serialized) --------------------------------------------------
  Engine::Ref<Engine::GameObject> model;
  // Base health before the level's scaling.
  float health = 100.0f;
  // Force on the pieces when the prop breaks.
  float explosionForce = 100.0f;
  // A stump shown after breaking (optional).
  Engine::Ref<Engine::GameObject> bottomObject;
  // The broken pieces, hidden until the break.
  std::vector<Engine::Ref<Engine::GameObject>> pieces;
  // Carries the break particles (optional).
  Engine::Ref<Engine::GameObject> destroyParticleObject;
  // Bullets pass through instead of reflecting.
  bool isPierceable = false;
  BreakableMaterial material = BreakableMaterial::Wood;
  // The health-bar canvas, shown after the first hit (optional).
  Engine::Ref<Engine::GameObject> canvas;
  Engine::Ref<Engine::UI::Image> healthBar;

  // --- Run-time state -----------------------------------------------------------------
  float maxHealth = 0.0f;
  float currentHealth = 0.0f;
  // Broken or exploded.
  bool isDestroyed = false;
  Engine::Tweening::Sequence damageSequence;

  // Bullets: damage along the shot's heading; breaks the prop when its health runs out.
  void TakeDamage(float damage, Engine::Vector3 direction);
  // Breaks the prop, throwing the pieces along `velocity`. Once only.
  void BreakObject(Engine::Vector3 velocity);
  // Breaks the prop by a blast at `explosionPosition`. Once only.
  void ExplodeObject(Engine::Vector3 explosionPosition);
  void PlayDamageAnimation();
  void ActivatePieces(Engine::Vector3 velocity);
  void ExplodePieces(Engine::Vector3 explosionPosition);
  void DisableNamveshObstacle();
  void DisableDestroyedObject();
  void PlayDestroyParticle();
  void EnableBottomObject();
  bool IsPierceable() const { return isPierceable; }
  void OnLevelSettingsUpdated(const LevelSettings& settings);

  static void VisitFields(System::FieldList<Breakable>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlaySound(bool hit) const;
  void HideHealthBar();
  void ThrowPieces(Engine::Vector3 forceCentre);
  Engine::Routine DissolveRoutine();

  EventSubscriptions subscriptions_;
  Engine::Tweening::Tween flashTween_;
  Engine::Tweening::Tween healthBarTween_;
};
