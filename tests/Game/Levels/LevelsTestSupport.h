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

inline const System::TypeRegistry& LevelsRegistry() {
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {Engine::ModuleName, &Engine::RegisterTypes},
      {GameModule::ModuleName, &GameModule::RegisterTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

class LevelsTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Engine::Content::UseRegistry(&LevelsRegistry());
    GameProjectSettings::Apply();
    Engine::EngineTimers::Install();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(directory.Path()));
    GameAnalyticsSDK::GameAnalyticsSimulation::Reset();
    auto settings = GameAnalyticsSDK::GameAnalyticsSimulation::Settings();
    settings.writeEventsFile = false;
    GameAnalyticsSDK::GameAnalyticsSimulation::SetSettings(settings);
  }
  void TearDown() override {
    Engine::PlayerPrefs::Close();
    GameAnalyticsSDK::GameAnalyticsSimulation::Reset();
    GameTest::TearDown();
  }

  Velmarin::Testing::TempDirectory directory;
};

}  // namespace LevelsTesting
