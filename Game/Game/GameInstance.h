#pragma once
// Which level is being played, for every component that needs the game position.
//
// - `currentLevelIndex`: the zero-based position of the current level in the play
//   sequence. It only grows, one per level advanced, and is never wrapped to the number of
//   level templates (the loader picks the template by index modulo their count). The level
//   loader restores it from the settings key "CurrentLevelIndex" when it starts and stores
//   it again with the progress.
// - `currentLevel`: the instantiated level (or the test level found in the scene); none
//   between the destruction of one level and the instantiation of the next.
//
// Process-wide, never reset by the game. Main thread only.

#include <cstdint>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"

class GameInstance {
 public:
  GameInstance() = delete;

  static inline std::int32_t currentLevelIndex = 0;
  static inline Engine::Ref<Engine::GameObject> currentLevel;

  // The level number shown to the player and sent to analytics: currentLevelIndex + 1
  // (wrapping as 32-bit arithmetic does past the largest index, never undefined).
  static std::int32_t LevelNumber() { return LevelNumberOf(currentLevelIndex); }
  static std::int32_t LevelNumberOf(std::int32_t index) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u);
  }
};
