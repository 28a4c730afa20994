/*
 * Checks two things other code relies on: how a level index becomes a level number, and that the
 * static holders of level objects read as none once their target is gone. The holder tests share
 * one path: create an object, store it or its component, destroy it, tick a frame, then read the
 * holder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "tests/Game/GameTest.h"

namespace {

using GameTesting::GameTest;
using HoldersTest = GameTest;

TEST(GameInstanceLevelNumber, IsTheIndexPlusOneWithoutWrappingToTheTemplates) {
  struct Case {
    std::int32_t index;
    std::int32_t number;
  };
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  // The last case pins the overflow: index 2147483647 gives number -2147483648, a wrapped value
  // rather than undefined signed overflow.
  for (const Case& c : {Case{0, 1}, Case{9, 10}, Case{49, 50}, Case{57, 58}, Case{max, std::numeric_limits<std::int32_t>::min()}}) {
    EXPECT_EQ(GameInstance::LevelNumberOf(c.index), c.number) << c.index;
  }
  GameInstance::currentLevelIndex = 57;
  EXPECT_EQ(GameInstance::LevelNumber(), 58);
  // This test uses no fixture, so it puts the static index back itself; otherwise 57 would leak
  // into later tests.
  GameInstance::currentLevelIndex = 0;
}

TEST_F(HoldersTest, TheCurrentLevelReadsAsNoneOnceTheLevelIsDestroyed) {
  auto& level = Engine::GameObject::Create("Level_0");
  GameInstance::currentLevel = level;
  Engine::Object::Destroy(level);
  EXPECT_TRUE(GameInstance::currentLevel);  // until the end of the frame
  Engine::Player::Tick();
  EXPECT_FALSE(GameInstance::currentLevel);
}

TEST_F(HoldersTest, TheRunningLevelsHoldersReadAsNoneUntilTheNextLevelSetsThem) {
  auto& first = Engine::GameObject::Create("Level_0");
  CurrentLevelInstance::levelBehaviour = first.AddComponent<LevelBehaviour>();
  CurrentLevelInstance::player = first.AddComponent<PlayerController>();
  Engine::Object::Destroy(first);
  Engine::Player::Tick();
  EXPECT_FALSE(CurrentLevelInstance::levelBehaviour);
  EXPECT_FALSE(CurrentLevelInstance::player);

  auto& next = Engine::GameObject::Create("Level_1");
  auto& referee = next.AddComponent<LevelBehaviour>();
  CurrentLevelInstance::levelBehaviour = referee;
  // Compares addresses, so a holder still tied to the first level's component would fail.
  EXPECT_EQ(CurrentLevelInstance::levelBehaviour.Get(), &referee);
}

}  // namespace
