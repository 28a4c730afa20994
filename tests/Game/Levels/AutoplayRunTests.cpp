// The shipped "Game" scene played by the autoplay bot through the scripted input: every
// shipped level can be won with a fixed seed, the run saves its progress, and a level that
// can never end is cut off by the bot's time limit; between levels the bot buys what the
// wallet affords on the end screen through the rows' buy buttons.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Game/GameInstance.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "tests/Game/Levels/LevelsTestSupport.h"

namespace LevelsTesting {
namespace {

constexpr std::int32_t ShippedLevels = 8;

class AutoplayRunTest : public LevelsTest {
 protected:
  std::vector<AutoplayBot::LevelResult> Play(AutoplayBot::Options options, std::int32_t frameCap) {
    AutoplayBot bot(options);
    Engine::Player::Boot();
    bot.Start();
    std::int32_t frames = 0;
    while (!bot.Finished() && frames < frameCap) {
      Engine::Player::RunFrames(60);
      frames += 60;
    }
    bot.Stop();
    // The last "next level" press takes effect: the next level loads and saves the progress.
    Engine::Player::RunFrames(150);
    return bot.Results();
  }
};

struct ShoppingCase {
  bool buy;
  std::vector<std::pair<std::string, float>> bought;
  std::int32_t wallet;
};

class AutoplayShoppingTest : public AutoplayRunTest, public ::testing::WithParamInterface<ShoppingCase> {};

TEST_P(AutoplayShoppingTest, BetweenLevelsTheBotBuysWhatTheWalletAffordsThroughTheBuyButtons) {
  const ShoppingCase& c = GetParam();
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");
  Engine::PlayerPrefs::SetInt("money", 200);
  // The pointer events' router, which the SDK's input service makes in the program.
  Engine::SceneManager::SceneLoaded().Add([](Engine::Scene, Engine::LoadSceneMode) {
    Engine::GameObject::Create("EventSystem").AddComponent<Engine::UI::EventSystem>();
  });
  Engine::Random::InitState(7);
  AutoplayBot::Options options;
  options.levels = 1;
  options.seed = 7;
  options.buyUpgrades = c.buy;
  const auto results = Play(options, 60 * 180);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].won);
  EXPECT_EQ(results[0].coins, 10);
  EXPECT_EQ(results[0].upgradesBought, c.bought);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money"), c.wallet);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("PurchasedUpgradesCount"), static_cast<std::int32_t>(c.bought.size()));
}

// 200 coins and the first level's 10: more bullets for 100, 20 and 50; 70 is beyond the 40
// left. Without shopping the wallet stays.
INSTANTIATE_TEST_SUITE_P(
    Wallets, AutoplayShoppingTest,
    ::testing::Values(ShoppingCase{true, {{"More Bullets", 100.0f}, {"More Bullets", 20.0f}, {"More Bullets", 50.0f}}, 40},
                      ShoppingCase{false, {}, 210}),
    [](const ::testing::TestParamInfo<ShoppingCase>& p) { return p.param.buy ? "Buying" : "NotBuying"; });

TEST_F(AutoplayRunTest, TheBotWinsEveryShippedLevelWithAFixedSeed) {
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");
  Engine::Random::InitState(7);
  AutoplayBot::Options options;
  options.levels = ShippedLevels;
  options.seed = 7;
  const auto results = Play(options, ShippedLevels * 60 * 180);
  ASSERT_EQ(results.size(), static_cast<std::size_t>(ShippedLevels));
  std::set<std::string> names;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const AutoplayBot::LevelResult& r = results[i];
    SCOPED_TRACE(r.levelName);
    EXPECT_EQ(r.levelNumber, static_cast<std::int32_t>(i) + 1);
    EXPECT_TRUE(r.won);
    EXPECT_FALSE(r.timedOut);
    EXPECT_GE(r.shots, 1);
    EXPECT_GT(r.coins, 0);
    names.insert(r.levelName);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(ShippedLevels));  // eight different templates
  // The progress is saved: the next run starts at the ninth level, the wallet is kept.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("CurrentLevelIndex"), ShippedLevels);
  EXPECT_GT(Engine::PlayerPrefs::GetInt("money"), 0);
  // The shipped content loads without a content error.
  for (const std::string& line : log.Messages(Engine::LogType::Error)) {
    EXPECT_EQ(line.find("Content file"), std::string::npos) << line;
  }
}

class AutoplayStuckLevelTest : public AutoplayRunTest, public ::testing::WithParamInterface<float> {};

TEST_P(AutoplayStuckLevelTest, ALevelThatNeverEndsIsRecordedAsLostAtTheTimeLimit) {
  // A level with an enemy but no character: nothing can shoot, so it never ends by itself;
  // at time scale 0 the game is frozen as well, and the limit still cuts it off.
  Engine::SceneManager::AddToBuild("Game", [](Engine::Scene) {
    Engine::Content::LoadSceneObjectsFromText(R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelBehaviour", "fields": {"levelName": "Stuck", "enemiesParent": {"ref": 2}}}],
       "children": [{"id": 2, "name": "Enemies", "children": [
         {"instance": "Prefabs/Enemies/Enemy", "name": "Guard", "transform": {"position": [0, 0, 6]}}]}]}]})",
                                              "Scenes/Stuck");
  });
  Engine::Time::SetTimeScale(GetParam());
  AutoplayBot::Options options;
  options.levels = 2;
  options.levelTimeLimitSeconds = 5.0f;
  const auto results = Play(options, 60 * 60);
  Engine::Time::SetTimeScale(1.0f);
  ASSERT_EQ(results.size(), 2u);
  for (const AutoplayBot::LevelResult& r : results) {
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.shots, 0);
    EXPECT_NEAR(r.seconds, 5.0, 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AutoplayStuckLevelTest, ::testing::Values(1.0f, 0.0f));

TEST_F(AutoplayRunTest, TheDragFacesAwayFromTheWantedHeading) {
  // Without a camera the screen axes are the world's: a shot along +z pulls straight down.
  const auto [from, to] = AutoplayBot::DragForYaw(0.0f, 100.0f);
  EXPECT_NEAR(to.x - from.x, 0.0f, 1e-3f);
  EXPECT_NEAR(to.y - from.y, -100.0f, 1e-3f);
  const auto [from2, to2] = AutoplayBot::DragForYaw(90.0f, 100.0f);  // along +x: pull left
  EXPECT_NEAR(to2.x - from2.x, -100.0f, 1e-3f);
  EXPECT_NEAR(to2.y - from2.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace LevelsTesting
