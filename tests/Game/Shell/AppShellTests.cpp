// The app shell: the shipped boot scenes chaining PreLoading -> build index 1 -> Loading ->
// "Game" on the virtual clock (and a missing "Game" scene being an error, not a crash), the
// frame-rate cap, the frame-rate label and the panel switcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/AdsManager.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Game/PreLoading.h"
#include "Game/UiKit/FpsCounter.h"
#include "Game/UiKit/Loading.h"
#include "Game/UiKit/MaxFps.h"
#include "Game/UiKit/PanelSwitcher.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/Format.h"
#include "tests/Game/Flow/FlowTestSupport.h"
#include "tests/Game/Shell/ShellTestSupport.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Engine::LogType;
using Engine::SceneManager;

// The player's build list over the shipped scene files; "Game" is a small stand-in so that
// the chain is tested on its own.
class BootChainTest : public FlowTesting::FlowTest {
 protected:
  // Entries read name:index@frame, so "Loading:1@2" is build index 1 loaded in frame 2. One string
  // thus checks the order, the index and the timing.
  void SetUp() override {
    FlowTest::SetUp();
    SceneManager::SceneLoaded().Add([this](Engine::Scene scene, Engine::LoadSceneMode) {
      loaded_.push_back(System::Format("{0}:{1}@{2}", scene.Name(), scene.BuildIndex(), Engine::Time::FrameCount()));
    });
  }
  // The order is part of the chain, as PreLoading moves on to build index 1. A failed ASSERT
  // leaves this helper but not the calling test.
  static void BuildList() {
    ASSERT_EQ(SceneManager::AddSceneFileToBuild("Scenes/PreLoading"), 0);
    ASSERT_EQ(SceneManager::AddSceneFileToBuild("Scenes/Loading"), 1);
    ASSERT_EQ(SceneManager::AddSceneFileToBuild("Scenes/Game"), 2);
  }
  // Reads the file under the current resource root, so it must be called before the root is
  // changed. A file that cannot be opened gives an empty string.
  static std::string Shipped(const std::string& path) {
    std::ifstream in(Engine::Resources::GetRoot() / (path + ".json"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> loaded_;
};

TEST_F(BootChainTest, TheBootScenesChainIntoTheGameScene) {
  // Registered before the chain runs, so that "Game" resolves to this one-object text.
  Engine::Resources::RegisterText("Scenes/Game", R"({"objects": [{"name": "Level"}]})");
  BuildList();
  Engine::Player::Boot();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PreLoading");
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);

  Engine::Player::RunFrames(3);
  // Boot() loads the first scene in frame 0; the other two follow in frames 2 and 3, which is why
  // three frames suffice.
  EXPECT_EQ(loaded_, (std::vector<std::string>{"PreLoading:0@0", "Loading:1@2", "Game:2@3"}));
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
  EXPECT_NE(Engine::GameObject::Find("Level"), nullptr);
  EXPECT_EQ(Engine::GameObject::Find("PreLoading"), nullptr);
  EXPECT_EQ(Engine::GameObject::Find("Loading"), nullptr);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  // The boot scene's bridges survive the loads.
  EXPECT_NE(Engine::Object::FindObjectOfType<AdsManager>(), nullptr);
  EXPECT_NE(Engine::Object::FindObjectOfType<GameAnalyticsManager>(), nullptr);

  // Ten more seconds show that the chain has ended: a further load would make the list longer than
  // 3.
  Engine::Player::RunFor(10.0);
  EXPECT_EQ(loaded_.size(), 3u);
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
  EXPECT_TRUE(log.Messages(LogType::Exception).empty()) << log.Messages(LogType::Exception).front();
}

TEST_F(BootChainTest, AMissingGameSceneIsAnErrorAndTheRunGoesOn) {
  // Both texts are read while the root still points at the shipped files; after SetRoot they could
  // not be found.
  const std::string preLoading = Shipped("Scenes/PreLoading");
  const std::string loading = Shipped("Scenes/Loading");
  ASSERT_FALSE(preLoading.empty());
  ASSERT_FALSE(loading.empty());
  Velmarin::Testing::TempDirectory empty;
  const std::filesystem::path root = Engine::Resources::GetRoot();
  Engine::Resources::SetRoot(empty.Path());
  // The empty root has no configuration either, so one is registered to keep the missing scene the
  // thing under test.
  Engine::Resources::RegisterText("Core/config", "{}");
  Engine::Resources::RegisterText("Scenes/PreLoading", preLoading);
  Engine::Resources::RegisterText("Scenes/Loading", loading);
  // "Scenes/Game" still gets index 2, as the helper asserts, although there is no such file.
  BuildList();

  Engine::Player::Boot();
  Engine::Player::RunFrames(5);
  // Put back before the first ASSERT below, which could leave the test early and keep the root on
  // a directory about to be deleted.
  Engine::Resources::SetRoot(root);
  const auto errors = log.Messages(LogType::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Scenes/Game"), std::string::npos) << errors.front();
  EXPECT_TRUE(log.Messages(LogType::Exception).empty());
  // The failed scene still becomes the active one and "Loading" is unloaded, so the switch
  // completes with nothing in it.
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
  EXPECT_EQ(Engine::GameObject::Find("Loading"), nullptr);
}

class AppShellTest : public ShellTesting::ShellTest {};

TEST_F(AppShellTest, MaxFpsAsksForSixtyAtItsFirstFrame) {
  Engine::GameObject::Create("Cap").AddComponent<MaxFps>();
  // Adding the component changes nothing yet; the cap arrives with the first frame.
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
  Engine::Player::RunFrames(1);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

TEST_F(AppShellTest, TheFrameRateLabelCountsTheFramesOfEachSecond) {
  // 0.25 is exact in binary, so the sums carry no rounding. Frame 4 gives exactly 1.0, which does
  // not count as passed; frame 5 gives 1.25 and shows 5 frames.
  Engine::Time::UseVirtualClock(0.25);  // exact quarters: 1 s is reached, and passed, on frames 4 and 5
  Engine::Application::SetTargetFrameRate(60);
  Engine::GameObject& obj = Engine::GameObject::Create("Fps");
  auto& label = obj.AddComponent<Engine::UI::Text>();
  auto& counter = obj.AddComponent<FpsCounter>();
  std::vector<std::string> texts;
  for (int frame = 1; frame <= 11; ++frame) {
    Engine::Player::RunFrames(1);
    texts.push_back(label.GetText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"FPS: 0 / 60", "FPS: 0 / 60", "FPS: 0 / 60", "FPS: 0 / 60", "FPS: 5 / 60",
                                             "FPS: 5 / 60", "FPS: 5 / 60", "FPS: 5 / 60", "FPS: 5 / 60", "FPS: 5 / 60",
                                             "FPS: 5 / 60"}));
  // The count starts again from zero time. Were the extra 0.25 s carried over, frame 9 would close
  // the next second with 4 frames.
  EXPECT_EQ(counter.fps, 5);
  // Frames 6 to 10 make the next second: 1.25 s again on frame 10, counted at frame 10.
  EXPECT_EQ(counter.frameCount, 1);
}

TEST_F(AppShellTest, ThePanelSwitcherOnlyEverActivates) {
  Engine::GameObject& panel = Engine::GameObject::Create("Panel");
  panel.SetActive(false);
  PanelSwitcher& switcher = Engine::GameObject::Create("Switch").AddComponent<PanelSwitcher>();
  switcher.SwitchPanel();  // no panel: nothing
  switcher.panel = &panel;
  switcher.SwitchPanel();
  EXPECT_TRUE(panel.ActiveSelf());
  // A second call on an active panel leaves it active, where a toggle would hide it.
  switcher.SwitchPanel();
  EXPECT_TRUE(panel.ActiveSelf());
  // The switcher still holds its reference to the destroyed panel, and the call after the frame
  // must pass without an error.
  Engine::Object::Destroy(panel);
  Engine::Player::RunFrames(1);
  switcher.SwitchPanel();
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

}  // namespace
