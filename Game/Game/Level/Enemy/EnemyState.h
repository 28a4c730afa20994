#pragma once
// What an enemy is doing in its level: hidden (content only: not hurt by bullets, never sent
// towards the player, but it idles, roams and attacks; explosions and lightning hurt it),
// active, or dead (final).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

enum class EnemyState : std::int32_t { hidden = 0, active = 1, dead = 2 };

template <>
struct System::EnumNames<EnemyState> {
  static constexpr bool Flags = false;
  static constexpr std::pair<EnemyState, std::string_view> Values[] = {
      {EnemyState::hidden, "hidden"}, {EnemyState::active, "active"}, {EnemyState::dead, "dead"}};
};
