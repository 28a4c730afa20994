#pragma once
// The part of the game the player is in, as the plugin facade is told.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins {

enum class GameState : std::int32_t {
  Gameplay = 0,
  MainMenu = 1,
  Store = 2,
};

}  // namespace Velmarin::Plugins

template <>
struct System::EnumNames<Velmarin::Plugins::GameState> {
  using E = Velmarin::Plugins::GameState;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Gameplay, "Gameplay"}, {E::MainMenu, "MainMenu"}, {E::Store, "Store"}};
};
