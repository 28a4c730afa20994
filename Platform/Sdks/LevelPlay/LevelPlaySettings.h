#pragma once
// What a test or a demo run can change about the simulated mediation SDK (see
// LevelPlaySimulation). Every random draw (fill, latency jitter, clicks, failed shows) comes
// from one generator seeded with `seed`, so a run with the same settings and calls repeats
// exactly. Times are seconds of the engine's unscaled time.
//
// Settings file (JSON; every key optional, a missing key keeps its default):
//   { "seed": 7, "initializationDelay": 0.5, "initializationCompletes": true,
//     "rewarded":     { "fillRate": 0.9, "loadLatency": 1.5, "loadLatencyJitter": 0.5,
//                       "revenue": 0.02, "adNetwork": "simulated", "instanceName": "Bidding",
//                       "showDuration": 5, "clickRate": 0.1, "showFailRate": 0 },
//     "interstitial": { ... }, "banner": { ... },
//     "rewardName": "Virtual Item", "rewardAmount": 1,
//     "placementCaps": { "level_end": 3 } }

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace LevelPlaySDK {

struct LevelPlayAdUnitSettings {
  // The share of loads that fill (0 to 1).
  double fillRate = 1.0;
  // Seconds from a load request to its outcome, plus a uniform jitter in [0, jitter).
  double loadLatency = 1.0;
  double loadLatencyJitter = 0.0;
  // Revenue of one impression (US dollars; times 1000 is the eCPM).
  double revenue = 0.01;
  std::string adNetwork = "simulated_network";
  std::string instanceName = "Bidding";
  // Seconds from opened to closed (fullscreen units).
  double showDuration = 3.0;
  // The share of shows the user clicks, and of shows that fail to open.
  double clickRate = 0.0;
  double showFailRate = 0.0;
};

struct LevelPlaySettings {
  std::uint32_t seed = 1;
  double initializationDelay = 0.5;
  // When false, `init` never reports its completion (a start that hangs).
  bool initializationCompletes = true;
  LevelPlayAdUnitSettings rewarded{1.0, 1.0, 0.0, 0.02, "simulated_network", "Bidding", 5.0, 0.0, 0.0};
  LevelPlayAdUnitSettings interstitial{1.0, 1.0, 0.0, 0.01, "simulated_network", "Bidding", 3.0, 0.0, 0.0};
  LevelPlayAdUnitSettings banner{1.0, 1.0, 0.0, 0.001, "simulated_network", "Bidding", 0.0, 0.0, 0.0};
  std::string rewardName = "Virtual Item";
  std::int32_t rewardAmount = 1;
  // Shows allowed per placement in one process; a placement not listed is never capped.
  std::map<std::string, std::int32_t> placementCaps;

  // The settings read from JSON text over `defaults`: keys that are missing keep the
  // defaults' values. Nothing for text that is not a JSON object; a key whose value has the
  // wrong type or range is left at its default and reported in `problems` (one line each).
  static std::optional<LevelPlaySettings> FromJson(std::string_view text, const LevelPlaySettings& defaults,
                                                   std::string& problems);
};

}  // namespace LevelPlaySDK
