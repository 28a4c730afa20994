/*
 * Gives tests and tools access to the one shared SDK state. Settings and events are copied out
 * under its mutex, so a caller can walk the list while the SDK adds to it; changing a setting
 * means editing such a copy and handing the whole struct back.
 */
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"

#include "Platform/Sdks/GameAnalytics/GameAnalyticsState.h"

namespace GameAnalyticsSDK {

GameAnalyticsSettings GameAnalyticsSimulation::Settings() {
  auto& s = GameAnalyticsState::Instance();
  std::lock_guard lock(s.mutex);
  return s.settings;
}

void GameAnalyticsSimulation::SetSettings(GameAnalyticsSettings settings) {
  auto& s = GameAnalyticsState::Instance();
  std::lock_guard lock(s.mutex);
  s.settings = std::move(settings);
}

std::vector<GameAnalyticsEvent> GameAnalyticsSimulation::Events() {
  auto& s = GameAnalyticsState::Instance();
  std::lock_guard lock(s.mutex);
  return s.events;
}

void GameAnalyticsSimulation::ClearEvents() {
  auto& s = GameAnalyticsState::Instance();
  std::lock_guard lock(s.mutex);
  s.events.clear();
}

std::string GameAnalyticsSimulation::EventsFilePath() { return GameAnalyticsState::EventsPath(); }

void GameAnalyticsSimulation::Reset() {
  auto& s = GameAnalyticsState::Instance();
  std::lock_guard lock(s.mutex);
  // Cleared field by field because the state owns the locked std::mutex and so cannot be assigned
  // as a whole.
  s.settings = {};
  s.initialized = false;
  s.sessionNum = 0;
  s.events.clear();
  s.progressionTries.clear();
}

}  // namespace GameAnalyticsSDK
