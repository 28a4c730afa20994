/*
 * Picks a palette by level number and paints its texture onto the level's materials. The load
 * event only stores the index and the start event supplies the level to paint, so the load has to
 * come first for a level to get its own palette. The two buttons shift the same index and repaint
 * the current target.
 */
#include "Game/Game/Level/PaletteChanger/PaletteChanger.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Rendering/Renderer.h"

void PaletteChanger::Awake() {
  subscriptions_.Add(ActionManager::OnLevelLoaded, this, &PaletteChanger::OnLevelLoaded);
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &PaletteChanger::OnLevelInitiated);
  subscriptions_.Add(ActionManager::OnNextPalettePressed, this, &PaletteChanger::ChangeNextPalette);
  subscriptions_.Add(ActionManager::OnPreviousPalettePressed, this, &PaletteChanger::ChangePreviousPalette);
}

void PaletteChanger::OnDestroy() { subscriptions_.RemoveAll(); }

std::int32_t PaletteChanger::PaletteFor(std::int32_t levelNumber, std::int32_t everyNLevel, std::size_t paletteCount) {
  if (paletteCount == 0) return 0;
  const std::int64_t step = everyNLevel < 1 ? 1 : everyNLevel;
  const auto count = static_cast<std::int64_t>(paletteCount);
  // With 10 levels per palette and 3 palettes, level 12 gives 1, and level 35 gives 3, which wraps
  // to 0.
  const std::int64_t palette = (static_cast<std::int64_t>(levelNumber) / step) % count;
  // A C++ remainder takes the sign of the dividend, so level -10 in that example gives -1, which
  // becomes 2.
  return static_cast<std::int32_t>(palette < 0 ? palette + count : palette);
}

void PaletteChanger::OnLevelLoaded(std::int32_t levelNumber, const std::string&) {
  currentPalette = PaletteFor(levelNumber, everyNLevel, paletteTextures.size());
}

void PaletteChanger::OnLevelInitiated(LevelBehaviour* level) {
  // With isOn false the target is left as it was. The palette buttons don't test isOn.
  if (!isOn || !level) return;
  target = &level->GetTransform();
  UpdatePalette();
}

void PaletteChanger::UpdatePalette() {
  if (paletteTextures.empty()) return;
  Engine::Transform* coloured = target.Get();
  if (!coloured) return;
  const std::size_t palette = static_cast<std::size_t>(currentPalette);
  // The index is a public field and may hold a value that didn't come from PaletteFor, so its
  // range is checked before use.
  if (currentPalette < 0 || palette >= paletteTextures.size()) return;
  const std::shared_ptr<Engine::Texture2D>& texture = paletteTextures[palette];
  Engine::GameObject& root = coloured->GetGameObject();
  for (Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    if (auto material = renderer->GetSharedMaterial()) material->SetTexture(TextureProperty, texture);
  }
  for (Engine::SkinnedMeshRenderer* renderer : root.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
    if (auto material = renderer->GetSharedMaterial()) material->SetTexture(TextureProperty, texture);
  }
}

void PaletteChanger::ChangeNextPalette() {
  Engine::Debug::Log("ChangeNextPalette");
  if (paletteTextures.empty()) return;
  const auto count = static_cast<std::int64_t>(paletteTextures.size());
  // The second remainder brings a negative index back into range: -5 with 3 palettes gives -4,
  // then -1, then 2.
  currentPalette = static_cast<std::int32_t>(((static_cast<std::int64_t>(currentPalette) + 1) % count + count) % count);
  UpdatePalette();
}

void PaletteChanger::ChangePreviousPalette() {
  Engine::Debug::Log("ChangePreviousPalette");
  if (paletteTextures.empty()) return;
  const auto count = static_cast<std::int64_t>(paletteTextures.size());
  // Adding the count before taking 1 off keeps the step back from palette 0 positive: with 3
  // palettes it gives 2.
  currentPalette =
      static_cast<std::int32_t>(((static_cast<std::int64_t>(currentPalette) + count - 1) % count + count) % count);
  UpdatePalette();
}
