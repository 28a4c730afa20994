// The bot's shot planning over real colliders: it traces the bullets' rules through the level
// and finds a bank shot when cover blocks the straight line.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Resources.h"
#include "tests/Game/Levels/LevelsTestSupport.h"

namespace LevelsTesting {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class AutoplayPlanTest : public LevelsTest {
 protected:
  static GameObject& Place(const char* path, Vector3 position, Engine::Quaternion rotation = Engine::Quaternion::Identity()) {
    auto* prefab = Engine::Resources::Load<GameObject>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return Engine::Object::Instantiate(*prefab, position, rotation);
  }
  static GameObject& Wall(const char* tag, Vector3 center, Vector3 size) {
    GameObject& obj = GameObject::Create(tag);
    obj.SetTag(tag);
    obj.GetTransform().SetPosition(center);
    obj.AddComponent<Engine::BoxCollider>().SetSize(size);
    return obj;
  }
};

TEST_F(AutoplayPlanTest, CoverInTheWayGivesABankShotOffTheMirror) {
  auto& referee = GameObject::Create("Level").AddComponent<LevelBehaviour>();
  auto* player = Place("Prefabs/Character/Player", {0.0f, 0.0f, 0.0f}).GetComponent<PlayerController>();
  ASSERT_NE(player, nullptr);
  Place("Prefabs/Enemies/Enemy", {0.0f, 0.0f, 8.0f});
  Wall("Wall", {0.0f, 0.5f, 4.0f}, {3.0f, 2.0f, 1.0f});
  Wall("LevelBounds", {0.0f, 0.5f, 12.0f}, {20.0f, 3.0f, 0.5f});
  Place("Prefabs/LevelObjects/ReflectiveWall", {4.0f, 0.5f, 4.0f}, Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Engine::Player::RunFrames(1);

  // Straight ahead the cover stops the bullet: no enemy is reached.
  EXPECT_LT(AutoplayBot::ScoreHeading({0.0f, 0.5f, 0.6f}, {0.0f, 0.0f, 1.0f}, 1), 1.0f);
  // Without a ricochet to spend, the bank shot cannot reach either.
  const auto none = AutoplayBot::PlanShot(referee, *player, 0);
  ASSERT_TRUE(none);
  EXPECT_LT(none->score, 9.0f);

  const auto plan = AutoplayBot::PlanShot(referee, *player, 1);
  ASSERT_TRUE(plan);
  EXPECT_GE(plan->score, 9.0f);
  // Off the mirror on the right: a heading between straight ahead and due right.
  EXPECT_GT(plan->yaw, 5.0f);
  EXPECT_LT(plan->yaw, 60.0f);
}

}  // namespace
}  // namespace LevelsTesting
