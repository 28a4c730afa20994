// Loading and unloading the same level many times leaves nothing behind: the hub's handler
// count, the number of scene objects and the running tweens return to where they started,
// and what a shot spawns (bullets, copies, hit effects, shards) goes away on its own.

#include <gtest/gtest.h>

#include <string>

#include "Game/Game/CurrentLevelInstance.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "tests/Game/Combat/Replay/ReplayTestSupport.h"

namespace ReplayTesting {
namespace {

TEST_F(ReplayTest, TwentyLoadsAndUnloadsLeaveTheHubAndTheSceneAsTheyWere) {
  const std::size_t handlers = ActionManager::HandlerCount();
  const std::size_t objects = LiveSceneObjects();
  const std::int32_t tweens = Engine::Tweening::DOTween::TotalActiveTweens();
  for (std::int32_t round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Engine::Random::InitState(100 + round);
    // Two bullets: the shot leaves the last one, so the ammo hint runs its endless bob.
    level_ = BuildLevel(2);
    Frames(2);
    EXPECT_GT(ActionManager::HandlerCount(), handlers);
    // A different shot every round, some still in flight when the level goes.
    ShootByFinger(static_cast<float>(round * 37 % 360) - 180.0f);
    RunSeconds(round % 2 == 0 ? 0.5f : 2.5f);
    Unload();
    RunSeconds(3.0f);  // glass shards detached from the pane live 5 s
    EXPECT_FALSE(level_);
    EXPECT_EQ(ActionManager::HandlerCount(), handlers);
    EXPECT_EQ(LiveSceneObjects(), objects) << ::testing::PrintToString(SceneSnapshot());
    EXPECT_EQ(Engine::Tweening::DOTween::TotalActiveTweens(), tweens);
  }
  // The holders that outlive the level read as none once it is gone.
  EXPECT_FALSE(CurrentLevelInstance::levelBehaviour);
  EXPECT_FALSE(CurrentLevelInstance::player);
}

TEST_F(ReplayTest, HitEffectsAreRemovedOnceTheyHavePlayed) {
  Block("Wall", "Wall", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 0.2f});
  Block("Mirror", "ReflectiveWall", {0.0f, 1.0f, -3.0f}, {4.0f, 2.0f, 0.2f});
  const std::size_t before = LiveSceneObjects();
  BulletController& bullet = PrefabBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 10.0f, 4);
  RunSeconds(1.0f);  // off the mirror at 0.29 s, into the wall at 0.87 s: two hit effects
  std::size_t effects = 0;
  for (const std::string& line : SceneSnapshot()) effects += line.rfind("BulletHit(Clone)", 0) == 0 ? 1 : 0;
  EXPECT_EQ(effects, 2u);
  EXPECT_FALSE(bullet.isAlive);
  RunSeconds(1.5f);
  EXPECT_EQ(LiveSceneObjects(), before) << ::testing::PrintToString(SceneSnapshot());
}

TEST_F(ReplayTest, AHitEffectStaysUntilItsParticlesHavePlayedOut) {
  Engine::GameObject& effect = Engine::GameObject::Create("LongEffect");
  auto& particles = effect.AddComponent<Engine::ParticleSystem>();
  particles.Main().loop = false;
  particles.Main().duration = 1.0f;
  particles.Main().startLifetime = 1.5f;
  EXPECT_FLOAT_EQ(BulletController::HitEffectLifetime(effect), 2.5f);
  particles.Main().loop = true;  // a looping effect has no end of its own
  EXPECT_FLOAT_EQ(BulletController::HitEffectLifetime(effect), BulletController::MinimumHitEffectLifetime);
}

}  // namespace
}  // namespace ReplayTesting
