#pragma once
// Starts the game-analytics SDK and sends the three level progression events.
//
// The component sits on an object of the boot scene. When it starts it keeps its object
// alive across scene loads and initializes the SDK (whose keys and settings are the SDK's
// own configuration). The statics send, with n the level number (index + 1):
// - LogLevelStart(n):              Start,    "New_Input", "Level_n", "Level_Progress"
// - LogLevelComplete(n, money):    Complete, "New_Input", "Level_n", "Level_Progress", score money
// - LogLevelFailed(n, enemiesLeft): Fail,    "New_Input", "Level_n", "Level_Progress", score enemiesLeft
// The game's other analytics events are in GameAnalyticsEvents.

#include <cstdint>
#include <string>

#include "Platform/Engine/ScriptBehaviour.h"

class GameAnalyticsManager : public Engine::ScriptBehaviour {
 public:
  static void LogLevelStart(std::int32_t level);
  // `money`: the wallet after banking the level's coins.
  static void LogLevelComplete(std::int32_t level, std::int32_t money);
  // `enemiesLeft`: the enemies not yet dead.
  static void LogLevelFailed(std::int32_t level, std::int32_t enemiesLeft);

  // "World_1".
  static std::string GetCurrentWorldName();
  // GameInstance::currentLevelIndex in decimal.
  static std::string GetCurrentLevelName();

 protected:
  void Start() override;
};
