/*
 * Numbers the actions a button can carry and gives each number its name for the runtime's enum
 * support.
 */
#pragma once
// What a widget-kit button does when it is activated (see MultitoolButton).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Multitool {

// The values are written out, so a new entry need not shift the existing ones.
enum class ButtonTypes : std::int32_t {
  None = 0,
  NextLevel = 1,
  RestartLevel = 2,
  Shoot = 3,
  ToCity = 4,
  ToWinScreen = 5,
  CloseGameEnd = 6,
  RewardedAmmo = 7,
  RestartWhenWin = 8,
};

}  // namespace Multitool

template <>
struct System::EnumNames<Multitool::ButtonTypes> {
  using E = Multitool::ButtonTypes;
  static constexpr bool Flags = false;
  // A new enumerator needs a pair here by hand, and a case in
  // MultitoolButton::HandleObjectActivation.
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::None, "None"},
      {E::NextLevel, "NextLevel"},
      {E::RestartLevel, "RestartLevel"},
      {E::Shoot, "Shoot"},
      {E::ToCity, "ToCity"},
      {E::ToWinScreen, "ToWinScreen"},
      {E::CloseGameEnd, "CloseGameEnd"},
      {E::RewardedAmmo, "RewardedAmmo"},
      {E::RestartWhenWin, "RestartWhenWin"},
  };
};
