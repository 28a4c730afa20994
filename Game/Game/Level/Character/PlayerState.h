#pragma once
// The character's life: Gameplay from its first frame, Dead after the first lethal damage
// (final). No code enters Moving.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

enum class PlayerState : std::int32_t { Moving = 0, Gameplay = 1, Dead = 2 };

template <>
struct System::EnumNames<PlayerState> {
  static constexpr bool Flags = false;
  static constexpr std::pair<PlayerState, std::string_view> Values[] = {
      {PlayerState::Moving, "Moving"}, {PlayerState::Gameplay, "Gameplay"}, {PlayerState::Dead, "Dead"}};
};
