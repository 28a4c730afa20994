// The camera shake, the staged appearance, facing the camera, the debug panel and the
// difficulty readout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Game/UI/Debug/DebugMenu.h"
#include "Game/Game/UI/Debug/DebugStats.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Game/Tools/CameraShaker.h"
#include "Game/Tools/DelayedEnabling.h"
#include "Game/Tools/LookAtCamera.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Game/Levels/LevelsTestSupport.h"
#include "tests/Support/VectorExpectations.h"

namespace LevelsTesting {
namespace {

using Engine::GameObject;
using Engine::Vector3;


// ---- Camera shake

class CameraShakerTest : public LevelsTest {
 protected:
  // The camera and its noise are in place before CameraShaker is added, and the gain starts at 0
  // so that a shake to 1 can be told from rest.
  void SetUp() override {
    LevelsTest::SetUp();
    GameObject& obj = GameObject::Create("ShakeCamera");
    camera_ = &obj.AddComponent<Engine::VirtualCamera>();
    camera_->AddNoise().SetAmplitudeGain(0.0f);
    obj.AddComponent<CameraShaker>();
    // Read last, so that history entries made by the setup itself are not counted as shakes.
    start_ = camera_->GetNoise()->History().size();
  }
  Engine::VirtualCamera* camera_ = nullptr;
  std::size_t start_ = 0;
};

TEST_F(CameraShakerTest, EachLevelTurnShakesOnceForFiftyMilliseconds) {
  struct Case {
    const char* name;
    System::Event<LevelBehaviour*>* event;
  };
  // The hub events are static members of the same type, so a table of pointers lets one loop raise
  // all three in the same way.
  const Case cases[] = {{"started", &ActionManager::OnLevelStarted},
                        {"won", &ActionManager::OnLevelWinned},
                        {"failed", &ActionManager::OnLevelFailed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, because the history keeps the entries of the cases before it.
    const std::size_t before = camera_->GetNoise()->History().size();
    const double raisedAt = Engine::Time::ScaledTimeAsDouble();
    (*c.event)(nullptr);
    // No frame has run yet: the gain must rise within the event call itself.
    EXPECT_FLOAT_EQ(camera_->GetNoise()->AmplitudeGain(), 1.0f);
    Engine::Player::RunFrames(2);  // 33 ms
    EXPECT_FLOAT_EQ(camera_->GetNoise()->AmplitudeGain(), 1.0f);
    Engine::Player::RunFrames(2);  // 67 ms
    // The 50 ms mark falls at the third 60 Hz frame. The test looks at frames 2 and 4, on either
    // side of it, so rounding at the boundary cannot decide the result.
    EXPECT_FLOAT_EQ(camera_->GetNoise()->AmplitudeGain(), 0.0f);
    const auto& history = camera_->GetNoise()->History();
    // Exactly one rise and one fall. ASSERT also guards the two indexed reads that follow.
    ASSERT_EQ(history.size(), before + 2);
    EXPECT_FLOAT_EQ(history[before].amplitudeGain, 1.0f);
    EXPECT_FLOAT_EQ(history[before + 1].amplitudeGain, 0.0f);
    // The fall may not come early, apart from 1e-6 s for rounding, and must come less than one
    // frame late: between 0.05 s and about 0.067 s after the event.
    EXPECT_GE(history[before + 1].time - raisedAt, 0.05 - 1e-6);
    EXPECT_LT(history[before + 1].time - raisedAt, 0.05 + 1.0 / 60.0);
  }
}

TEST_F(CameraShakerTest, WithoutAVirtualCameraOrAfterDestructionNothingHappens) {
  GameObject& bare = GameObject::Create("Bare");
  bare.AddComponent<CameraShaker>();
  ActionManager::OnLevelStarted(nullptr);  // the bare one finds no camera and does nothing
  Engine::Player::RunFrames(4);
  // The two entries are the rise and fall made by the fixture's own shaker; four frames, 67 ms,
  // are enough for both. An entry beyond these would fail the check.
  EXPECT_EQ(camera_->GetNoise()->History().size(), start_ + 2);

  // Both shakers have to go, since one survivor would still be subscribed and HasHandlers() would
  // stay true. A handler left behind would be called on a destroyed component.
  Engine::Object::Destroy(camera_->GetGameObject());
  Engine::Object::Destroy(bare);
  Engine::Player::RunFrames(1);
  EXPECT_FALSE(ActionManager::OnLevelStarted.HasHandlers());
  EXPECT_FALSE(ActionManager::OnLevelWinned.HasHandlers());
  EXPECT_FALSE(ActionManager::OnLevelFailed.HasHandlers());
}

// ---- Staged appearance

class DelayedEnablingTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    screen_ = &GameObject::Create("Screen");
    // Deactivated before DelayedEnabling is added, so the sequence waits for a test's
    // SetActive(true), by which time all three items are in its list.
    screen_->SetActive(false);
    auto& staged = screen_->AddComponent<DelayedEnabling>();
    for (int i = 0; i < 3; ++i) {
      GameObject& item = GameObject::Create("Item" + std::to_string(i));
      item.GetTransform().SetParent(&screen_->GetTransform());
      // A scale other than 1 shows whether an item returns to its own scale or is merely set to 1.
      item.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
      items_.push_back(&item);
      staged.objectsToEnable.emplace_back(&item);
    }
  }
  // Reads each item's own flag and not that of its parent, so the result still means something
  // while the screen itself is inactive.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (GameObject* item : items_) shown.push_back(item->ActiveSelf());
    return shown;
  }
  GameObject* screen_ = nullptr;
  std::vector<GameObject*> items_;
};

TEST_F(DelayedEnablingTest, ObjectsPopInOneAfterTheOtherAndGrowBackToTheirScale) {
  screen_->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  // The pop starts at three quarters of the item's own scale, 0.75 * 2 = 1.5, and is already
  // applied before a frame has run.
  Velmarin::Testing::ExpectNear(items_[0]->GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f}, 1e-4f);
  Engine::Player::RunFrames(31);  // past 0.5 s
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  Velmarin::Testing::ExpectNear(items_[0]->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-4f);
  // 61 frames in all, about 1.02 s, which is past the third item's turn at 1 s.
  Engine::Player::RunFrames(30);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  // Another 0.67 s lets the last pop finish before the scales are compared.
  Engine::Player::RunFrames(40);
  for (GameObject* item : items_) Velmarin::Testing::ExpectNear(item->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-4f);
}

TEST_F(DelayedEnablingTest, DisablingHalfwayLeavesTheRestHiddenAndEnablingStartsOver) {
  screen_->SetActive(true);
  // 33 frames are 0.55 s: the second item appeared at about 0.5 s and its pop is still under way.
  Engine::Player::RunFrames(33);  // the second is growing
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  screen_->SetActive(false);
  // 1.5 s is far beyond the third item's turn, so a sequence that kept running on the disabled
  // screen would show up here.
  Engine::Player::RunFrames(90);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  // The half-grown pop was finished: the next sequence starts from the own scale.
  Velmarin::Testing::ExpectNear(items_[1]->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-4f);

  screen_->SetActive(true);
  // The second item was left shown and is hidden again, so a restart first hides the items and
  // then shows the first.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  Velmarin::Testing::ExpectNear(items_[0]->GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f}, 1e-4f);
  // 70 frames are about 1.17 s, which covers the turns at 0.5 s and 1 s.
  Engine::Player::RunFrames(70);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
}

// ---- Facing the camera

class LookAtCameraTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    eye_ = &GameObject::Create("Main Camera");
    eye_->SetTag("MainCamera");
    eye_->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    eye_->AddComponent<Engine::Camera>();
  }
  GameObject* eye_ = nullptr;
};

TEST_F(LookAtCameraTest, TheFaceTurnsToTheCameraOnceOrEveryFrame) {
  for (const bool inUpdate : {false, true}) {
    SCOPED_TRACE(inUpdate ? "every frame" : "at start only");
    // Needed for the second pass, because the first one leaves the camera at x = 10.
    eye_->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    GameObject& label = GameObject::Create("Label");
    // Set before the first frame runs, so the component's start already sees the chosen mode.
    label.AddComponent<LookAtCamera>().inUpdate = inUpdate;
    Engine::Player::RunFrames(1);
    // Forward points away from the camera, so the visible face looks at it.
    Velmarin::Testing::ExpectNear(label.GetTransform().Forward(), {0.0f, 0.0f, 1.0f}, 1e-4f);
    eye_->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Engine::Player::RunFrames(1);
    // With the label at the origin and the camera at (10, 0, 0), away from the camera is (-1, 0,
    // 0). The label that turned only at start keeps its old (0, 0, 1).
    Velmarin::Testing::ExpectNear(label.GetTransform().Forward(), inUpdate ? Vector3{-1.0f, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f}, 1e-4f);
    // Removed, with a frame to take effect, so that the next pass works with one label only.
    Engine::Object::Destroy(label);
    Engine::Player::RunFrames(1);
  }
}

// ---- Debug panel

class DebugMenuTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    // An empty first scene for Boot() to start in; the tests work in "Game", which is loaded after
    // it.
    Engine::SceneManager::AddToBuild("Boot", [](Engine::Scene) {});
    // The builder runs on each load of the scene, so the reload in the reset test makes new
    // objects.
    Engine::SceneManager::AddToBuild("Game", [](Engine::Scene) { BuildGame(); });
    Engine::Player::Boot();
    Engine::SceneManager::LoadScene("Game");
    // The frame lets the requested load take place; Menu() has nothing to find until then.
    Engine::Player::RunFrames(1);
  }

  static void BuildGame() {
    GameObject::Create("MoneyManager").AddComponent<MoneyManager>();
    GameObject::Create("Upgrader").AddComponent<Upgrader>();
    GameObject& debug = GameObject::Create("Debug");
    GameObject& panel = GameObject::Create("Panel");
    panel.GetTransform().SetParent(&debug.GetTransform());
    debug.AddComponent<DebugMenu>().debugMenu = &panel;
  }

  // Looked up on each call and not cached, because a reload replaces the menu. The scene must be
  // loaded, as the result is dereferenced at once.
  static DebugMenu& Menu() { return *Engine::Object::FindObjectOfType<DebugMenu>(); }
};

TEST_F(DebugMenuTest, TheButtonShowsThePanelWithAPopAndHidesIt) {
  GameObject& panel = *Menu().debugMenu;
  EXPECT_FALSE(panel.ActiveSelf());  // isDebugMenuActive is false at start
  Menu().DebugMenuButton();
  EXPECT_TRUE(panel.ActiveSelf());
  // The pop starts at 1.25 within the button call; the 20 frames below, a third of a second, bring
  // it back to 1.
  Velmarin::Testing::ExpectNear(panel.GetTransform().LocalScale(), {1.25f, 1.25f, 1.25f}, 1e-4f);
  Engine::Player::RunFrames(20);
  Velmarin::Testing::ExpectNear(panel.GetTransform().LocalScale(), {1.0f, 1.0f, 1.0f}, 1e-4f);
  Menu().DebugMenuButton();
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(Menu().isDebugMenuActive);
}

TEST_F(DebugMenuTest, MoneyButtonsChangeTheWalletByAHundred) {
  // The wallet is static, so the test sets its own starting amount: 250 + 100 = 350, then twice
  // 100 less is 150.
  MoneyInstance::money = 250;
  Menu().OnPlusMoneyPressed();
  EXPECT_EQ(MoneyInstance::money, 350);
  Menu().OnMinusMoneyPressed();
  Menu().OnMinusMoneyPressed();
  EXPECT_EQ(MoneyInstance::money, 150);
}

TEST_F(DebugMenuTest, LevelAndPaletteButtonsRaiseTheirHubEvents) {
  std::vector<std::string> raised;
  ActionManager::OnNextLevelPressed.Add([&] { raised.push_back("next level"); });
  ActionManager::OnPreviousLevelPressed.Add([&] { raised.push_back("previous level"); });
  ActionManager::OnNextPalettePressed.Add([&] { raised.push_back("next palette"); });
  ActionManager::OnPreviousPalettePressed.Add([&] { raised.push_back("previous palette"); });
  Menu().OnNextLevelPressed();
  Menu().OnPreviousLevelPressed();
  Menu().OnNextPalettePressed();
  Menu().OnPreviousPalettePressed();
  // Comparing the whole list also shows that a button raises its own event once and none of the
  // other three.
  EXPECT_EQ(raised, (std::vector<std::string>{"next level", "previous level", "next palette", "previous palette"}));
}

TEST_F(DebugMenuTest, ResetWipesEveryStoredKeyTheSdksIncludedAndReloadsTheScene) {
  using Engine::PlayerPrefs;
  PlayerPrefs::SetInt("CurrentLevelIndex", 7);
  PlayerPrefs::SetInt("money", 900);
  PlayerPrefs::SetInt("PurchasedUpgradesCount", 2);
  PlayerPrefs::SetString("PurchasedUpgrade_0", "Damage");
  PlayerPrefs::SetString("PurchasedUpgrade_1", "Ricochet");
  // The SDK's own stored state.
  PlayerPrefs::SetString("Core_PatchedConfigHash", "0f3a");
  PlayerPrefs::SetInt("Core_LastPatchId", 12);
  PlayerPrefs::SetInt("TesterGUIVisibilityKey", 1);
  PlayerPrefs::SetString("TesterGuiPrefs_console", "errors");
  // Puts the values on disk first. Without this, the check after reopening could pass because the
  // keys had never been written.
  PlayerPrefs::Save();
  bool pressed = false;
  ActionManager::OnResetUpgradesPressed.Add([&] { pressed = true; });
  // A handle that can expire, taken before the reset, tells later whether the old menu is gone
  // without touching the destroyed object.
  const Engine::ObjectRef oldMenu = Menu().Handle();

  // No frame runs between this call and the checks below, so the event and the wipe must both
  // happen inside it.
  Menu().OnResetUpgrades();
  EXPECT_TRUE(pressed);
  for (const char* key : {"CurrentLevelIndex", "money", "PurchasedUpgradesCount", "PurchasedUpgrade_0", "PurchasedUpgrade_1",
                          "Core_PatchedConfigHash", "Core_LastPatchId", "TesterGUIVisibilityKey", "TesterGuiPrefs_console"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }

  // The reset is on disk, not only in memory.
  PlayerPrefs::Close();
  // Opening the same directory again reads back what was stored, so a wipe held in memory alone
  // would show its old keys here.
  ASSERT_TRUE(PlayerPrefs::Open(directory.Path()));
  EXPECT_FALSE(PlayerPrefs::HasKey("money"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Core_PatchedConfigHash"));

  // The scene is built again: a new panel, an empty wallet.
  MoneyInstance::money = 900;
  // The wallet was just set to 900 by hand, so the 0 expected below can only come from the rebuilt
  // scene and not from the reset call.
  Engine::Player::RunFrames(2);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "Game");
  EXPECT_TRUE(oldMenu.expired());
  EXPECT_NE(Engine::Object::FindObjectOfType<DebugMenu>(), nullptr);
  EXPECT_EQ(MoneyInstance::money, 0);
}

TEST_F(DebugMenuTest, TestAdButtonsWithoutAnAdsBridgeOnlyWarn) {
  Menu().OnInterstitialPressed();
  Menu().OnRewardedPressed();
  // One warning for each press. The scene built above holds no ads bridge, so both buttons take
  // the path without one.
  EXPECT_EQ(log.Messages(Engine::LogType::Warning).size(), 2u);
}

// ---- Difficulty readout

TEST_F(LevelsTest, DebugStatsShowTheLevelsEnemyHealthAndDamageWhenTheTextsAreActive) {
  GameObject& hud = GameObject::Create("Stats");
  // The two texts sit on separate objects so that one can be deactivated while the other stays
  // active.
  GameObject& health = GameObject::Create("Health");
  GameObject& damage = GameObject::Create("Damage");
  auto& stats = hud.AddComponent<DebugStats>();
  stats.enemyHealthText = &health.AddComponent<Engine::UI::Text>();
  stats.playerDamageText = &damage.AddComponent<Engine::UI::Text>();
  GameObject& levelObject = GameObject::Create("Level");
  auto& level = levelObject.AddComponent<LevelBehaviour>();
  LevelSettings settings;
  settings.enemyHp = 1.3f;
  settings.bulletDamage = {100.0f, 125.5f};
  level.ApplySettings(settings);

  ActionManager::OnLevelStarted(&level);
  EXPECT_EQ(stats.enemyHealthText->GetText(), "1.3");
  // The damage pair is printed as a vector with two decimals, so 125.5 becomes 125.50, while the
  // health above is a plain number.
  EXPECT_EQ(stats.playerDamageText->GetText(), "(100.00, 125.50)");

  settings.enemyHp = 2.0f;
  level.ApplySettings(settings);
  // One inactive text is enough to stop the readout: the health text is still active, yet it keeps
  // 1.3 although the level now has 2.0.
  damage.SetActive(false);
  ActionManager::OnLevelStarted(&level);
  EXPECT_EQ(stats.enemyHealthText->GetText(), "1.3");
  // A null level must be accepted too; the damage text is still inactive at this point.
  ActionManager::OnLevelStarted(nullptr);
  EXPECT_EQ(stats.enemyHealthText->GetText(), "1.3");
}

}  // namespace
}  // namespace LevelsTesting
