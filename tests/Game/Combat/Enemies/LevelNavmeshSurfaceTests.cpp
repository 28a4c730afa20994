// The level's walkable floor: laid while the level lives, with its static colliders carved
// out, and taken away exactly when the level goes (the next level's floor stays).

#include <gtest/gtest.h>

#include "Game/Game/Level/Enemy/LevelNavmeshSurface.h"
#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/Object.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

class NavmeshSurfaceTest : public PlayTest {
 protected:
  // A level root at `at` with a floor of 10 x 10 and a wall across its middle.
  static Engine::GameObject& Level(Engine::Vector3 at) {
    Engine::GameObject& root = Engine::GameObject::Create("Level");
    root.SetActive(false);
    root.GetTransform().SetPosition(at);
    auto& surface = root.AddComponent<LevelNavmeshSurface>();
    surface.size = {10.0f, 10.0f};
    Engine::GameObject& wall = Block("Wall", "Wall", at + Engine::Vector3(0.0f, 1.0f, 0.0f), {4.0f, 2.0f, 1.0f});
    wall.GetTransform().SetParent(&root.GetTransform());
    Engine::GameObject& trigger = Block("Trigger", "Untagged", at + Engine::Vector3(3.5f, 1.0f, 3.5f), {1.0f, 2.0f, 1.0f});
    trigger.GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    trigger.GetTransform().SetParent(&root.GetTransform());
    root.SetActive(true);
    return root;
  }
};

TEST_F(NavmeshSurfaceTest, LaysTheFloorWithItsWallsCarvedOut) {
  Level(Engine::Vector3::Zero());
  EXPECT_TRUE(Engine::NavMesh::IsWalkable({3.0f, 0.0f, 3.0f}));
  EXPECT_TRUE(Engine::NavMesh::IsWalkable({3.5f, 0.0f, 3.5f}));   // a trigger is no obstacle
  EXPECT_FALSE(Engine::NavMesh::IsWalkable({0.0f, 0.0f, 0.0f}));  // the wall
  EXPECT_FALSE(Engine::NavMesh::IsWalkable({8.0f, 0.0f, 0.0f}));  // beyond the floor

  // An agent walks round the wall.
  Engine::NavMeshPath path;
  ASSERT_TRUE(Engine::NavMesh::CalculatePath({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 3.0f}, Engine::NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(NavmeshSurfaceTest, TheNextLevelsFloorSurvivesTheOldLevelsRemoval) {
  Engine::GameObject& old = Level(Engine::Vector3::Zero());
  Level({30.0f, 0.0f, 0.0f});  // built before the old one goes, as the loader does
  Engine::Object::Destroy(old);
  Frames(1);
  EXPECT_FALSE(Engine::NavMesh::IsWalkable({3.0f, 0.0f, 3.0f}));
  EXPECT_TRUE(Engine::NavMesh::IsWalkable({33.0f, 0.0f, 3.0f}));
  EXPECT_FALSE(Engine::NavMesh::IsWalkable({30.0f, 0.0f, 0.0f}));
}

TEST_F(NavmeshSurfaceTest, CharactersOnTheFloorAreNotCarved) {
  Engine::GameObject& root = Engine::GameObject::Create("Level");
  root.SetActive(false);
  auto& surface = root.AddComponent<LevelNavmeshSurface>();
  surface.size = {10.0f, 10.0f};
  Engine::GameObject& enemy = Prefab("Prefabs/Enemies/Enemy", {2.0f, 0.0f, 2.0f});
  enemy.GetTransform().SetParent(&root.GetTransform());
  root.SetActive(true);
  EXPECT_TRUE(surface.obstacleIds.empty());
  EXPECT_TRUE(Engine::NavMesh::IsWalkable({2.0f, 0.0f, 2.0f}));
  Frames(1);
  EXPECT_TRUE(enemy.GetComponent<Engine::NavMeshAgent>()->IsOnNavMesh());
}

}  // namespace
}  // namespace CombatTesting
