#pragma once
// A fresh engine and fresh game statics per test: no hub handlers, holders at their start
// values, the console captured.

#include <gtest/gtest.h>

#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Platform/Engine/Player.h"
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

  Velmarin::Testing::LogCapture log;
};

}  // namespace GameTesting
