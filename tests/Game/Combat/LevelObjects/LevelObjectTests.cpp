// The special level objects: the lightning box and its bolt, the door, the glass pane, the
// reflective wall's flash and knock-back, the weight's push, and the navigation listener.
// Built from their prefab files where the game ships them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/BottleBreakable.h"
#include "Game/Game/Level/LevelObjects/DoorBehaviour.h"
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"
#include "Game/Game/Level/LevelObjects/LevelNavmeshManager.h"
#include "Game/Game/Level/LevelObjects/LightningBox.h"
#include "Game/Game/Level/LevelObjects/LightningEffect.h"
#include "Game/Game/Level/LevelObjects/WallAsset.h"
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {
namespace {

using Engine::Ref;
using Engine::Vector3;

// --- Lightning ---------------------------------------------------------------------------------

class Lightning : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The referee as the lightning box reads it: its name, its living enemies, its settings.
    // Kept inactive so that it runs no level of its own.
    Engine::GameObject& levelObj = Engine::GameObject::Create("Level");
    // Done before the component is added; in the other order the component would start out on an
    // active object.
    levelObj.SetActive(false);
    level = &levelObj.AddComponent<LevelBehaviour>();
    level->levelName = "Arena";
    LevelSettings settings;
    // The strike is four times a roll from this range, so the tests expect 4 x 100 = 400 to 4 x
    // 125 = 500.
    settings.bulletDamage = {100.0f, 125.0f};
    level->levelSettings = settings;
    box = Prefab("Prefabs/LevelObjects/LightningBox", {0.0f, 0.5f, 0.0f}).GetComponent<LightningBox>();
    // Keeps each damage report with the object it hit, so tests can check both amount and victim.
    ActionManager::OnDamageDealt.Add(this, 7, [this](float d, Engine::GameObject* obj) { dealt.emplace_back(d, obj); });
  }

  // Makes an enemy that survives a whole test: 200 strikes of at most 500 take 100,000 from its
  // 10,000,000. It also enters the enemy in the level's list, from which the box picks its target.
  // The tests call this before AnnounceSettings.
  Enemy& ToughEnemy(const std::string& name, Vector3 position, EnemyState state = EnemyState::active) {
    Enemy& enemy = MakeEnemy(name, position, state);
    enemy.maxHealth = 1e7f;
    level->enemies.emplace_back(enemy);
    return enemy;
  }

  // Counts the bolts alive now. They remove themselves after a while, so the number equals the
  // strikes only as long as no frames pass in between.
  static std::size_t Bolts() { return Engine::Object::FindObjectsOfType<LightningEffect>().size(); }

  // Passed to OnLevelStarted, which is how the box learns of its level; until then it has no
  // enemies to choose from.
  LevelBehaviour* level = nullptr;
  LightningBox* box = nullptr;
  // Grows for the whole test and is never cleared, so its size is the number of damage reports so
  // far.
  std::vector<std::pair<float, Engine::GameObject*>> dealt;
};

TEST_F(Lightning, StrikesEitherOfTwoEnemiesWithEqualChanceForFourTimesTheRoll) {
  Enemy& a = ToughEnemy("A", {3.0f, 1.0f, 0.0f});
  Enemy& b = ToughEnemy("B", {-3.0f, 1.0f, 0.0f});
  AnnounceSettings();
  ActionManager::OnLevelStarted(level);
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Level started:Arena"));

  // A fixed seed makes the counts below the same on each run.
  Engine::Random::InitState(2024);
  std::map<Enemy*, int> struck;
  bool fractional = false;
  for (int i = 0; i < 200; ++i) {
    box->DamageRandomEnemy();
    ASSERT_TRUE(box->targetEnemy);
    ++struck[box->targetEnemy.Get()];
    // Exactly one report for each strike, checked every time round so that a double hit shows up
    // at once.
    ASSERT_EQ(dealt.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(dealt.back().second, &box->targetEnemy->GetGameObject());
    EXPECT_GE(dealt.back().first, 400.0f);
    EXPECT_LE(dealt.back().first, 500.0f);
    // Set as soon as one amount has a fraction; a single roll could land on a whole number by
    // chance.
    fractional = fractional || dealt.back().first != std::floor(dealt.back().first);
  }
  // About 100 of 200 are expected with a standard deviation near 7, so 70 lies more than four
  // deviations below and still rules out a lopsided choice.
  EXPECT_GT(struck[&a], 70);
  EXPECT_GT(struck[&b], 70);
  EXPECT_EQ(struck[&a] + struck[&b], 200);
  EXPECT_TRUE(fractional) << "the strike is not rounded";
  EXPECT_EQ(Bolts(), 200u);
  EXPECT_EQ(LinesContaining("DamageRandomEnemy"), 200u);

  // The same seed strikes the same enemies again.
  std::vector<Enemy*> first;
  // Resetting the seed replays the draws. The targets match only if the choice depends on
  // Engine::Random alone and each strike draws the same number of values.
  Engine::Random::InitState(5);
  for (int i = 0; i < 20; ++i) {
    box->DamageRandomEnemy();
    first.push_back(box->targetEnemy.Get());
  }
  Engine::Random::InitState(5);
  for (int i = 0; i < 20; ++i) {
    box->DamageRandomEnemy();
    EXPECT_EQ(box->targetEnemy.Get(), first[static_cast<std::size_t>(i)]);
  }
}

TEST_F(Lightning, OneListedEnemyHiddenOrNotIsAlwaysTheTarget) {
  // Hidden on purpose: the box goes by the level's list and not by the enemy's state.
  Enemy& only = ToughEnemy("Only", {2.0f, 1.0f, 5.0f}, EnemyState::hidden);
  AnnounceSettings();
  ActionManager::OnLevelStarted(level);
  for (int i = 0; i < 5; ++i) {
    box->DamageRandomEnemy();
    EXPECT_EQ(box->targetEnemy.Get(), &only);
  }
  EXPECT_LT(only.currentHealth, only.maxHealth) << "lightning hurts hidden enemies";
  // The bolt stands on the enemy, unturned.
  const auto bolts = Engine::Object::FindObjectsOfType<LightningEffect>();
  ASSERT_EQ(bolts.size(), 5u);
  ExpectNear(bolts[0]->GetTransform().Position(), {2.0f, 1.0f, 5.0f});
  EXPECT_EQ(bolts[0]->GetTransform().Rotation(), Engine::Quaternion::Identity());
}

TEST_F(Lightning, NothingHappensWithoutEnemiesOrBeforeTheLevelStarted) {
  // Listed in the level, so the first strike below can fail only because no level was announced.
  ToughEnemy("Early", {1.0f, 1.0f, 1.0f});
  AnnounceSettings();
  box->DamageRandomEnemy();  // no level announced yet
  EXPECT_FALSE(box->targetEnemy);
  // Now the other way round: the level gets announced but has nobody to strike.
  level->enemies.clear();
  ActionManager::OnLevelStarted(level);
  box->DamageRandomEnemy();
  EXPECT_FALSE(box->targetEnemy);
  EXPECT_TRUE(dealt.empty());
  EXPECT_EQ(Bolts(), 0u);
}

TEST_F(Lightning, OnlyItsOwnCrateBreakingStrikes) {
  ToughEnemy("Target", {1.0f, 1.0f, 1.0f});
  AnnounceSettings();
  ActionManager::OnLevelStarted(level);
  // An ordinary crate whose break goes out while the box is listening; the box must tell it from
  // its own.
  Breakable& other = MakeBreakable("OtherCrate", {5.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, false);
  Frames(1);
  other.BreakObject(Vector3::Zero());
  EXPECT_TRUE(dealt.empty());
  // Breaks the crate on the box's own object, the normal way a strike is set off in play.
  box->GetGameObject().GetComponent<Breakable>()->BreakObject(Vector3::Zero());
  EXPECT_EQ(dealt.size(), 1u);
  EXPECT_EQ(Bolts(), 1u);
}

TEST_F(Lightning, TheBoltJagsDownToItsTargetThreeTimesThenGoes) {
  Engine::GameObject& bolt = Prefab("Prefabs/LevelObjects/LightningBolt", {2.0f, 0.0f, 3.0f});
  auto* effect = bolt.GetComponent<LightningEffect>();
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->target);
  // The offset in x and z makes the bolt slant, so the test can tell a straight interpolation from
  // a plain vertical drop.
  effect->target->SetLocalPosition({1.0f, 0.0f, 2.0f});  // bottom (3, 0, 5)
  const Ref<Engine::GameObject> kept = bolt;
  Engine::LineRenderer& line = *effect->lineRenderer;

  Frames(1);
  ASSERT_EQ(line.PositionCount(), 10);
  for (std::int32_t i = 0; i < 10; ++i) {
    // For i = 3, t is 1/3: y = 10 - 3.33 = 6.67, z = 3 + 0.67 = 3.67, and x lies within 0.5 of
    // 2.33.
    const Vector3 p = line.GetPosition(i);
    const float t = static_cast<float>(i) / 9.0f;
    EXPECT_NEAR(p.y, 10.0f - 10.0f / 9.0f * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(p.z, 3.0f + 2.0f * t, 1e-4f) << "no jitter along z";
    if (i == 9) {
      // Compared exactly: the last point gets no jitter, or the bolt would miss what it strikes.
      EXPECT_EQ(p.x, 3.0f) << "the bolt ends on its target";
    } else {
      EXPECT_NEAR(p.x, 2.0f + t, 0.5f + 1e-4f);
    }
  }
  // Taken after the first drawing, so a growth of at least two leaves room for the second and
  // third.
  const std::size_t drawnOnce = line.ChangeCount();
  Frames(9);  // 0.17 s: the third drawing is over
  EXPECT_GE(line.ChangeCount(), drawnOnce + 2);
  EXPECT_EQ(line.PositionCount(), 0) << "cleared";
  // The line is emptied first and the object goes later, within the next 60 frames.
  EXPECT_TRUE(kept);
  Frames(60);
  EXPECT_FALSE(kept);
}

TEST_F(Lightning, ABoltOfFewerThanTwoPointsStillHasTwo) {
  Engine::GameObject& bolt = Prefab("Prefabs/LevelObjects/LightningBolt", {0.0f, 0.0f, 0.0f});
  auto* effect = bolt.GetComponent<LightningEffect>();
  // Neighbouring points are 10 / (n - 1) apart, which has no value for n = 1. The count is
  // therefore raised to 2: one point at the top, one on the target.
  effect->numberOfPoints = 1;
  // Called directly without running a frame, so only this one drawing is looked at.
  effect->GenerateLightning();
  ASSERT_EQ(effect->lineRenderer->PositionCount(), 2);
  ExpectNear(effect->lineRenderer->GetPosition(1), {0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(effect->lineRenderer->GetPosition(0).y, 10.0f, 1e-5f);
}

// --- Door ------------------------------------------------------------------------------------------

class Door : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    behaviour = Prefab("Prefabs/LevelObjects/Door", Vector3::Zero()).GetComponent<DoorBehaviour>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it again.
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->door);
    Frames(1);
  }
  // Turns the leaf's rotation into a direction. Comparing directions avoids trouble with angles
  // that wrap and with the two quaternions that describe one rotation. Closed points along +x,
  // open along +z, a quarter turn.
  Vector3 LeafForward() const { return behaviour->door->GetTransform().LocalRotation() * Vector3::Forward(); }

  DoorBehaviour* behaviour = nullptr;
};

TEST_F(Door, SwingsOpenAfterItsDelayWhenTheLastEnemyDies) {
  ExpectNear(LeafForward(), {1.0f, 0.0f, 0.0f}, 1e-4f);
  ActionManager::OnAllEnemiesAreDead();
  Frames(25);  // 0.42 s: still waiting
  ExpectNear(LeafForward(), {1.0f, 0.0f, 0.0f}, 1e-4f);
  Frames(40);  // 1.08 s: open
  ExpectNear(LeafForward(), {0.0f, 0.0f, 1.0f}, 1e-4f);

  behaviour->Close();
  // Closing must be done about 0.53 s after the call, which is less time than the opening gets
  // with its delay.
  Frames(32);
  ExpectNear(LeafForward(), {1.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST_F(Door, AnInactiveDoorNeverMovesAndADestroyedOneStopsListening) {
  // The flag has to hold back all three ways of moving the door: the event, Open and Close. The 2
  // s that follow exceed the time a full swing takes.
  behaviour->isActive = false;
  ActionManager::OnAllEnemiesAreDead();
  behaviour->Open();
  behaviour->Close();
  Frames(120);
  ExpectNear(LeafForward(), {1.0f, 0.0f, 0.0f}, 1e-4f);

  // Taken while the door is inactive. It still counts as a listener, so destroying it must lower
  // the number by exactly one.
  const std::size_t before = ActionManager::OnAllEnemiesAreDead.Count();
  Engine::Object::Destroy(behaviour->GetGameObject());
  // Destruction takes effect at the end of a frame, so one has to pass before counting.
  Frames(1);
  EXPECT_EQ(ActionManager::OnAllEnemiesAreDead.Count(), before - 1);
}

// --- Glass --------------------------------------------------------------------------------------------

class Glass : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    pane = Prefab("Prefabs/LevelObjects/GlassPane", {0.0f, 1.0f, 0.15f}).GetComponent<GlassDestroyBehaviour>();
    ASSERT_NE(pane, nullptr);
    Frames(1);
  }
  // Reads the children of the holder at the moment of the call. Take the list before the pane
  // breaks, since the shards leave the holder then and the pane itself is destroyed.
  std::vector<Engine::Transform*> Shards() const {
    std::vector<Engine::Transform*> shards;
    Engine::Transform& holder = *pane->piecesParent;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) shards.push_back(&holder.GetChild(i));
    return shards;
  }

  // Plain pointer that dangles once the pane has shattered; the test takes a Ref to the object
  // beforehand to watch it go.
  GlassDestroyBehaviour* pane = nullptr;
};

TEST_F(Glass, TheIntactPaneShowsItsMeshAndHidesItsShards) {
  EXPECT_TRUE(pane->GetGameObject().GetComponent<Engine::MeshRenderer>()->IsEnabled());
  // Hiding the holder hides the shards with it, while they remain its children and can still be
  // counted.
  EXPECT_FALSE(pane->piecesParent->GetGameObject().ActiveSelf());
  EXPECT_EQ(Shards().size(), 3u);
}

TEST_F(Glass, ABulletShattersThePaneAndFliesOn) {
  const auto shards = Shards();
  // Refs are needed because the shards are destroyed later; the raw pointers serve only to read
  // the starting positions.
  std::vector<Ref<Engine::Transform>> kept(shards.begin(), shards.end());
  std::vector<Vector3> before;
  for (auto* s : shards) before.push_back(s->Position());
  const Ref<Engine::GameObject> paneObj = pane->GetGameObject();
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

  Frames(1);

  EXPECT_FALSE(paneObj) << "the pane goes at the end of the frame";
  EXPECT_TRUE(bullet.isAlive);
  // Breaking glass costs the bullet none of its ricochets.
  EXPECT_EQ(bullet.ricochetsLeft, 3);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_TRUE(kept[i]);
    EXPECT_EQ(kept[i]->GetParent(), nullptr) << "detached";
    EXPECT_TRUE(kept[i]->GetGameObject().ActiveInHierarchy());
    // Leaving the holder must keep the world position, or the shards would jump when the pane
    // breaks.
    ExpectNear(kept[i]->Position(), before[i], 1e-3f);
    auto* body = kept[i]->GetGameObject().GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
  }
  Frames(3);  // at least one physics step: pushed along the bullet by 25 % to 100 % of the force
  for (auto& shard : kept) {
    const Vector3 v = shard->GetGameObject().GetComponent<Engine::Rigidbody>()->Velocity();
    // The push acts for one physics step only, so the speed is force times step length: with a
    // step of 0.02 s that is 5 to 20. A push repeated over several steps could exceed the upper
    // bound.
    EXPECT_GE(v.z, 250.0f * Engine::Time::FixedDeltaTime() - 1e-3f);
    EXPECT_LE(v.z, 1000.0f * Engine::Time::FixedDeltaTime() + 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  }
  Frames(300);  // 5 s after the break
  for (auto& shard : kept) EXPECT_FALSE(shard);
}

// --- Reflective wall and weight ---------------------------------------------------------------------

TEST_F(CombatTest, AReflectiveWallIsKnockedBackAndFlashesWhenHit) {
  Engine::GameObject& wall = Prefab("Prefabs/LevelObjects/ReflectiveWall", {0.0f, 1.0f, 0.35f});  // face at 0.1
  auto* asset = wall.GetComponent<WallAsset>();
  ASSERT_NE(asset, nullptr);
  auto* renderer = asset->model->GetComponent<Engine::MeshRenderer>();
  const std::shared_ptr<Engine::Material> assetMaterial = Engine::Material::Create("WallGlow");
  // Gives the renderer a known asset, so the test can tell it from the copy the wall makes for its
  // flash.
  renderer->SetSharedMaterial(assetMaterial);
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

  Frames(1);
  ExpectNear(HeadingOf(bullet), {0.0f, 0.0f, -1.0f});
  const std::shared_ptr<Engine::Material> glow = renderer->GetMaterial();
  ASSERT_NE(glow, assetMaterial) << "the wall flashes its own copy, not the shared asset";
  // The current value may already be fading, so the recorded history is used to show that the
  // flash began at full strength.
  const auto history = glow->History("_Amount");
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.front().value, 1.0f);
  EXPECT_FALSE(assetMaterial->HasProperty("_Amount"));

  Frames(5);  // 0.1 s after the hit: pushed back by 0.125 along the bullet
  // 0.35 + 0.125 = 0.475. The model is what gets displaced, so its transform is read and not the
  // wall's.
  ExpectNear(asset->model->GetTransform().Position(), {0.0f, 1.0f, 0.475f}, 1e-3f);
  Frames(20);  // 0.45 s: back in place, flash over
  ExpectNear(asset->model->GetTransform().Position(), {0.0f, 1.0f, 0.35f}, 1e-4f);
  EXPECT_FLOAT_EQ(glow->GetFloat("_Amount"), 0.0f);
}

TEST_F(CombatTest, AWeightTakesAnImpulseAlongTheBulletAtTheBulletsPosition) {
  Engine::GameObject& weight = Prefab("Prefabs/LevelObjects/Weight", {0.0f, 1.0f, 0.6f});  // front at 0.1
  auto* body = weight.GetComponent<Engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Without gravity the impulse is the only thing that changes the velocity.
  body->SetUseGravity(false);
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

  // Enough frames for the hit and at least one physics step after it, in which the impulse becomes
  // velocity.
  Frames(4);

  ExpectNear(body->Velocity(), {0.0f, 0.0f, 100.0f}, 1e-2f);
  // The bullet's path runs through the weight's centre, so there is no lever arm and no spin.
  ExpectNear(body->AngularVelocity(), Vector3::Zero(), 1e-3f);
  EXPECT_EQ(bullet.ricochetsLeft, 3);
}

// Runs without a fixture, so it resets the player state itself, before for a fresh start and after
// so that nothing is left for the next test.
TEST(WeightImpulse, AnOffCentrePointAlsoTurnsTheWeight) {
  Engine::Player::Reset();
  Engine::GameObject& obj = Engine::GameObject::Create("Weight");
  auto& body = obj.AddComponent<Engine::Rigidbody>();
  body.SetUseGravity(false);
  auto& weight = obj.AddComponent<WeightBehaviour>();
  // A lever arm of 0.5 along x with an impulse of 100 along z gives a turning impulse of 50 about
  // the y axis. The speed along z stays the same as for a central hit.
  weight.ApplyImpulseInPoint({0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  // Steps physics once by hand, since the impulse shows in the velocities only after a step.
  Engine::Physics::Simulate(0.02f);
  EXPECT_NEAR(body.Velocity().z, 100.0f, 1e-3f);
  EXPECT_GT(body.AngularVelocity().SqrMagnitude(), 0.0f);
  Engine::Player::Reset();
}

// The bullet prefab carries a small hitbox tagged "Bullet" (outside every layer that rays
// of bullets and of the preview see), so physics props such as bottles feel it.
TEST_F(CombatTest, TheBulletsHitboxBreaksABottleItFliesThrough) {
  Engine::GameObject& bottleObj = Engine::GameObject::Create("Bottle");
  bottleObj.GetTransform().SetPosition({0.0f, 1.0f, 1.0f});
  bottleObj.AddComponent<Engine::SphereCollider>().SetRadius(0.2f);
  bottleObj.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
  auto& bottle = bottleObj.AddComponent<BottleBreakable>();
  BulletController& bullet = PrefabBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  // A third of a second, in which the bullet passes the bottle one unit ahead.
  Frames(20);
  EXPECT_TRUE(bottle.isBroken);
  EXPECT_TRUE(bullet.isAlive) << "the bullet itself passes the untagged bottle";
}

// --- Navigation listener -------------------------------------------------------------------------------

TEST_F(CombatTest, TheNavigationListenerHearsBreaksFromCreationToDestruction) {
  // Compared as a difference, because other listeners may already be registered.
  const std::size_t before = ActionManager::OnBreakableBreak.Count();
  Engine::GameObject& obj = Engine::GameObject::Create("Level");
  obj.AddComponent<LevelNavmeshManager>();
  // Listening starts as soon as the component is added, without waiting for a frame.
  EXPECT_EQ(ActionManager::OnBreakableBreak.Count(), before + 1);
  // The listener has to cope with an event that carries no object.
  ActionManager::OnBreakableBreak(nullptr);
  Engine::Object::Destroy(obj);
  Frames(1);
  EXPECT_EQ(ActionManager::OnBreakableBreak.Count(), before);
}

}  // namespace
}  // namespace CombatTesting
