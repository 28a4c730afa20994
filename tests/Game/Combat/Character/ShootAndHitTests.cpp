// From the finger to the target: a scripted drag aims the character, the release fires the
// shipped bullet, and the bullet's hit reaches the enemy, the prop or the explosive in line.

#include <gtest/gtest.h>

#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Input/InputScript.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Plays whole shots from input to damage: a scripted drag aims the character, the release fires,
// and the bullet flies along +z into whatever stands there. The shooting tests place their
// targets, run a frame, announce the settings and only then fire, so the targets are present when
// the settings go out. Results are read from the targets' own state and from the event trace. The
// last test reverses the path with a bullet flying at the player, and times the slowdown on the
// unscaled clock.
class ShootAndHitTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    MainCamera();
    player_ = &SpawnPlayer();
  }

  // Pull back towards the bottom of the screen: the character faces +z and fires.
  static void PullBackAndRelease() {
    // Only y changes, by 60, so the aim has no sideways part. The frames that follow play the
    // script through to the release, which fires the shot.
    Engine::InputScript::Drag(0, {540.0f, 960.0f}, {540.0f, 900.0f}, 3);
    Frames(5);
  }

  PlayerController* player_ = nullptr;
};

TEST_F(ShootAndHitTest, ADragFiresABulletThatKillsTheEnemyInLine) {
  Enemy& enemy = SpawnEnemy({0.0f, 0.0f, 6.0f});
  Frames(1);
  Settings(1.0f, 1.0f, 3, 1);
  PullBackAndRelease();
  EXPECT_EQ(player_->bulletCount, 2);
  RunSeconds(1.0f);  // 6 units at 10 units per second
  EXPECT_TRUE(enemy.IsDead());
  ASSERT_EQ(trace->enemyDeaths.size(), 1u);
  ASSERT_EQ(trace->damageDealt.size(), 1u);
  // The event reports the full rolled damage, not the single point of health the enemy had left.
  EXPECT_GE(trace->damageDealt[0], 100.0f);
  EXPECT_LE(trace->damageDealt[0], 125.0f);
}

TEST_F(ShootAndHitTest, AShotBreaksTheCrateInLineWhenItsHealthIsLow) {
  auto* crate = Prefab("Prefabs/Props/Crate", {0.0f, 0.5f, 5.0f}).GetComponent<Breakable>();
  Frames(1);
  // A breakable health of 1 lets any roll from 100 to 125 break the crate.
  Settings(1.0f, 1.0f, 3, 1);
  PullBackAndRelease();
  RunSeconds(1.0f);
  EXPECT_TRUE(crate->isDestroyed);
  EXPECT_EQ(trace->breaks.size(), 1u);
}

TEST_F(ShootAndHitTest, AShotSetsOffTheExplosiveInLineAndItsChain) {
  auto* first = Prefab("Prefabs/Props/ExplosiveBarrel", {0.0f, 0.5f, 5.0f}).GetComponent<Explosion>();
  // Stands 1.5 units off the line of fire, so only the first barrel's blast can set it off.
  auto* second = Prefab("Prefabs/Props/ExplosiveBarrel", {1.5f, 0.5f, 5.0f}).GetComponent<Explosion>();
  Frames(1);
  Settings(1.0f, 1.0f, 3, 1);
  PullBackAndRelease();
  // The flight of 5 units takes about half a second; the rest is for the chain.
  RunSeconds(1.5f);
  EXPECT_TRUE(first->hasExploded);
  EXPECT_TRUE(second->hasExploded);
  EXPECT_EQ(trace->explosions.size(), 2u);
}

TEST_F(ShootAndHitTest, AHitOnAReflectiveExplosiveCarriesTheShotsDamageIntoTheBlast) {
  auto* barrel = Prefab("Prefabs/Props/ReflectiveBarrel", {0.0f, 0.5f, 5.0f}).GetComponent<Explosion>();
  Enemy& enemy = SpawnEnemy({1.5f, 0.0f, 5.0f});
  Frames(1);
  Settings(1.0f, 1.0f, 3, 2);
  // Set after the settings, which carry an enemy health of 1, so that the enemy outlives the
  // blast.
  enemy.currentHealth = 1000.0f;
  PullBackAndRelease();
  RunSeconds(1.0f);
  EXPECT_TRUE(barrel->hasExploded);
  // The blast takes the shot's range times 1.5: 100 gives 150 and 125 gives 187.5.
  EXPECT_EQ(barrel->damage, Engine::Vector2(150.0f, 187.5f));
  std::vector<float> enemyDamage;
  for (std::size_t i = 0; i < trace->damaged.size(); ++i) {
    // One handler fills both lists, so equal indexes describe the same hit.
    if (trace->damaged[i] == &enemy.GetGameObject()) enemyDamage.push_back(trace->damageDealt[i]);
  }
  ASSERT_EQ(enemyDamage.size(), 1u);
  EXPECT_GE(enemyDamage[0], 150.0f);
  EXPECT_LE(enemyDamage[0], 188.0f);
}

TEST_F(ShootAndHitTest, AShotThatMissesStillAlarmsTheEnemiesNearWhereItLands) {
  Block("Wall", "Wall", {0.0f, 1.0f, 6.0f}, {10.0f, 2.0f, 0.5f});
  Enemy& bystander = SpawnEnemy({1.5f, 0.0f, 5.0f});
  Frames(1);
  Settings(1.0f, 1.0f, 3, 1);
  PullBackAndRelease();
  RunSeconds(0.6f);  // the bullet meets the wall, the alarm walks its colliders a quarter second each
  EXPECT_FALSE(bystander.alarmMark->ActiveSelf());
  RunSeconds(0.7f);
  EXPECT_FALSE(bystander.IsDead());
  // No damage was dealt at all, so the alarm comes from the bullet's landing alone.
  EXPECT_TRUE(trace->damageDealt.empty());
  EXPECT_TRUE(bystander.alarmMark->ActiveSelf());
}

TEST_F(ShootAndHitTest, AnEnemyBulletHurtsTheCharacterAndSlowsTheGameForAQuarterSecondOfRealTime) {
  Prefab("Prefabs/Effects/SlowmoController", Engine::Vector3::Zero());
  Frames(1);
  Settings(1.0f, 1.0f, 3, 1);
  player_->health = 10;
  BulletController& incoming = BareBullet({0.0f, 0.5f, 4.0f}, {0.0f, 0.0f, -1.0f}, 10.0f, 0, BulletType::Enemy);
  // Equal bounds fix the roll at 3, which makes the expected health exactly 10 - 3 = 7.
  incoming.damage = {3.0f, 3.0f};

  double slowedAt = -1.0;
  double gameAtSlow = 0.0;
  // Steps one frame at a time to catch the slowdown in the frame it begins, and gives up after two
  // real seconds.
  while (slowedAt < 0.0 && Engine::Time::UnscaledTime() < 2.0f) {
    Frames(1);
    if (Engine::Time::TimeScale() < 1.0f) {
      slowedAt = Engine::Time::UnscaledTimeAsDouble();
      gameAtSlow = Engine::Time::ScaledTimeAsDouble();
    }
  }
  ASSERT_GE(slowedAt, 0.0);
  EXPECT_EQ(player_->health, 7);
  EXPECT_EQ(trace->playerDamaged, 1);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  while (Engine::Time::TimeScale() < 1.0f && Engine::Time::UnscaledTimeAsDouble() - slowedAt < 2.0) Frames(1);
  // The restored speed is seen only between frames, hence the tolerance of one frame.
  EXPECT_NEAR(Engine::Time::UnscaledTimeAsDouble() - slowedAt, 0.25, 1.0 / 60.0 + 1e-6);
  // Meanwhile the game clock moved about a quarter as far.
  EXPECT_LT(Engine::Time::ScaledTimeAsDouble() - gameAtSlow, 0.1);
}

}  // namespace
}  // namespace CombatTesting
