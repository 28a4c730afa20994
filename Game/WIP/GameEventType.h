/*
 * Defines the event kinds and the table that gives each its text name. The number and the name are
 * separate entries, so a new kind has to be added in both places.
 */
#pragma once
// The kinds of entries of the game's event log (GameEventManager).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

enum class GameEventType : std::int32_t {
  // Zero is also the kind a default-constructed GameEvent carries.
  GAME_LOADED = 0,
  GAME_STARTED = 1,
  GAME_PAUSED = 2,
  GAME_UNPAUSED = 3,
  LEVEL_STARTED = 4,
  LEVEL_FINISHED = 5,
  LEVEL_WIN = 6,
  LEVEL_LOOSE = 7,
  BOX_MAP_OPEN = 8,
  BOX_LEVEL_OPEN = 9,
  MONEY_PICK = 10,
};

template <>
struct System::EnumNames<GameEventType> {
  using E = GameEventType;
  static constexpr bool Flags = false;
  // GameEventManager and GameEventTesting format kinds into their log lines, which show these
  // names.
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::GAME_LOADED, "GAME_LOADED"},       {E::GAME_STARTED, "GAME_STARTED"},
      {E::GAME_PAUSED, "GAME_PAUSED"},       {E::GAME_UNPAUSED, "GAME_UNPAUSED"},
      {E::LEVEL_STARTED, "LEVEL_STARTED"},   {E::LEVEL_FINISHED, "LEVEL_FINISHED"},
      {E::LEVEL_WIN, "LEVEL_WIN"},           {E::LEVEL_LOOSE, "LEVEL_LOOSE"},
      {E::BOX_MAP_OPEN, "BOX_MAP_OPEN"},     {E::BOX_LEVEL_OPEN, "BOX_LEVEL_OPEN"},
      {E::MONEY_PICK, "MONEY_PICK"}};
};
