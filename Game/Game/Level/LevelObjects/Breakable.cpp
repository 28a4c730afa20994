/*
 * Carries a prop from intact to broken. Awake sets full health and OnLevelSettingsUpdated rescales
 * it; TakeDamage then either plays hit feedback or, at zero health, hands over to BreakObject.
 * ExplodeObject reaches the same end without looking at health. Both endings share isDestroyed as
 * their guard and the same helpers, and differ in where the pieces are pushed from and in when
 * OnBreakableBreak is raised.
 */
#include "Game/Game/Level/LevelObjects/Breakable.h"

#include <memory>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Effects/DissolveEffect.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Effects/HitFeedback.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Tw = Engine::Tweening;

namespace {

// "_Amount" from 1 to 0 on the material of a renderer, when it has one.
void FlashRenderer(Engine::Renderer* renderer, float duration, Tw::Ease ease) {
  if (!renderer) return;
  std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
  if (!material) return;
  material->SetFloat("_Amount", 1.0f);
  Tw::DOFloat(*material, 0.0f, "_Amount", duration).SetEase(ease);
}

}  // namespace

void Breakable::VisitFields(System::FieldList<Breakable>& f) {
  f.Public("model", &Breakable::model);
  f.Public("health", &Breakable::health);
  f.Public("explosionForce", &Breakable::explosionForce);
  f.Public("bottomObject", &Breakable::bottomObject);
  f.Public("pieces", &Breakable::pieces);
  f.Public("destroyParticleObject", &Breakable::destroyParticleObject);
  f.Public("isPierceable", &Breakable::isPierceable);
  f.Public("material", &Breakable::material);
  f.Public("canvas", &Breakable::canvas);
  f.Public("healthBar", &Breakable::healthBar);
}

void Breakable::Awake() {
  // Full health until the level's settings scale it.
  maxHealth = health;
  currentHealth = health;
  subscriptions_.Add(ActionManager::OnLevelSettingsUpdated, this, &Breakable::OnLevelSettingsUpdated);
}

void Breakable::OnDestroy() { subscriptions_.RemoveAll(); }

void Breakable::Start() {
  std::int32_t layer = 0;
  if (isPierceable) {
    layer = Engine::LayerMask::NameToLayer("Pierceable");
    // NameToLayer gives a negative index for an unknown name, which is no valid layer for
    // SetLayer.
    if (layer < 0) {
      Engine::Debug::LogError("The project has no layer named \"Pierceable\"; the pierceable prop stays on layer 0.",
                              Handle());
      layer = 0;
    }
  }
  // Runs for ordinary props too, so a layer authored on the object is replaced by 0 unless the
  // prop is pierceable.
  GetGameObject().SetLayer(layer);
  if (bottomObject) bottomObject->SetActive(false);
  for (const auto& piece : pieces) {
    if (piece) piece->SetActive(false);
  }
  if (healthBar) healthBar->SetFillAmount(1.0f);
  if (canvas) canvas->SetActive(false);
}

void Breakable::OnLevelSettingsUpdated(const LevelSettings& settings) {
  // Scales the base health, not maxHealth, so applying settings twice does not compound: health
  // 100 with breakableHp 1.5 gives 150 each time. Current health is refilled as well, which wipes
  // out damage taken before the settings arrive.
  maxHealth = health * settings.breakableHp;
  currentHealth = maxHealth;
}

void Breakable::PlaySound(bool hit) const {
  switch (material) {
    case BreakableMaterial::Wood:
      GameSound::Play(hit ? "WoodHit" : "Break");
      break;
    case BreakableMaterial::Glass:
      GameSound::Play(hit ? "GlassHit" : "GlassBreak");
      break;
    case BreakableMaterial::Metal:
      GameSound::Play(hit ? "MetalHit" : "MetalBreak");
      break;
    case BreakableMaterial::Grass:
      break;
  }
}

void Breakable::TakeDamage(float damage, Engine::Vector3 direction) {
  // Reports the full damage before it is subtracted, so a hit of 50 on a prop with 30 health left
  // is announced as 50.
  if (ActionManager::OnDamageDealt.HasHandlers()) ActionManager::OnDamageDealt(damage, &GetGameObject());
  currentHealth -= damage;
  if (currentHealth <= 0.0f) {
    BreakObject(direction);
    return;
  }
  PlayDamageAnimation();
  // A breaking hit has already returned above, so a prop broken by its first shot never shows its
  // bar.
  if (canvas) canvas->SetActive(true);
  HitFeedback::TweenHealthBar(healthBar.Get(), healthBarTween_, currentHealth, maxHealth);
}

void Breakable::PlayDamageAnimation() {
  PlaySound(true);
  Engine::GameObject* shaken = model.Get();
  if (!shaken) return;
  if (auto* renderer = shaken->GetComponentInChildren<Engine::Renderer>(true)) {
    if (std::shared_ptr<Engine::Material> mat = renderer->GetMaterial()) {
      // A hit within 0.5 s of the last one would otherwise leave two tweens writing the same
      // "_Amount".
      flashTween_.Kill();
      mat->SetFloat("_Amount", 1.0f);
      flashTween_ = Tw::DOFloat(*mat, 0.0f, "_Amount", 0.5f).SetEase(Tw::Ease::OutSine);
    }
  }
  damageSequence.Kill();
  HitFeedback::Shake(shaken->GetTransform(), damageSequence, 0.5f, 0.25f);
}

void Breakable::HideHealthBar() {
  Engine::UI::Image* bar = healthBar.Get();
  if (!bar) return;
  healthBarTween_.Kill();
  // The callback holds its own reference to the canvas instead of `this`, so finishing the tween
  // needs nothing from the prop and tests the canvas before using it.
  Engine::Ref<Engine::GameObject> keptCanvas = canvas;
  healthBarTween_ = Tw::DOFillAmount(*bar, 0.0f, 0.25f).SetEase(Tw::Ease::OutExpo).OnComplete([keptCanvas] {
    if (keptCanvas) keptCanvas->SetActive(false);
  });
}

void Breakable::DisableNamveshObstacle() {
  if (auto* obstacle = GetComponent<Engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
}

void Breakable::DisableDestroyedObject() {
  // The component itself stays enabled, since both break paths still start the dissolve routine on
  // it afterwards.
  if (model) model->SetActive(false);
  if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
}

void Breakable::PlayDestroyParticle() {
  if (!destroyParticleObject) return;
  if (auto* particle = destroyParticleObject->GetComponent<Engine::ParticleSystem>()) particle->Play();
}

void Breakable::EnableBottomObject() {
  if (bottomObject) bottomObject->SetActive(true);
}

void Breakable::BreakObject(Engine::Vector3 velocity) {
  if (isDestroyed) return;
  // Set before the event below, so a handler that leads back to BreakObject or ExplodeObject on
  // this prop returns at once.
  isDestroyed = true;
  HideHealthBar();
  // Raised while the model and collider are still on; ExplodeObject raises it last, when the
  // pieces are already flying. A handler should not rely on either state.
  if (ActionManager::OnBreakableBreak.HasHandlers()) ActionManager::OnBreakableBreak(this);
  DisableNamveshObstacle();
  PlaySound(false);
  DisableDestroyedObject();
  PlayDestroyParticle();
  EnableBottomObject();
  ActivatePieces(velocity);
  StartCoroutine(DissolveRoutine());
}

void Breakable::ExplodeObject(Engine::Vector3 explosionPosition) {
  if (isDestroyed) return;
  isDestroyed = true;
  DisableNamveshObstacle();
  HideHealthBar();
  PlaySound(false);
  DisableDestroyedObject();
  PlayDestroyParticle();
  EnableBottomObject();
  ExplodePieces(explosionPosition);
  StartCoroutine(DissolveRoutine());
  if (ActionManager::OnBreakableBreak.HasHandlers()) ActionManager::OnBreakableBreak(this);
}

void Breakable::ThrowPieces(Engine::Vector3 forceCentre) {
  for (const auto& kept : pieces) {
    Engine::GameObject* piece = kept.Get();
    if (!piece) continue;
    // The order matters: an inactive or kinematic body does not respond to forces, so the piece is
    // activated and made non-kinematic before the push.
    piece->SetActive(true);
    if (auto* body = piece->GetComponent<Engine::Rigidbody>()) {
      body->SetIsKinematic(false);
      // The push spreads from forceCentre over a radius of 10 and weakens with distance, so a
      // piece further away than that is not thrown.
      body->AddExplosionForce(explosionForce, forceCentre, 10.0f);
    }
    FlashRenderer(piece->GetComponent<Engine::Renderer>(), 0.25f, Tw::Ease::OutExpo);
  }
  if (bottomObject) FlashRenderer(bottomObject->GetComponent<Engine::Renderer>(), 0.25f, Tw::Ease::OutExpo);
}

void Breakable::ActivatePieces(Engine::Vector3 velocity) {
  const Engine::Vector3 p = GetTransform().Position();
  // Puts the centre behind the prop, against the shot, so the pieces fly onward. A prop at (4, 1,
  // 0) hit with velocity (2, 3, 0) gets its centre at (2, 1, 0), which pushes towards +x. The
  // vertical part of the velocity is ignored.
  ThrowPieces({p.x - velocity.x, p.y, p.z - velocity.z});
}

void Breakable::ExplodePieces(Engine::Vector3 explosionPosition) { ThrowPieces(explosionPosition); }

Engine::Routine Breakable::DissolveRoutine() {
  // Leaves the pieces time to scatter and lets their 0.25 s flash end before the dissolve starts.
  co_await Engine::WaitForSeconds{0.5f};
  for (const auto& piece : pieces) {
    // A piece may have been destroyed during the wait, so each reference is tested again.
    if (piece) DissolveEffect::StartDissolve(piece.Get(), 1.5f, 0.0f);
  }
  if (bottomObject) DissolveEffect::StartDissolve(bottomObject.Get(), 1.5f, 0.0f);
}
