#pragma once
// The simulated mediation SDK's side for tests, demos and the debug tool: its settings,
// the calls it received, what it sent, and a reset.
//
//   LevelPlaySimulation::Reset();
//   auto settings = LevelPlaySimulation::Settings();
//   settings.interstitial.fillRate = 0.5;
//   LevelPlaySimulation::SetSettings(settings);
//   LevelPlaySimulation::LoadSettingsFile("levelplay-settings.json");   // a demo run (see
//                                    // levelplay-settings.example.json beside this header)
//   ... frames ...
//   for (const LevelPlayCall& call : LevelPlaySimulation::Calls()) ...
//
// The sent file is "levelplay-events.jsonl" in the persistent-data directory, one JSON
// object per line with "type" and "time" (seconds of unscaled engine time):
//   {"type":"init","app_key":"...","user_id":"...","consent":true,"segment":"...","metadata":{...}}
//   {"type":"load","ad_unit":"interstitial","placement":"","filled":true,"instance":"Bidding"}
//   {"type":"impression","ad_unit":"rewarded_video","placement":"level_end","ad_network":"...","revenue":0.02}
//   {"type":"click",...}  {"type":"reward","placement":"...","reward_name":"...","reward_amount":1}
// Nothing is written while the directory is not set.

#include <string>
#include <vector>

#include "Platform/Sdks/LevelPlay/LevelPlaySettings.h"

namespace LevelPlaySDK {

// One call of the SDK's agent: its name and its arguments as text ("true"/"false" for flags).
struct LevelPlayCall {
  std::string name;
  std::vector<std::string> arguments;

  bool operator==(const LevelPlayCall&) const = default;
};

class LevelPlaySimulation {
 public:
  static constexpr const char* EventsFileName = "levelplay-events.jsonl";
  // A demo run's settings: when the persistent-data directory holds this file at the SDK's
  // `init` and no settings were given (SetSettings, LoadSettingsFile) since the last reset,
  // the SDK reads its settings from it.
  static constexpr const char* SettingsFileName = "levelplay-settings.json";

  static LevelPlaySettings Settings();
  // Takes effect for the next call (the generator restarts from the new seed).
  static void SetSettings(LevelPlaySettings settings);
  // Reads settings from a JSON file over the current ones. A missing or unreadable file,
  // or one that is not a JSON object, keeps the current settings and logs an error; a key of
  // the wrong type keeps its value and logs a warning. True when the file was applied.
  static bool LoadSettingsFile(const std::string& path);

  // The calls received so far, oldest first.
  static std::vector<LevelPlayCall> Calls();
  static void ClearCalls();
  // The sent lines so far (as written to the file), oldest first.
  static std::vector<std::string> SentLines();
  static std::string EventsFilePath();

  // What the SDK holds now.
  static bool IsInitialized();
  static std::string UserId();
  static std::string SegmentName();
  static bool IsBannerVisible();
  // Callbacks waiting for their time.
  static std::size_t PendingCallbacks();

  // The user clicks the banner on screen: onAdClickedEvent, then onAdLeftApplicationEvent.
  // False when no banner is visible.
  static bool ClickBanner();

  // Back to the start of a process: not initialized, default settings, no loaded ads, no
  // pending callbacks, no calls; the SDK's handlers are kept. The sent file stays.
  static void Reset();
};

}  // namespace LevelPlaySDK
