#pragma once
// Recolours the level every few levels: the texture "_Texture2D" of the shared material of
// every mesh and skinned mesh renderer under the level (inactive ones included) is set to
// one of `paletteTextures`. The materials are shared, so everything using them changes.
//
// - `OnLevelLoaded(n, name)`: `currentPalette` = (n / everyNLevel) mod palettes (integer
//   division of the 1-based level number: with 10, level numbers 1-9 use palette 0, 10-19
//   palette 1, ... looping). `everyNLevel` below 1 counts as 1.
// - `OnLevelStarted(level)`: when `isOn`, the level becomes the target and is recoloured.
// - `OnNextPalettePressed` / `OnPreviousPalettePressed` (debug menu): one palette on or back,
//   looping; the target is recoloured.
// With no palette texture nothing is chosen or recoloured (palette 0 stays).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class LevelBehaviour;

class PaletteChanger : public Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view TextureProperty = "_Texture2D";

  bool isOn = true;
  // Level numbers per palette (at least 1).
  std::int32_t everyNLevel = 10;
  std::vector<std::shared_ptr<Engine::Texture2D>> paletteTextures;
  // Index into paletteTextures.
  std::int32_t currentPalette = 0;
  // The level being coloured.
  Engine::Ref<Engine::Transform> target;

  void OnLevelLoaded(std::int32_t levelNumber, const std::string& levelName);
  void OnLevelInitiated(LevelBehaviour* level);
  void ChangeNextPalette();
  void ChangePreviousPalette();
  void UpdatePalette();

  // The palette of a level number, for `paletteCount` palettes (0 when there is none).
  static std::int32_t PaletteFor(std::int32_t levelNumber, std::int32_t everyNLevel, std::size_t paletteCount);

  static void VisitFields(System::FieldList<PaletteChanger>& f) {
    f.Public("isOn", &PaletteChanger::isOn);
    f.Public("everyNLevel", &PaletteChanger::everyNLevel);
    f.Public("paletteTextures", &PaletteChanger::paletteTextures);
    f.Public("currentPalette", &PaletteChanger::currentPalette);
    f.Public("target", &PaletteChanger::target);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
