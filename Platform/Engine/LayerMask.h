#pragma once
// A set of layers as a bit mask (bit n is layer n), as physics queries take it, and the
// conversions between layer names and numbers (the names come from TagManager).
//
//   const Engine::LayerMask walls = Engine::LayerMask::GetMask("Default", "Pierceable");
//   std::int32_t pierceable = Engine::LayerMask::NameToLayer("Pierceable");   // -1 if unnamed

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
  std::int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::int32_t mask) : value(mask) {}
  constexpr operator std::int32_t() const { return value; }
  constexpr bool Contains(std::int32_t layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) >> layer & 1u) != 0;
  }

  // The layer of that name, or -1 for a name no layer has.
  static std::int32_t NameToLayer(std::string_view layerName);
  // The name of a layer; empty for an unnamed layer or a number outside 0 to 31.
  static std::string LayerToName(std::int32_t layer);
  // The mask of the named layers; names no layer has add nothing.
  static std::int32_t GetMask(std::initializer_list<std::string_view> layerNames);
  template <class... Names>
  static std::int32_t GetMask(const Names&... layerNames) {
    return GetMask({std::string_view(layerNames)...});
  }
};

}  // namespace Engine
