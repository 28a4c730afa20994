// The shipped "Game" scene's HUD, screens and popups, booted through the real scene chain:
// the HUD shows the first level, a win opens the win screen with its holes and caption, a
// loss the lose screen, and the last bullet asks the ads bridge before offering an ad.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/UI/BulletCounterView.h"
#include "Game/Game/UI/CommendationsBehaviour.h"
#include "Game/Game/UI/MoneyCounterView.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Game/GameProjectSettings.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

// Each test calls BootIntoGame first and then raises hub events by hand. Shipped and Referee read
// the live scene and level, so they are of use only after that boot.
class GameSceneUiTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The field is static and outlives a test. -1 equals no level index, so the offer is not
    // blocked by a payout from an earlier test; TearDown resets it again for the tests that
    // follow.
    RewardedPopupBehaviour::lastUsedOnLevel = -1;
  }
  void TearDown() override {
    RewardedPopupBehaviour::lastUsedOnLevel = -1;
    FlowTest::TearDown();
  }

  // Boots the three scenes in their chain and ticks until a level exists. The loop gives up after
  // 10 frames, so a boot that never reaches a level ends in the failed check on levelBehaviour and
  // does not hang.
  void BootIntoGame() {
    StartCore({.ads = true});
    GameProjectSettings::Apply();  // the project's tags and layers, as the player sets them
    Engine::SceneManager::AddSceneFileToBuild("Scenes/PreLoading");
    Engine::SceneManager::AddSceneFileToBuild("Scenes/Loading");
    Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");
    Engine::Player::Boot();
    for (int frame = 0; frame < 10 && !GameInstance::currentLevel; ++frame) Engine::Player::Tick();
    Engine::Player::RunFrames(2);
    // Comparing with an empty list, not just a count, makes a failure print the logged errors
    // themselves.
    EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
    ASSERT_TRUE(CurrentLevelInstance::levelBehaviour);
  }

  // An object of the scene by path from a root, hidden ones included.
  static Engine::GameObject& Shipped(const std::string& root, const std::string& path) {
    Engine::GameObject* top = Engine::GameObject::Find(root);
    if (!top) throw std::logic_error("no " + root);
    Engine::Transform* found = top->GetTransform().Find(path);
    if (!found) throw std::logic_error("no " + root + "/" + path);
    return found->GetGameObject();
  }

  // Dereferences without a check, so it needs a level that has been loaded.
  static LevelBehaviour& Referee() { return *CurrentLevelInstance::levelBehaviour; }
};

TEST_F(GameSceneUiTest, TheHudShowsTheFirstLevel) {
  BootIntoGame();
  BulletCounterView* row = Shipped("HudCanvas", "Bullets").GetComponent<BulletCounterView>();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Referee().player);
  // The row is compared with the loaded player's own bullet count, so the test holds when the
  // level's ammunition is changed.
  EXPECT_EQ(row->bullets.size(), static_cast<std::size_t>(Referee().player->bulletCount));
  EXPECT_EQ(Shipped("HudCanvas", "Money/MoneyText").GetComponent<Engine::UI::Text>()->GetText(), "0$");
  Engine::GameObject& title = Shipped("HudCanvas", "LevelTitle/Title");
  EXPECT_TRUE(title.ActiveSelf());
  EXPECT_EQ(Shipped("HudCanvas", "LevelTitle/Title/LevelIndex").GetComponent<Engine::UI::Text>()->GetText(), "Level 1");
  EXPECT_FALSE(Shipped("HudCanvas", "LowAmmoBanner/Banner").ActiveSelf());
  EXPECT_FALSE(Shipped("ScreensCanvas", "WinScreen").ActiveSelf());
  EXPECT_FALSE(Shipped("ScreensCanvas", "LoseScreen").ActiveSelf());
  EXPECT_FALSE(Shipped("ScreensCanvas", "RewardedPopup/Window").ActiveSelf());
  CommendationsBehaviour* praise = Shipped("HudCanvas", "Commendations").GetComponent<CommendationsBehaviour>();
  ASSERT_NE(praise, nullptr);
  EXPECT_EQ(praise->commendation6, "Legendary!");

  // The level's enemy dies: its coin flies into the counter, which then shows the pot.
  ASSERT_FALSE(Referee().enemies.empty());
  Enemy* enemy = Referee().enemies[0].Get();
  ASSERT_NE(enemy, nullptr);
  // No shot is fired: the state is set first and the event raised by hand, so listeners see an
  // enemy that is already dead.
  enemy->state = EnemyState::dead;
  ActionManager::OnEnemyDie(enemy);
  MoneyCounterView* money = Shipped("HudCanvas", "Money").GetComponent<MoneyCounterView>();
  ASSERT_NE(money, nullptr);
  // The pot is shown only when a coin lands, and 0.6 s is longer than a coin's flight.
  Engine::Player::RunFor(0.6);
  EXPECT_EQ(Shipped("HudCanvas", "Money/MoneyText").GetComponent<Engine::UI::Text>()->GetText(),
            "0$ <color=green>+10$</color>");
}

TEST_F(GameSceneUiTest, DamageNumbersAndCaptionsComeFromTheirPrefabs) {
  BootIntoGame();
  Enemy* enemy = Referee().enemies.empty() ? nullptr : Referee().enemies[0].Get();
  ASSERT_NE(enemy, nullptr);
  // 2340000 is 2.34 million, and millions carry the letter b.
  ActionManager::OnDamageDealt(2340000.0f, &enemy->GetGameObject());
  const Engine::Transform& numbers = Shipped("HudCanvas", "DamageNumbers").GetTransform();
  ASSERT_EQ(numbers.ChildCount(), 1u);
  EXPECT_EQ(numbers.GetChild(0).GetGameObject().GetComponentInChildren<Engine::UI::Text>()->GetText(), "2.34b");

  Engine::GameObject& body = Engine::GameObject::Create("Shot");
  // Made inactive before the controller is added, so this bullet is not active in the level while
  // it serves as the event's argument.
  body.SetActive(false);
  BulletController& bullet = body.AddComponent<BulletController>();
  // The bullet is its own root. It has hit nothing, which is why the caption below is the one for
  // a miss.
  bullet.rootBullet = &bullet;
  ActionManager::OnBulletDestroy(&bullet);
  CommendationsBehaviour* praise = Shipped("HudCanvas", "Commendations").GetComponent<CommendationsBehaviour>();
  ASSERT_EQ(praise->activeCommendations.size(), 1u);
  Engine::UI::Text* caption = praise->activeCommendations[0]->GetComponentInChildren<Engine::UI::Text>(true);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetText(), "Miss!");
  EXPECT_FLOAT_EQ(caption->FontSize(), 20.0f);
  // Long enough for both the damage number and the caption to end; the caption must also leave the
  // activeCommendations list.
  Engine::Player::RunFor(1.6);
  EXPECT_EQ(numbers.ChildCount(), 0u);
  EXPECT_TRUE(praise->activeCommendations.empty());
}

TEST_F(GameSceneUiTest, AWinOpensTheWinScreenAndVictoryFollows) {
  BootIntoGame();
  // Raising this event alone is enough for the win: no enemy is killed in this test.
  ActionManager::OnMovingFinished();
  Engine::GameObject& win = Shipped("ScreensCanvas", "WinScreen");
  EXPECT_TRUE(win.ActiveSelf());
  Engine::UI::Text& wanted = *Shipped("ScreensCanvas", "WinScreen/Wanted").GetComponent<Engine::UI::Text>();
  // The caption starts as a single space, not as an empty string, and has its full text by 6.1 s.
  EXPECT_EQ(wanted.GetText(), " ");
  Engine::Player::RunFor(6.1);
  EXPECT_EQ(wanted.GetText(), "VICTORY!");
  const Engine::Transform& holes = Shipped("ScreensCanvas", "WinScreen/Holes").GetTransform();
  for (std::size_t i = 0; i < holes.ChildCount(); ++i) EXPECT_TRUE(holes.GetChild(i).GetGameObject().ActiveSelf());

  // The next level hides the screen again.
  ActionManager::OnNextLevelPressed();
  // Time for the level change. The win reference from before it is used again below, so the screen
  // has to survive the change and only be hidden.
  Engine::Player::RunFor(1.5);
  // The index counts from 0 and the title from 1, so index 1 is shown as Level 2.
  EXPECT_EQ(GameInstance::currentLevelIndex, 1);
  EXPECT_FALSE(win.ActiveSelf());
  EXPECT_EQ(Shipped("HudCanvas", "LevelTitle/Title/LevelIndex").GetComponent<Engine::UI::Text>()->GetText(), "Level 2");
  // Checked again because the boot's check came before the win and the level change.
  EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(GameSceneUiTest, TheLastBulletGoneOpensTheLoseScreen) {
  BootIntoGame();
  // A fatal failure inside a helper only returns from that helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(ShootLastBullet());
  // The lose screen is expected one frame after the last bullet is gone.
  Engine::Player::RunFrames(1);
  EXPECT_TRUE(Shipped("ScreensCanvas", "LoseScreen").ActiveSelf());
  EXPECT_FALSE(Shipped("ScreensCanvas", "WinScreen").ActiveSelf());
}

TEST_F(GameSceneUiTest, TheLastBulletOfferWaitsForAReadyAd) {
  BootIntoGame();
  Engine::GameObject& window = Shipped("ScreensCanvas", "RewardedPopup/Window");
  Engine::GameObject& banner = Shipped("HudCanvas", "LowAmmoBanner/Banner");
  // The banner does not depend on the ad: it shows although no ad is ready, while the window stays
  // shut and one event reports the problem.
  ActionManager::OnLowAmmo();
  EXPECT_TRUE(banner.ActiveSelf());
  EXPECT_FALSE(window.ActiveSelf());
  EXPECT_EQ(SentIds(Kind::Design), std::vector<std::string>{"last_bullet_rewarded:problem_loading"});

  // The ad becomes ready and the same warning is raised again on the same level. The refused offer
  // above must not count as used, or the window would stay closed.
  Ads().rewarded->ready = true;
  ActionManager::OnLowAmmo();
  EXPECT_TRUE(window.ActiveSelf());
  const Engine::UI::Text* counter =
      Shipped("ScreensCanvas", "RewardedPopup/Window/CounterText").GetComponent<Engine::UI::Text>();
  // The counter runs 4, 3, 2, 1, 0 with a second for each, so a five-second offer opens at 4 and
  // is closed at 5.1 s.
  EXPECT_EQ(counter->GetText(), "4");
  Engine::Player::RunFor(5.1);
  EXPECT_FALSE(window.ActiveSelf());
}

}  // namespace
}  // namespace FlowTesting
