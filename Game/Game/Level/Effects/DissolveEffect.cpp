/*
 * Animates a dissolve on an object's material and destroys the object when the tween completes.
 */
#include "Game/Game/Level/Effects/DissolveEffect.h"

#include <memory>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

void DissolveEffect::StartDissolve(Engine::GameObject* target, float dissolveDuration, float startDelay) {
  if (!target || target->IsDestroyed()) return;
  auto* renderer = target->GetComponent<Engine::Renderer>();
  if (!renderer) return;
  std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
  if (!material) return;
  // Reset at once, not after the delay, so the object starts whole.
  material->SetFloat("_DissolveAmount", 0.0f);
  // The object may be destroyed elsewhere before the tween ends; the reference lets the callback
  // notice that.
  Engine::Ref<Engine::GameObject> kept = target;
  Engine::Tweening::DOFloat(*material, 1.0f, "_DissolveAmount", dissolveDuration)
      .SetDelay(startDelay)
      .OnComplete([kept] {
        if (kept) Engine::Object::Destroy(kept.Get());
      });
}
