#pragma once
// The project's tags and layer names.
//
// Tags: the engine's built-in ones ("Untagged", "Respawn", "Finish", "EditorOnly",
// "MainCamera", "Player", "GameController") and the ones the project adds, explicitly or by
// giving an object a new tag. Content files take defined tags only (a typo there is an
// error line), so the project defines its tags before it loads them.
//
// Layers: 32 numbered layers. The engine names 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI"; the project names the others (3 and 6 to 31).
// `LayerMask` (LayerMask.h) converts between names, numbers and masks.
//
// The tables belong to the main thread; `Player::Reset()` brings them back to the engine's
// own entries.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class TagManager {
 public:
  static constexpr std::int32_t LayerCount = 32;

  // Every defined tag, the built-in ones first, then the project's in the order added.
  static std::span<const std::string> Tags();
  static bool IsTagDefined(std::string_view tag);
  // Defines a project tag; an empty tag, or one with characters outside printable ASCII,
  // is refused with an error line. Defining a tag twice does nothing.
  static bool AddTag(std::string_view tag);

  // The name of a layer; empty for an unnamed layer or a number outside 0 to 31.
  static const std::string& LayerName(std::int32_t layer);
  // Names a project layer (3, 6 to 31); the engine's layers, numbers outside 0 to 31 and
  // a name already given to another layer are refused with an error line. An empty name
  // unnames the layer.
  static bool SetLayerName(std::int32_t layer, std::string_view name);
  // The number of the first layer with that name (exact comparison), or -1.
  static std::int32_t LayerOf(std::string_view name);

  // Back to the engine's own tags and layer names.
  static void Reset();
};

}  // namespace Engine
