#pragma once
// The local cross-promotion server run inside the player (`--crosspromo-server PORT`): the
// sample campaigns of App/CrossPromoServer on 127.0.0.1, the SDK's cross-promotion network
// pointed at it, a simulated viewer in front of the publisher library's full-screen views
// (each ad clicked once, then closed; rewarded ones with the reward), and the tracking pings
// the server received for the run's summary.
//
//   LocalCrossPromotion local;
//   if (!local.Start(port, persistentData, error)) ...   // before the core starts
//   ... frames ...
//   for (const std::string& line : local.SummaryLines()) std::cout << line << "\n";
//
// Main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Velmarin::Tools {
class CrossPromoServer;
}

namespace Velmarin::Player {

class LocalCrossPromotion {
 public:
  LocalCrossPromotion();
  ~LocalCrossPromotion();
  LocalCrossPromotion(const LocalCrossPromotion&) = delete;
  LocalCrossPromotion& operator=(const LocalCrossPromotion&) = delete;

  // Starts the server on `port` (0: a free one), logging to "crosspromo-server.log" in
  // `persistentData`, points the configuration resource "Core/config" at it and sets up the
  // viewer. False, with the reason in `error`, when the server cannot start or the
  // configuration cannot be read.
  bool Start(std::int32_t port, const std::filesystem::path& persistentData, std::string& error);
  void Stop();

  // "Cross-promotion server http://127.0.0.1:PORT: Q queue queries, I impression pings, C
  // click pings", then one line per tracking ping ("  GET /track/impression?...").
  std::vector<std::string> SummaryLines() const;

 private:
  std::unique_ptr<Tools::CrossPromoServer> server_;
};

}  // namespace Velmarin::Player
