/*
 * Flashes a wall through a material value; without a model, mesh renderer or material the call
 * does nothing.
 */
#include "Game/Game/Level/LevelObjects/WallAsset.h"

#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

void WallAsset::Flash() {
  Engine::GameObject* wall = model.Get();
  if (wall == nullptr) return;
  auto* renderer = wall->GetComponent<Engine::MeshRenderer>();
  if (renderer == nullptr) return;
  std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
  if (!material) return;
  material->SetFloat("_Amount", 1.0f);
  // The tween starts from the current value, so the 1 must be set first.
  Engine::Tweening::DOFloat(*material, 0.0f, "_Amount", 0.25f).SetEase(Engine::Tweening::Ease::OutExpo);
}
