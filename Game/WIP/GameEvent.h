#pragma once
// One entry of the game's event log (GameEventManager), a value record.
//
// `timestamp`: the milliseconds since 2024-01-01 00:00:00 UTC, shifted left by 16 bits,
// plus a 16-bit counter of the entries made in the same millisecond.

#include <cstdint>
#include <string>

#include "Game/WIP/GameEventType.h"
#include "Platform/Runtime/Boxed.h"

struct GameEvent {
  GameEventType gameEventType = GameEventType::GAME_LOADED;
  std::uint64_t timestamp = 0;
  std::int32_t iVal1 = 0;
  std::int32_t iVal2 = 0;
  float fVal1 = 0.0f;
  float fVal2 = 0.0f;
  bool bVal1 = false;
  bool bVal2 = false;
  std::string sVal1;
  std::string sVal2;
  System::Boxed customData;

  // The milliseconds since the 2024 base.
  std::uint64_t TimeMs() const { return timestamp >> 16; }
  // The entry's place among the entries of its millisecond.
  std::uint16_t Increment() const { return static_cast<std::uint16_t>(timestamp & 0xFFFFu); }
};
