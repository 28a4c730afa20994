#pragma once
// The bench of the tools and shipped-level tests: a fresh engine and game statics, the
// content registry of the engine and the game, the project's tags and layers, the engine's
// task timers and a settings store in a temporary directory.

#include <gtest/gtest.h>

#include "Game/GameModule.h"
#include "Game/GameProjectSettings.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/GameTest.h"
#include "tests/Support/TempDirectory.h"

namespace LevelsTesting {

class LevelsTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseGameContent();
    UseProjectTags();
    Engine::EngineTimers::Install();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(directory.Path()));
    GameTesting::ResetGameAnalytics();
  }
  void TearDown() override {
    Engine::PlayerPrefs::Close();
    GameAnalyticsSDK::GameAnalyticsSimulation::Reset();
    GameTest::TearDown();
  }

  Velmarin::Testing::TempDirectory directory;
};

}  // namespace LevelsTesting
