/*
 * Checks that the game's load hooks are registered in the right phases and have run by the time
 * the first scene wakes. The boot test prepares a state the hooks must change, registers them and
 * boots a scene holding a FirstSceneProbe. The probe writes what it finds into a static Seen,
 * which the test reads once Boot returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/GameLoadHooks.h"
#include "Game/Plugins/Android/HapticAndroid.h"
#include "Game/WIP/GameEventManager.h"
#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LoadHooks.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "tests/Game/GameTest.h"

namespace {

using Engine::LoadHooks;
using Engine::LoadPhase;
using GameTesting::GameTest;

// What the first scene's component found when it awoke.
struct Seen {
  bool hapticInitialized = false;
  std::size_t gameEvents = 0;
};
// Static, so the result can be read without reaching for the component; SetUp overwrites it, as it
// outlives a test.
Seen& SeenAtAwake() {
  static Seen seen;
  return seen;
}

class FirstSceneProbe : public Engine::ScriptBehaviour {
 protected:
  // Recorded during Awake because a look after Boot could not tell whether the hooks ran before or
  // after the scene woke.
  void Awake() override {
    SeenAtAwake().hapticInitialized = HapticAndroid::IsInitialized();
    SeenAtAwake().gameEvents = GameEventManager::GameEvents().size();
  }
};

class GameLoadHooksTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    Android::Java::BuildVersion::SetSdkInt(34);
    Android::Java::EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
    // Leaves the bridge uninitialized, so a true value seen by the probe has to come from the
    // boot.
    HapticAndroid::Reset();
    SeenAtAwake() = Seen{};
  }
  void TearDown() override {
    HapticAndroid::Reset();
    GameEventManager::StaticsReset();
    GameTest::TearDown();
  }
};

TEST_F(GameLoadHooksTest, RegistersTheEventLogResetFirstAndTheVibratorProbeBeforeTheFirstScene) {
  GameLoadHooks::Register();
  // Comparing whole lists also catches a hook that is registered twice or in the other phase.
  EXPECT_EQ(LoadHooks::Names(LoadPhase::SubsystemRegistration),
            std::vector<std::string>{"GameEventManager.StaticsReset"});
  EXPECT_EQ(LoadHooks::Names(LoadPhase::BeforeSceneLoad), std::vector<std::string>{"HapticAndroid.Initialize"});
}

TEST_F(GameLoadHooksTest, BootClearsTheEventLogAndProbesTheVibratorBeforeTheFirstSceneWakes) {
  // Gives the reset something to remove; with a log that was empty anyway, the 0 below would prove
  // nothing.
  GameEventManager::GameEventAdd(GameEventType::GAME_LOADED, 0, 0, 0, 0, false, false, "", "", nullptr);
  GameLoadHooks::Register();
  Engine::SceneManager::AddToBuild("Boot", [](Engine::Scene) {
    Engine::GameObject::Create("Probe").AddComponent<FirstSceneProbe>();
  });
  Engine::Player::Boot();
  EXPECT_TRUE(SeenAtAwake().hapticInitialized);
  EXPECT_EQ(SeenAtAwake().gameEvents, 0u);
  EXPECT_EQ(HapticAndroid::GetApiLevel(), 34);
}

}  // namespace
