#pragma once
// The simulated game-analytics SDK's state, shared by the SDK's calls (GameAnalytics) and
// the simulation's side (GameAnalyticsSimulation). Not for callers outside the SDK.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Sdks/GameAnalytics/GameAnalyticsEvent.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSettings.h"

namespace GameAnalyticsSDK {

struct GameAnalyticsState {
  std::mutex mutex;
  GameAnalyticsSettings settings;
  bool initialized = false;
  // Sessions started since the process began (or since the last reset).
  std::int32_t sessionNum = 0;
  std::vector<GameAnalyticsEvent> events;
  // Complete and Fail events per progression ("New_Input:Level_1:Level_Progress") since its
  // last Complete.
  std::map<std::string, std::int32_t, std::less<>> progressionTries;

  static GameAnalyticsState& Instance();
  // The events file's full path; empty while the persistent-data directory is not set or
  // cannot be read here.
  static std::string EventsPath();
};

}  // namespace GameAnalyticsSDK
