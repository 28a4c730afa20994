/*
 * Initializes the analytics SDK when the component starts and reports how levels begin and end.
 * The three Log methods are static and need no instance, but they send through the SDK that Start
 * initializes. They share their first three event fields, so the events of one level differ only
 * in status and score.
 */
#include "Game/Managers/GameAnalyticsManager.h"

#include "Game/Game/GameInstance.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/Object.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"

using GameAnalyticsSDK::GameAnalytics;
using GameAnalyticsSDK::GAProgressionStatus;

void GameAnalyticsManager::Start() {
  // Without this the object would be destroyed with its scene when another one is loaded.
  Engine::Object::DontDestroyOnLoad(GetGameObject());
  GameAnalytics::Initialize();
}

void GameAnalyticsManager::LogLevelStart(std::int32_t level) {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, GameAnalyticsEvents::Progression01,
                                     GameAnalyticsEvents::LevelName(level), GameAnalyticsEvents::LevelProgress);
}

void GameAnalyticsManager::LogLevelComplete(std::int32_t level, std::int32_t money) {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, GameAnalyticsEvents::Progression01,
                                     GameAnalyticsEvents::LevelName(level), GameAnalyticsEvents::LevelProgress, money);
}

void GameAnalyticsManager::LogLevelFailed(std::int32_t level, std::int32_t enemiesLeft) {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Fail, GameAnalyticsEvents::Progression01,
                                     GameAnalyticsEvents::LevelName(level), GameAnalyticsEvents::LevelProgress,
                                     enemiesLeft);
}

std::string GameAnalyticsManager::GetCurrentWorldName() { return "World_1"; }

// The index itself, one less than the level number used in the events: at index 4 this gives "4",
// while the events say "Level_5".
std::string GameAnalyticsManager::GetCurrentLevelName() { return std::to_string(GameInstance::currentLevelIndex); }
