/*
 * Checks which analytics events the game's calls leave in the simulated GameAnalytics SDK, and how
 * two manager components live in the engine. The event tests initialize the SDK and then work
 * through tables: SentBy clears the recorded events, runs one call and hands back the single event
 * it left, which is compared field by field with its table row. The component tests drive
 * Engine::Player instead, because starting and clearing away duplicates happen on a tick.
 * Simulation, manager instance and level index are shared statics, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Game/Game/GameInstance.h"
#include "Game/Managers/DTDAnalyticsManager.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/GameTest.h"

namespace {

using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using GameAnalyticsSDK::GameAnalytics;
using GameAnalyticsSDK::GameAnalyticsEvent;
using GameAnalyticsSDK::GameAnalyticsSimulation;
using GameAnalyticsSDK::GAProgressionStatus;
using GameAnalyticsSDK::GAResourceFlowType;
using GameTesting::GameTest;
using Kind = GameAnalyticsEvent::Kind;

// The SDK initialized, keeping its events in memory only.
class GameAnalyticsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Leaves GameAnalytics::Initialize to the tests, since the first one checks the state before
    // the SDK is initialized.
    GameTesting::ResetGameAnalytics();
  }
  void TearDown() override {
    GameAnalyticsSimulation::Reset();
    // ResetGameStatics does not touch this holder, so without this line the instance of one test
    // would still be set in the next.
    DTDAnalyticsManager::Instance.Reset();
    GameTest::TearDown();
  }

  // The one event the SDK sent for `send`.
  static GameAnalyticsEvent SentBy(const std::function<void()>& send) {
    // Drops what earlier calls recorded, so the count below covers this one call even when a test
    // uses SentBy in a loop.
    GameAnalyticsSimulation::ClearEvents();
    send();
    const auto events = GameAnalyticsSimulation::Events();
    // An EXPECT rather than an ASSERT, because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns one. The next line therefore has to cope with an
    // empty list, where front() would be undefined.
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? GameAnalyticsEvent{} : events.front();
  }
};

TEST_F(GameAnalyticsTest, TheManagerKeepsItsObjectAndInitializesTheSdkWhenItStarts) {
  Engine::SceneManager::AddToBuild("Boot", [](Engine::Scene) {
    Engine::GameObject::Create("Analytics").AddComponent<GameAnalyticsManager>();
  });
  Engine::Player::Boot();
  // Boot alone loads the scene but does not start the manager; the SDK is initialized on the first
  // tick. Checking both sides pins the work to the start step.
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  Engine::Player::Tick();
  EXPECT_TRUE(GameAnalytics::IsInitialized());
  auto* manager = Engine::GameObject::Find("Analytics");
  ASSERT_NE(manager, nullptr);
  // The manager has left the "Boot" scene for the engine's persistent scene, so a later scene load
  // does not take it away.
  EXPECT_EQ(manager->GetScene().Name(), "DontDestroyOnLoad");
}

struct Progression {
  std::string name;
  std::function<void()> send;
  GAProgressionStatus status;
  std::string progression02;
  std::string progression03;
  // Empty when the event must carry no score at all, which differs from a score of 0.
  std::optional<std::int32_t> score;
};

// All four calls share progression01. A bought upgrade is reported as a completed progression:
// UpgradeBought(4, "More Bullets", 2) gives "Level_4", then "up_More_Bullets" in place of
// "Level_Progress", and the 2 as score.
TEST_F(GameAnalyticsTest, ProgressionEventsCarryTheirStatusPartsAndScore) {
  GameAnalytics::Initialize();
  const std::vector<Progression> cases = {
      {"level start", [] { GameAnalyticsManager::LogLevelStart(10); }, GAProgressionStatus::Start, "Level_10",
       "Level_Progress", std::nullopt},
      {"level complete", [] { GameAnalyticsManager::LogLevelComplete(2, 340); }, GAProgressionStatus::Complete,
       "Level_2", "Level_Progress", 340},
      {"level failed", [] { GameAnalyticsManager::LogLevelFailed(58, 3); }, GAProgressionStatus::Fail, "Level_58",
       "Level_Progress", 3},
      {"upgrade bought", [] { GameAnalyticsEvents::UpgradeBought(4, "More Bullets", 2); },
       GAProgressionStatus::Complete, "Level_4", "up_More_Bullets", 2},
  };
  for (const auto& c : cases) {
    const auto e = SentBy(c.send);
    EXPECT_EQ(e.kind, Kind::Progression) << c.name;
    EXPECT_EQ(e.progressionStatus, c.status) << c.name;
    EXPECT_EQ(e.progression01, "New_Input") << c.name;
    EXPECT_EQ(e.progression02, c.progression02) << c.name;
    EXPECT_EQ(e.progression03, c.progression03) << c.name;
    EXPECT_EQ(e.score, c.score) << c.name;
  }
}

// Coins gained are a Source and coins spent a Sink; the amount stays positive in both, the flow
// type alone tells the direction. Comparing floats exactly works because 125 and 120 have exact
// float values.
TEST_F(GameAnalyticsTest, ResourceEventsCarryTheirFlowCurrencyAmountAndItem) {
  GameAnalytics::Initialize();
  const auto looted = SentBy([] { GameAnalyticsEvents::CoinsLooted(125); });
  EXPECT_EQ(looted.kind, Kind::Resource);
  EXPECT_EQ(looted.flowType, GAResourceFlowType::Source);
  EXPECT_EQ(looted.currency, "coins");
  EXPECT_EQ(looted.amount, 125.0f);
  EXPECT_EQ(looted.itemType, "looting");
  EXPECT_EQ(looted.itemId, "on_level");

  const auto spent = SentBy([] { GameAnalyticsEvents::UpgradeSpent(120.0f, "Extra Ricochet Shot"); });
  EXPECT_EQ(spent.flowType, GAResourceFlowType::Sink);
  EXPECT_EQ(spent.currency, "coins");
  EXPECT_EQ(spent.amount, 120.0f);
  EXPECT_EQ(spent.itemType, "upgrade0");
  EXPECT_EQ(spent.itemId, "up_Extra_Ricochet_Shot");
}

TEST_F(GameAnalyticsTest, DesignEventsCarryTheirNameAndTheLevelNumber) {
  GameAnalytics::Initialize();
  struct Case {
    std::function<void()> send;
    std::string eventId;
    // The level number as a float, or empty where the level is part of the event id:
    // WinAndRestart(10) sends "win_and_restart:Level_10" and no value.
    std::optional<float> value;
  };
  const std::vector<Case> cases = {
      {[] { GameAnalyticsEvents::LastBulletProblemLoading(7); }, "last_bullet_rewarded:problem_loading", 7.0f},
      {[] { GameAnalyticsEvents::LastBulletButtonShown(8); }, "last_bullet_rewarded:button_shown", 8.0f},
      {[] { GameAnalyticsEvents::LastBulletButtonClicked(9); }, "last_bullet_rewarded:button_clicked", 9.0f},
      {[] { GameAnalyticsEvents::WinAndRestart(10); }, "win_and_restart:Level_10", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto e = SentBy(c.send);
    EXPECT_EQ(e.kind, Kind::Design) << c.eventId;
    EXPECT_EQ(e.eventId, c.eventId);
    EXPECT_EQ(e.value, c.value) << c.eventId;
  }
}

// The action is passed through as given, while the function called decides type and placement:
// RewardedAd gives RewardedVideo at "last_bullet", InterstitialAd gives Interstitial at
// "between_levels".
TEST_F(GameAnalyticsTest, AdEventsNameTheNetworkAndThePlacementOfTheirUnit) {
  GameAnalytics::Initialize();
  struct Case {
    std::function<void()> send;
    GAAdAction action;
    GAAdType type;
    std::string placement;
  };
  const std::vector<Case> cases = {
      {[] { GameAnalyticsEvents::RewardedAd(GAAdAction::Request); }, GAAdAction::Request, GAAdType::RewardedVideo,
       "last_bullet"},
      {[] { GameAnalyticsEvents::RewardedAd(GAAdAction::FailedShow); }, GAAdAction::FailedShow,
       GAAdType::RewardedVideo, "last_bullet"},
      {[] { GameAnalyticsEvents::RewardedAd(GAAdAction::RewardReceived); }, GAAdAction::RewardReceived,
       GAAdType::RewardedVideo, "last_bullet"},
      {[] { GameAnalyticsEvents::InterstitialAd(GAAdAction::Show); }, GAAdAction::Show, GAAdType::Interstitial,
       "between_levels"},
      {[] { GameAnalyticsEvents::InterstitialAd(GAAdAction::Clicked); }, GAAdAction::Clicked, GAAdType::Interstitial,
       "between_levels"},
  };
  for (const auto& c : cases) {
    const auto e = SentBy(c.send);
    EXPECT_EQ(e.kind, Kind::Ad);
    EXPECT_EQ(e.adAction, c.action);
    EXPECT_EQ(e.adType, c.type);
    EXPECT_EQ(e.adSdkName, "tarn");
    EXPECT_EQ(e.adPlacement, c.placement);
  }
}

TEST(GameAnalyticsTexts, LevelNamesAndUpgradeItemIds) {
  EXPECT_EQ(GameAnalyticsEvents::LevelName(10), "Level_10");
  EXPECT_EQ(GameAnalyticsEvents::LevelName(1), "Level_1");
  EXPECT_EQ(GameAnalyticsEvents::UpgradeItemId("More Bullets"), "up_More_Bullets");
  EXPECT_EQ(GameAnalyticsEvents::UpgradeItemId("Damage"), "up_Damage");
  // Each blank turns into one underscore, with no trimming or merging: two blanks give "__" and
  // the trailing one gives a final "_".
  EXPECT_EQ(GameAnalyticsEvents::UpgradeItemId("Two  Blanks "), "up_Two__Blanks_");
  EXPECT_EQ(GameAnalyticsManager::GetCurrentWorldName(), "World_1");
  // The current level name is the bare index as text, without the "Level_" prefix and without
  // adding 1.
  GameInstance::currentLevelIndex = 57;
  EXPECT_EQ(GameAnalyticsManager::GetCurrentLevelName(), "57");
  // A plain TEST has no fixture to reset the statics, so the index is put back by hand.
  GameInstance::currentLevelIndex = 0;
}

TEST_F(GameAnalyticsTest, TheDtdManagerIsOneKeptInstanceThatOnlyAnnouncesItself) {
  auto& first = Engine::GameObject::Create("Dtd").AddComponent<DTDAnalyticsManager>();
  auto& second = Engine::GameObject::Create("Dtd (copy)").AddComponent<DTDAnalyticsManager>();
  EXPECT_EQ(DTDAnalyticsManager::Instance.Get(), &first);
  // Taken before the tick, while the duplicate still exists. Afterwards the plain reference
  // `second` must not be used; the Ref can still be asked whether its object is there.
  Engine::Ref<DTDAnalyticsManager> copy = second;
  Engine::Player::Tick();

  EXPECT_FALSE(copy);
  EXPECT_EQ(first.GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
  // Compares the whole log, so it also shows that the duplicate was gone before it could announce
  // itself a second time.
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"[DTDAnalyticsManager.Start] DTD Init Android"});
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
}

}  // namespace
