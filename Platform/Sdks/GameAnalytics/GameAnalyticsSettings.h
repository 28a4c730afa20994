#pragma once
// What a test or a demo run can change about the simulated game-analytics SDK (see
// GameAnalyticsSimulation). The resource currencies and item types are the SDK's own
// configuration, which a real project keeps in the SDK's settings: a resource event naming
// another currency or item type is refused. The defaults are this game's.

#include <string>
#include <vector>

namespace GameAnalyticsSDK {

struct GameAnalyticsSettings {
  // Event submission: when off, every event is dropped with a warning (initialization is
  // not affected).
  bool enabled = true;
  // Initialize fails: it logs an error and the SDK stays uninitialized.
  bool initializationFails = false;
  // Append each sent event to the events file in the persistent-data directory.
  bool writeEventsFile = true;
  std::vector<std::string> resourceCurrencies{"coins"};
  std::vector<std::string> resourceItemTypes{"looting", "upgrade0"};
};

}  // namespace GameAnalyticsSDK
