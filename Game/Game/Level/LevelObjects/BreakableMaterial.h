#pragma once
// What a breakable prop is made of; it chooses the prop's hit and break sounds:
// Wood "WoodHit"/"Break", Glass "GlassHit"/"GlassBreak", Metal "MetalHit"/"MetalBreak",
// Grass none.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

enum class BreakableMaterial : std::int32_t { Wood = 0, Glass = 1, Metal = 2, Grass = 3 };

template <>
struct System::EnumNames<BreakableMaterial> {
  static constexpr bool Flags = false;
  static constexpr std::pair<BreakableMaterial, std::string_view> Values[] = {{BreakableMaterial::Wood, "Wood"},
                                                                             {BreakableMaterial::Glass, "Glass"},
                                                                             {BreakableMaterial::Metal, "Metal"},
                                                                             {BreakableMaterial::Grass, "Grass"}};
};
