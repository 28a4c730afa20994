#pragma once
// A fresh engine and fresh game statics per test: no hub handlers, holders at their start
// values, the console captured. The pieces most game fixtures add on top: the content
// registry of the engine and the game, the project's tags and layers, and the analytics
// simulation keeping its events in memory.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/GameModule.h"
#include "Game/GameProjectSettings.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/Player.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Support/LogCapture.h"

namespace GameTesting {

inline void ResetGameStatics() {
  ActionManager::RemoveAllHandlers();
  GameInstance::currentLevelIndex = 0;
  GameInstance::currentLevel.Reset();
  CurrentLevelInstance::player.Reset();
  CurrentLevelInstance::levelBehaviour.Reset();
  MoneyInstance::money = 0;
  MoneyInstance::levelMoney = 0;
}

// The types the content files name: the runtime's, the engine's, the game's and the SDK's
// ready-made cross-promotion displays (with the SDK modules their types build on).
inline const System::TypeRegistry& GameRegistry() {
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {Engine::ModuleName, &Engine::RegisterTypes},
      {GameModule::ModuleName, &GameModule::RegisterTypes},
      {Velmarin::ServicesFacade::FoundationModuleName, &Velmarin::ServicesFacade::RegisterServiceModelTypes},
      {Velmarin::EngineToolkit::ModuleName, &Velmarin::EngineToolkit::RegisterTypes},
      {Velmarin::ServicesFacade::ModuleName, &Velmarin::ServicesFacade::RegisterTypes},
      {Velmarin::CrossPromo::ModuleName, &Velmarin::CrossPromo::RegisterTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

// A fresh analytics simulation that writes no events file.
inline void ResetGameAnalytics() {
  GameAnalyticsSDK::GameAnalyticsSimulation::Reset();
  auto settings = GameAnalyticsSDK::GameAnalyticsSimulation::Settings();
  settings.writeEventsFile = false;
  GameAnalyticsSDK::GameAnalyticsSimulation::SetSettings(settings);
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Player::Reset();
    ResetGameStatics();
  }
  void TearDown() override {
    Engine::Player::Reset();
    ResetGameStatics();
  }

  // The content loader creates the engine's and the game's types.
  static void UseGameContent() { Engine::Content::UseRegistry(&GameRegistry()); }
  // The project's tags and layer names, which the shipped content uses.
  static void UseProjectTags() { GameProjectSettings::Apply(); }

  Velmarin::Testing::LogCapture log;
};

}  // namespace GameTesting
