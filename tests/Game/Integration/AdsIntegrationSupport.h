#pragma once
// The game's ads over the real advertisements layer: the program's module list
// (App/ProgramModules.h) in a registry of its own, the shipped configuration resource
// ("Core/config"), the load-time hooks of the SDK core and of the game as the player
// registers them, the project's tags and layers, the simulated Java classes, and the
// simulated mediation SDK with settings the test chooses. `Boot()` runs the shipped scenes
// PreLoading -> Loading -> Game on the virtual clock; the core starts in its load-time hook.
//
//   auto sdk = LevelPlaySDK::LevelPlaySimulation::Settings();
//   sdk.rewarded.fillRate = 0.0;                       // a network that never fills
//   StartAt(/*levelIndex=*/14, sdk);                   // saved progress, then boot
//   RunFor(10.0);                                      // frames, unscaled seconds
//
// Between tests everything that lives for a process (the locator, the configuration cache,
// the dispatcher, the mediation holder and simulation, the game's statics) is reset.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsEvent.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySettings.h"
#include "tests/Game/GameTest.h"
#include "tests/Support/TempDirectory.h"

class LevelBehaviour;

namespace AdsIntegration {

class AdsIntegrationTest : public GameTesting::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The mediation SDK's settings for this run, the saved level index, then the boot into
  // "Game" (the level is running when it returns).
  void StartAt(std::int32_t levelIndex, const LevelPlaySDK::LevelPlaySettings& settings);
  void Boot();

  static void RunFor(double seconds);
  // Runs frames until `done` holds or `seconds` of unscaled time have passed; true when it held.
  static bool RunUntil(const std::function<bool()>& done, double seconds);

  static std::shared_ptr<Velmarin::Advertisements::IAdvertisementsService> Service();
  static std::shared_ptr<Velmarin::Advertisements::IRewardedController> Rewarded();
  static std::shared_ptr<Velmarin::Advertisements::IInterstitialController> Interstitial();
  static LevelBehaviour& Referee();

  // The mediation SDK's calls by name, and the lines it sent ("levelplay-events.jsonl").
  static std::size_t SdkCalls(const std::string& name);
  static std::vector<std::string> SentLines(const std::string& type);

  // The analytics ad events of one ad type, as their actions in the order sent.
  static std::vector<GameAnalyticsSDK::GAAdAction> AdActions(GameAnalyticsSDK::GAAdType adType);
  static std::vector<GameAnalyticsSDK::GameAnalyticsEvent> DesignEvents(const std::string& eventId);

  // Log lines (every kind) that contain `text`.
  std::size_t LogLines(const std::string& text) const;

  const std::filesystem::path& PersistentData() const { return directory_->Path(); }

 private:
  void ResetProcessState();

  std::unique_ptr<Velmarin::Testing::TempDirectory> directory_;
  std::unique_ptr<System::TypeRegistry> registry_;
};

}  // namespace AdsIntegration
