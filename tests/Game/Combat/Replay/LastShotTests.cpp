// The last bullet of the stock split by a multiplier: the level waits for the copies, which
// announce themselves only at their first frame, before it decides the shot was wasted.

#include <gtest/gtest.h>

#include "tests/Game/Combat/Replay/ReplayTestSupport.h"

namespace ReplayTesting {
namespace {

class LastShotTest : public ReplayTest {
 protected:
  // A referee with the character at (0, 0, -6) facing +z, one bullet, a multiplier in line and
  // one enemy at `enemyAt`.
  LevelBehaviour& SmallLevel(Engine::Vector3 enemyAt) {
    Engine::GameObject& root = Engine::GameObject::Create("Level_LastShot");
    Engine::GameObject& enemies = Engine::GameObject::Create("Enemies");
    enemies.GetTransform().SetParent(&root.GetTransform(), true);
    auto& referee = root.AddComponent<LevelBehaviour>();
    referee.enemiesParent = enemies.GetTransform();
    BlockUnder(root.GetTransform(), "Bounds_Front", "LevelBounds", {0.0f, 0.5f, 12.0f}, {12.0f, 3.0f, 0.5f});
    Under(root.GetTransform(), "Prefabs/LevelObjects/BulletMultiplier", {0.0f, 1.0f, -2.0f});
    Under(enemies.GetTransform(), "Prefabs/Enemies/Enemy", enemyAt);
    Under(root.GetTransform(), "Prefabs/Character/Player", {0.0f, 0.0f, -6.0f});
    LevelSettings s = Settings();
    s.bulletCount = 1;
    referee.ApplySettings(s);
    return referee;
  }
};

TEST_F(LastShotTest, CopiesOfTheLastBulletStillWinTheLevel) {
  LevelBehaviour& level = SmallLevel({0.0f, 0.0f, 6.0f});
  HubRecorder recorder;
  ShootByFinger(0.0f);
  Frames(120);
  EXPECT_EQ(recorder.Count("OnShoot"), 1u);
  EXPECT_EQ(recorder.Count("OnBulletCreated"), 4u) << "the bullet and its three copies";
  EXPECT_EQ(recorder.Count("OnEnemyDie"), 1u);
  EXPECT_EQ(recorder.Count("OnAllEnemiesAreDead"), 1u);
  EXPECT_EQ(recorder.Count("OnLevelFailed"), 0u);
  // Whatever ends the level now, it is not a failure.
  EXPECT_TRUE(!level.HasEnded() || recorder.Count("OnLevelWinned") == 1);
}

TEST_F(LastShotTest, TheLevelFailsOnceTheLastCopyIsGone) {
  SmallLevel({4.0f, 0.0f, 6.0f});  // off the fan
  HubRecorder recorder;
  ShootByFinger(0.0f);
  Frames(40);
  EXPECT_EQ(recorder.Count("OnBulletCreated"), 4u);
  EXPECT_EQ(recorder.Count("OnLevelFailed"), 0u) << "copies in flight";
  Frames(200);
  EXPECT_EQ(recorder.Count("OnBulletDestroy"), 4u);
  EXPECT_EQ(recorder.Count("OnLevelFailed"), 1u);
  // Failed when the last of them went, not before.
  std::string lastDestroy;
  for (const std::string& line : recorder.lines) {
    if (line.find(" OnBulletDestroy ") != std::string::npos) lastDestroy = line;
  }
  std::string failed;
  for (const std::string& line : recorder.lines) {
    if (line.find(" OnLevelFailed ") != std::string::npos) failed = line;
  }
  ASSERT_FALSE(failed.empty());
  EXPECT_EQ(lastDestroy.substr(0, lastDestroy.find(' ')), failed.substr(0, failed.find(' ')));
}

}  // namespace
}  // namespace ReplayTesting
