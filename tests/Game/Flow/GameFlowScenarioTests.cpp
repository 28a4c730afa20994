// A scripted run of the shipped "Game" scene from boot: levels won and lost through the
// hub, an upgrade bought on the way, and the saved state read back after a simulated
// restart of the process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/AdsManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Game/Game/Upgrades/UpgradeElement.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/SceneManager.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

class GameFlowScenarioTest : public FlowTest {
 protected:
  // The shipped boot chain: "PreLoading" (build index 0, with the kept-alive ads bridge)
  // loads index 1, "Loading", which loads "Game"; the level is playable once this returns.
  void BootIntoGame() {
    Engine::SceneManager::AddSceneFileToBuild("Scenes/PreLoading");
    Engine::SceneManager::AddSceneFileToBuild("Scenes/Loading");
    Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");
    Engine::Player::Boot();
    for (int frame = 0; frame < 10 && !GameInstance::currentLevel; ++frame) Engine::Player::Tick();
    // The shipped scenes, level templates and upgrade assets load without a content error.
    EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_EQ(AdsManager::Instance->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
  }

  static LevelBehaviour& Referee() {
    LevelBehaviour* referee = CurrentLevelInstance::levelBehaviour.Get();
    if (!referee) throw std::logic_error("no level is running");
    return *referee;
  }

  static std::string LevelName() {
    Engine::GameObject* level = GameInstance::currentLevel.Get();
    return level ? level->GetName() : std::string("<none>");
  }

  // Kills the running level's listed enemies (all, or `count` of them) as their deaths would.
  static void KillEnemies(std::size_t count = static_cast<std::size_t>(-1)) {
    std::vector<Engine::Ref<Enemy>> listed = Referee().enemies;
    for (std::size_t i = 0; i < listed.size() && i < count; ++i) {
      Enemy* enemy = listed[i].Get();
      ASSERT_NE(enemy, nullptr);
      enemy->state = EnemyState::dead;
      ActionManager::OnEnemyDie(enemy);
    }
  }

  // The player reaches the exit, wins, and presses the next-level button.
  static void WinAndGoOn() {
    ActionManager::OnMovingFinished();
    ActionManager::OnNextLevelPressed();
    Engine::Player::RunFor(1.5);
  }

  static void Buy(const std::string& assetName) {
    Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
    ASSERT_NE(upgrader, nullptr);
    GameUpgrade* wanted = nullptr;
    for (const auto& u : upgrader->upgradesList) {
      if (u && u->AssetName() == assetName) wanted = u.Get();
    }
    ASSERT_NE(wanted, nullptr) << assetName;
    UpgradeElement& row = Engine::GameObject::Create("Row").AddComponent<UpgradeElement>();
    row.currentUpgrade = wanted;
    row.BuyUpgrade();
    Engine::Object::Destroy(row.GetGameObject());
  }
};

TEST_F(GameFlowScenarioTest, WinsALossAndAPurchaseSurviveARestart) {
  StartCore({.ads = true, .rateMe = true});
  BootIntoGame();
  ASSERT_EQ(LevelName(), "Level_01(Clone)");
  EXPECT_EQ(GameInstance::currentLevelIndex, 0);
  EXPECT_EQ(Referee().levelName, "Courtyard");
  EXPECT_EQ(Referee().enemiesOnLevelCount, 1);
  ASSERT_TRUE(Referee().player);
  EXPECT_EQ(Referee().player->bulletCount, 4);
  EXPECT_EQ(Referee().levelSettings->bulletsRicochetCount, 1);

  // Level 1: one enemy worth 10.
  KillEnemies();
  EXPECT_EQ(MoneyInstance::levelMoney, 10);
  WinAndGoOn();
  EXPECT_EQ(MoneyInstance::money, 10);
  ASSERT_EQ(LevelName(), "Level_02(Clone)");

  // Level 2: two enemies.
  EXPECT_EQ(Referee().enemiesOnLevelCount, 2);
  KillEnemies();
  WinAndGoOn();
  EXPECT_EQ(MoneyInstance::money, 30);
  ASSERT_EQ(LevelName(), "Level_03(Clone)");
  EXPECT_FLOAT_EQ(Referee().levelSettings->enemyHp, 1.2f);

  // On level 3 the debug menu adds coins and the player buys more bullets, then loses:
  // one of three enemies down, the last bullet gone.
  ActionManager::OnChangeMoney(100);
  Buy("MoreBullets");
  EXPECT_EQ(MoneyInstance::money, 30);
  KillEnemies(1);
  ShootLastBullet();
  EXPECT_TRUE(Referee().HasEnded());
  EXPECT_EQ(MoneyInstance::money, 40);
  ActionManager::OnRestartLevelPressed();
  Engine::Player::RunFor(1.5);
  ASSERT_EQ(LevelName(), "Level_03(Clone)");
  EXPECT_EQ(GameInstance::currentLevelIndex, 2);
  EXPECT_EQ(Referee().player->bulletCount, 5);

  EXPECT_EQ(SentIds(Kind::Progression),
            (std::vector<std::string>{"Start:New_Input:Level_1:Level_Progress", "Complete:New_Input:Level_1:Level_Progress",
                                      "Start:New_Input:Level_2:Level_Progress", "Complete:New_Input:Level_2:Level_Progress",
                                      "Start:New_Input:Level_3:Level_Progress", "Complete:New_Input:Level_3:up_More_Bullets",
                                      "Fail:New_Input:Level_3:Level_Progress", "Start:New_Input:Level_3:Level_Progress"}));
  // Level numbers below 15 ask for no interstitial.
  EXPECT_TRUE(Ads().interstitial->shows.empty());
  EXPECT_EQ(ReviewRequests(), 0u);

  // The process dies here; only what reached the disk counts.
  SimulateRestart();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("CurrentLevelIndex", -1), 2);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money", -1), 40);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("PurchasedUpgradesCount", -1), 1);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_0"), "MoreBullets");

  // The next run resumes there, with the wallet and the upgrade.
  StartCore({});
  BootIntoGame();
  EXPECT_EQ(LevelName(), "Level_03(Clone)");
  EXPECT_EQ(MoneyInstance::money, 40);
  ASSERT_TRUE(Referee().player);
  EXPECT_EQ(Referee().player->bulletCount, 5);
  EXPECT_EQ(SentIds(Kind::Progression), std::vector<std::string>{"Start:New_Input:Level_3:Level_Progress"});
}

// The process dies right after a level end, before the next level starts: the coins of the
// level and the progress it earned are on disk together, so the level is neither paid twice
// nor lost.
TEST_F(GameFlowScenarioTest, AProcessKilledAfterALevelEndKeepsItsCoinsAndItsProgressTogether) {
  StartCore({});
  BootIntoGame();
  KillEnemies();
  ActionManager::OnMovingFinished();  // the win: the level end banks the pot
  ASSERT_TRUE(Referee().HasEnded());
  EXPECT_EQ(MoneyInstance::money, 10);

  SimulateRestart();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money", -1), 10);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("CurrentLevelIndex", -1), 1);
  StartCore({});
  BootIntoGame();
  EXPECT_EQ(LevelName(), "Level_02(Clone)");
  EXPECT_EQ(MoneyInstance::money, 10);
}

TEST_F(GameFlowScenarioTest, TheTenthLevelWonAsksForAReviewAndLevelFifteenForAnInterstitial) {
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", 9);
  StartCore({.ads = true, .rateMe = true});
  BootIntoGame();
  EXPECT_EQ(LevelName(), "Level_02(Clone)");  // index 9 of eight templates
  KillEnemies();
  WinAndGoOn();
  EXPECT_EQ(ReviewRequests(), 1u);
  for (int level = 11; level <= 15; ++level) {
    KillEnemies();
    WinAndGoOn();
  }
  EXPECT_EQ(GameInstance::currentLevelIndex, 15);
  // The level-15 win asked for one; the unit was not ready, so it waits for Ready.
  EXPECT_EQ(Ads().interstitial->Ready().Count(), 1u);
  Ads().interstitial->BecomeReady();
  Engine::Player::RunFor(1.1);
  EXPECT_EQ(Ads().interstitial->shows.size(), 1u);
}

}  // namespace
}  // namespace FlowTesting
