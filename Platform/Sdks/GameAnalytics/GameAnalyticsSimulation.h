#pragma once
// The simulated game-analytics SDK's side for tests, demos and the debug tool: its
// settings, the events it sent, and a reset.
//
//   GameAnalyticsSimulation::Reset();
//   auto settings = GameAnalyticsSimulation::Settings();
//   settings.initializationFails = true;
//   GameAnalyticsSimulation::SetSettings(settings);
//   ...
//   for (const GameAnalyticsEvent& e : GameAnalyticsSimulation::Events()) ...
//
// The events file is "gameanalytics-events.jsonl" in the persistent-data directory, one
// JSON object per line, appended as the SDK sends (nothing is written when the directory is
// not set). A session start writes {"category":"user"}; the events write
//   {"category":"progression","event_id":"Complete:New_Input:Level_2:Level_Progress","score":40,"attempt_num":1}
//   {"category":"resource","event_id":"Sink:coins:upgrade0:up_Damage","amount":-100}
//   {"category":"design","event_id":"last_bullet_rewarded:button_shown","value":2}
//   {"category":"ads","ad_action":"request","ad_type":"rewarded_video","ad_sdk_name":"tarn","ad_placement":"last_bullet"}
// each with "session_num" (1 for the process's first session) and "client_ts" (Unix
// seconds of the device clock). Session starts are not in `Events()`.

#include <string>
#include <vector>

#include "Platform/Sdks/GameAnalytics/GameAnalyticsEvent.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSettings.h"

namespace GameAnalyticsSDK {

class GameAnalyticsSimulation {
 public:
  static constexpr const char* EventsFileName = "gameanalytics-events.jsonl";

  static GameAnalyticsSettings Settings();
  // Takes effect for the next call.
  static void SetSettings(GameAnalyticsSettings settings);

  // The events sent so far, oldest first (a copy).
  static std::vector<GameAnalyticsEvent> Events();
  // Forgets the events kept in memory; the events file and the session stay.
  static void ClearEvents();
  // The full path of the events file; empty while the persistent-data directory is not set.
  static std::string EventsFilePath();

  // Back to the start of a process: not initialized, default settings, no events, no
  // progression attempts, no session. The events file is left as it is.
  static void Reset();
};

}  // namespace GameAnalyticsSDK
