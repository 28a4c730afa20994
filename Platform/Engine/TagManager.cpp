/*
 * Keeps the tag list and the 32 layer names in one function-local table that starts with the
 * engine's entries. Tags can only be added, while project layers can be renamed or cleared; Reset
 * refills both. The LayerMask conversions are defined here as well and read the same table, so a
 * renamed layer shows up in them at once. Nothing is locked, so all calls must come from one
 * thread.
 */
#include "Platform/Engine/TagManager.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/LayerMask.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

constexpr std::array<std::string_view, 7> BuiltInTags{"Untagged", "Respawn", "Finish", "EditorOnly",
                                                      "MainCamera", "Player", "GameController"};

// Layer 3 is left out on purpose: it has no engine name and the project may name it. Keep this
// list in step with the names set in Fill().
bool IsBuiltInLayer(std::int32_t layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

struct Tables {
  std::vector<std::string> tags;
  std::array<std::string, TagManager::LayerCount> layers;

  Tables() { Fill(); }
  // Serves both the constructor and Reset(). Clearing every layer before the five names are set is
  // what removes project names on a reset.
  void Fill() {
    tags.assign(BuiltInTags.begin(), BuiltInTags.end());
    layers = {};
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
  }
};

Tables& State() {
  static Tables tables;
  return tables;
}

// LayerName returns a reference, so the out-of-range case needs a string that outlives the call.
const std::string& NoName() {
  static const std::string empty;
  return empty;
}

}  // namespace

// The span looks straight into the vector. Adding a tag may reallocate it and a reset rewrites it,
// so don't hold the span across either.
std::span<const std::string> TagManager::Tags() { return State().tags; }

bool TagManager::IsTagDefined(std::string_view tag) {
  const auto& tags = State().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool TagManager::AddTag(std::string_view tag) {
  // Bytes of multi-byte UTF-8 characters fail this test whether char is signed (negative) or
  // unsigned (above 0x7F).
  const bool printable =
      !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (!printable) {
    Debug::LogError(System::Format("A tag is a non-empty text of printable ASCII characters; '{0}' cannot be defined.",
                                   std::string(tag)));
    return false;
  }
  if (!IsTagDefined(tag)) State().tags.emplace_back(tag);
  return true;
}

const std::string& TagManager::LayerName(std::int32_t layer) {
  if (layer < 0 || layer >= LayerCount) return NoName();
  return State().layers[static_cast<std::size_t>(layer)];
}

bool TagManager::SetLayerName(std::int32_t layer, std::string_view name) {
  if (layer < 0 || layer >= LayerCount) {
    Debug::LogError(System::Format("A layer is a number from 0 to 31; {0} cannot be named.", layer));
    return false;
  }
  if (IsBuiltInLayer(layer)) {
    Debug::LogError(System::Format("Layer {0} is the engine's layer '{1}' and cannot be renamed.", layer,
                                   State().layers[static_cast<std::size_t>(layer)]));
    return false;
  }
  // An empty name skips the duplicate check, since many layers may be unnamed together. Giving a
  // layer the name it already has passes: with "Enemy" on layer 8, setting it again on 8 succeeds,
  // but on 9 it is refused.
  const std::int32_t existing = name.empty() ? -1 : LayerOf(name);
  if (existing >= 0 && existing != layer) {
    Debug::LogError(System::Format("The layer name '{0}' is already given to layer {1}.", std::string(name), existing));
    return false;
  }
  State().layers[static_cast<std::size_t>(layer)] = std::string(name);
  return true;
}

std::int32_t TagManager::LayerOf(std::string_view name) {
  if (name.empty()) return -1;
  const auto& layers = State().layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void TagManager::Reset() { State().Fill(); }

std::int32_t LayerMask::NameToLayer(std::string_view layerName) { return TagManager::LayerOf(layerName); }

std::string LayerMask::LayerToName(std::int32_t layer) { return TagManager::LayerName(layer); }

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  std::uint32_t mask = 0;
  for (std::string_view name : layerNames) {
    const std::int32_t layer = TagManager::LayerOf(name);
    // Unknown names add no bit and log nothing. "Default" and "UI" give 1 | 32 = 33. The shift is
    // done unsigned because layer 31 uses the top bit, which makes the returned int negative.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<std::int32_t>(mask);
}

}  // namespace Engine
