// Explosives: area damage to the living enemies in the blast, breakables blown up, chains
// that reach every explosive once 0.1 s apart, the shot's damage carried along a chain set
// off through a reflective side, and the object's removal afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

class ExplosionTest : public PlayTest {
 protected:
  static Explosion& Barrel(Engine::Vector3 at, bool reflective = false) {
    auto* barrel =
        Prefab(reflective ? "Prefabs/Props/ReflectiveBarrel" : "Prefabs/Props/ExplosiveBarrel", at).GetComponent<Explosion>();
    EXPECT_NE(barrel, nullptr);
    return *barrel;
  }

  // How many times each explosive went off.
  std::int32_t ExplodedCount(const Explosion& barrel) const {
    std::int32_t count = 0;
    for (const auto& e : trace->explosions) count += e.Identity() == &barrel ? 1 : 0;
    return count;
  }

  std::vector<float> DamageTo(const Engine::GameObject& obj) const {
    std::vector<float> damage;
    for (std::size_t i = 0; i < trace->damaged.size(); ++i) {
      if (trace->damaged[i] == &obj) damage.push_back(trace->damageDealt[i]);
    }
    return damage;
  }
};

TEST_F(ExplosionTest, AChainSpreadsATenthOfASecondPerLinkAndReachesEachExplosiveOnce) {
  Explosion& a = Barrel({0.0f, 0.5f, 0.0f});
  Explosion& b = Barrel({1.5f, 0.5f, 0.0f});
  Explosion& c = Barrel({3.0f, 0.5f, 0.0f});
  Frames(1);
  const float t0 = Engine::Time::ScaledTime();
  a.Explode(nullptr);
  EXPECT_EQ(SoundCount("Explode"), 1);
  EXPECT_FALSE(a.model->ActiveSelf());
  EXPECT_FALSE(a.areaImageObject->ActiveSelf());
  EXPECT_FALSE(a.capsuleCollider->IsEnabled());
  EXPECT_EQ(a.explosionParticle->PlayCount(), 1);

  RunSeconds(0.5f);
  ASSERT_EQ(trace->explosions.size(), 3u);
  EXPECT_EQ(ExplodedCount(a), 1);
  EXPECT_EQ(ExplodedCount(b), 1);
  EXPECT_EQ(ExplodedCount(c), 1);
  EXPECT_NEAR(trace->explosionTimes[0] - t0, 0.0f, 1e-4f);
  // A tenth of a second of game time per link, to the frame (a wait ends in a later frame).
  const float firstLink = trace->explosionTimes[1] - trace->explosionTimes[0];
  const float secondLink = trace->explosionTimes[2] - trace->explosionTimes[1];
  EXPECT_GE(firstLink, 0.1f - 1e-4f);
  EXPECT_LE(firstLink, 0.1f + Frame + 1e-4f);
  EXPECT_NEAR(secondLink, firstLink, 1e-4f);
  EXPECT_EQ(trace->explosions[1].Get(), &b);
  EXPECT_EQ(trace->explosions[2].Get(), &c);
}

TEST_F(ExplosionTest, NeighboursDoNotSetEachOtherOffAgainWhateverTheirColliders) {
  Explosion& a = Barrel({0.0f, 0.5f, 0.0f});
  Explosion& b = Barrel({1.0f, 0.5f, 0.0f});
  // Content gave the first barrel a second collider that stays on when it explodes.
  a.GetGameObject().AddComponent<Engine::BoxCollider>();
  Frames(1);
  a.Explode(nullptr);
  RunSeconds(0.9f);
  EXPECT_EQ(ExplodedCount(a), 1);
  EXPECT_EQ(ExplodedCount(b), 1);
  EXPECT_EQ(SoundCount("Explode"), 2);
  // A bullet reaching the spent explosive does not set it off again either.
  a.Explode(nullptr);
  EXPECT_EQ(ExplodedCount(a), 1);
}

TEST_F(ExplosionTest, HurtsEachLivingEnemyInItsRadiusOnceAlongTheBlast) {
  Explosion& barrel = Barrel({0.0f, 0.5f, 0.0f});
  Enemy& near = MakeEnemy("Near", {1.5f, 0.5f, 0.0f});
  Enemy& hidden = MakeEnemy("Hidden", {0.0f, 0.5f, 1.5f}, EnemyState::hidden);
  Enemy& dead = MakeEnemy("Dead", {-1.5f, 0.5f, 0.0f});
  Enemy& far = MakeEnemy("Far", {6.0f, 0.5f, 0.0f});
  // A second collider of the near enemy inside the blast.
  near.GetGameObject().AddComponent<Engine::BoxCollider>();
  Frames(1);
  dead.Die(Engine::Vector3::Zero());
  trace->damageDealt.clear();
  trace->damaged.clear();

  barrel.Explode(nullptr);
  const auto nearDamage = DamageTo(near.GetGameObject());
  ASSERT_EQ(nearDamage.size(), 1u);
  // Its own damage (1, 2), rolled to a whole number.
  EXPECT_TRUE(nearDamage[0] == 1.0f || nearDamage[0] == 2.0f) << nearDamage[0];
  EXPECT_EQ(DamageTo(hidden.GetGameObject()).size(), 1u);
  EXPECT_TRUE(DamageTo(dead.GetGameObject()).empty());
  EXPECT_TRUE(DamageTo(far.GetGameObject()).empty());
  EXPECT_FALSE(near.IsDead());
}

TEST_F(ExplosionTest, TheShotsDamageTimesTheMultiplierAndTheCreditGoToTheShot) {
  MainCamera();
  Explosion& a = Barrel({0.0f, 0.5f, 0.0f}, true);
  Explosion& b = Barrel({1.5f, 0.5f, 0.0f});
  Enemy& first = MakeEnemy("First", {-1.5f, 0.5f, -0.5f});
  Enemy& second = MakeEnemy("Second", {3.0f, 0.5f, 0.0f});
  first.maxHealth = 1000.0f;
  second.maxHealth = 1000.0f;
  BulletController& shot = BareBullet({0.0f, 0.5f, 5.0f}, {0.0f, 0.0f, 1.0f});
  shot.damage = {100.0f, 125.0f};
  Frames(1);
  shot.SetEnabled(false);  // it stays where it is
  first.currentHealth = 1000.0f;
  second.currentHealth = 1000.0f;

  a.Explode(&shot);
  EXPECT_EQ(a.damage, Engine::Vector2(150.0f, 187.5f));
  RunSeconds(0.3f);
  EXPECT_EQ(b.damage, Engine::Vector2(150.0f, 187.5f));  // each link scales the shot's own damage
  EXPECT_EQ(shot.damage, Engine::Vector2(100.0f, 125.0f));
  for (const Enemy* enemy : {&first, &second}) {
    const auto damage = DamageTo(enemy->GetGameObject());
    ASSERT_EQ(damage.size(), 1u) << enemy->GetName();
    EXPECT_GE(damage[0], 150.0f);
    EXPECT_LE(damage[0], 188.0f);
    EXPECT_EQ(damage[0], std::nearbyint(damage[0]));
  }
  EXPECT_EQ(shot.GetEnemiesDamaged(), 2);
}

TEST_F(ExplosionTest, ABlastBreaksThePropsAroundIt) {
  Explosion& barrel = Barrel({0.0f, 0.5f, 0.0f});
  auto* crate = Prefab("Prefabs/Props/Crate", {1.2f, 0.5f, 0.0f}).GetComponent<Breakable>();
  Frames(1);
  barrel.Explode(nullptr);
  EXPECT_TRUE(crate->isDestroyed);
  ASSERT_EQ(trace->breaks.size(), 1u);
  EXPECT_EQ(trace->breaks[0].Get(), crate);
}

TEST_F(ExplosionTest, TheExplosiveGoesTimeToDestroyAfterItsWalk) {
  Explosion& a = Barrel({0.0f, 0.5f, 0.0f});
  Barrel({1.5f, 0.5f, 0.0f});
  Engine::Ref<Engine::GameObject> first = &a.GetGameObject();
  Frames(1);
  a.Explode(nullptr);
  RunSeconds(1.05f);  // the walk waited 0.1 s for its neighbour, then 1 s
  EXPECT_TRUE(first);
  RunSeconds(0.1f);
  EXPECT_FALSE(first);
}

// A seeded run repeats exactly: the same blast rolls the same damage and alarms the same
// enemies for the same walks.
TEST_F(ExplosionTest, TheSameSeedGivesTheSameChainOutcome) {
  auto run = [this] {
    Floor();
    SpawnPlayer({0.0f, 0.0f, -8.0f});
    Explosion& a = Barrel({0.0f, 0.5f, 0.0f});
    Barrel({1.5f, 0.5f, 0.0f});
    Enemy& left = SpawnEnemy({-1.0f, 0.0f, 1.0f});
    Enemy& right = SpawnEnemy({2.5f, 0.0f, 1.0f});
    Frames(1);
    Settings(3.0f, 1.0f, 5, 0);
    a.Explode(nullptr);
    RunSeconds(4.0f);
    std::vector<float> outcome = trace->damageDealt;
    for (const Enemy* e : {&left, &right}) {
      outcome.push_back(e->currentMoveDuration);
      outcome.push_back(e->GetTransform().Position().x);
      outcome.push_back(e->GetTransform().Position().z);
    }
    return outcome;
  };
  const std::vector<float> first = run();
  TearDown();
  SetUp();
  const std::vector<float> second = run();
  ASSERT_GE(first.size(), 8u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace CombatTesting
