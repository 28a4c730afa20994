// A bullet's flight: reflection geometry, the damage roll, the vertical probe, leaving the
// camera's view, the dying phase, the level events it hears, the alarm around its hits, and
// the bound on hits chained within one frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Game/Level/Bullet/BulletRicochetCounter.h"
#include "Game/Game/Level/Bullet/BulletShadowHandler.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {
namespace {

using Engine::Vector3;

// --- Reflection -------------------------------------------------------------------------------

struct ReflectCase {
  const char* name;
  float inYaw;     // heading, degrees
  float normalYaw; // the surface normal's yaw
  float outYaw;    // hand-computed: 2 * normalYaw + 180 - inYaw
};

class BulletReflection : public CombatTest, public ::testing::WithParamInterface<ReflectCase> {};

const ReflectCase kReflections[] = {
    {"HeadOn", 0.0f, 180.0f, 180.0f},
    {"ThirtyDegreesOffAFrontWall", 30.0f, 180.0f, 150.0f},
    {"MinusSixtyOffAFrontWall", -60.0f, 180.0f, -120.0f},
    {"SixtyOffASideWall", 60.0f, -90.0f, -60.0f},
    {"StraightOnAFortyFiveDegreeWall", 0.0f, -135.0f, -90.0f},
    {"GrazingAFortyFiveDegreeWall", 20.0f, -135.0f, -110.0f},
};

float WrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a <= -180.0f) a += 360.0f;
  return a;
}

TEST_P(BulletReflection, FormulaMatchesTheHandComputedAngle) {
  const ReflectCase& c = GetParam();
  const Vector3 out = BulletController::ReflectFlat(Yaw(c.inYaw), Yaw(c.normalYaw));
  EXPECT_NEAR(out.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(WrapDegrees(YawOf(out) - c.outYaw), 0.0f, 1e-3f);
}

TEST_P(BulletReflection, ABulletLeavesAReflectiveWallAtThatAngle) {
  const ReflectCase& c = GetParam();
  // A wall whose face, with the given normal, passes 0.12 ahead of the bullet along its
  // heading (within one step of 10/60).
  const Vector3 normal = Yaw(c.normalYaw);
  const Vector3 heading = Yaw(c.inYaw);
  const float along = 0.12f;
  const Vector3 hitPoint = Vector3{0.0f, 1.0f, 0.0f} + heading * along;
  Engine::GameObject& wall = Block("Wall", "ReflectiveWall", hitPoint - normal * 0.1f, {6.0f, 2.0f, 0.2f});
  wall.GetTransform().SetRotation(Engine::Quaternion::LookRotation(normal));
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, heading);

  Frames(1);

  EXPECT_NEAR(WrapDegrees(YawOf(HeadingOf(bullet)) - c.outYaw), 0.0f, 1e-2f);
  ExpectNear(PositionOf(bullet), hitPoint, 1e-3f);
  EXPECT_EQ(bullet.ricochetsLeft, 3);
}

INSTANTIATE_TEST_SUITE_P(Angles, BulletReflection, ::testing::ValuesIn(kReflections),
                         [](const ::testing::TestParamInfo<ReflectCase>& p) { return std::string(p.param.name); });

TEST(BulletGeometry, FlatteningDropsTheVerticalPartAndRefusesANearlyVerticalHeading) {
  ExpectNear(BulletController::Flatten({3.0f, 5.0f, 4.0f}), {0.6f, 0.0f, 0.8f});
  ExpectNear(BulletController::Flatten({0.000001f, 1.0f, 0.0f}), Vector3::Zero());
  // A hit on a top face (normal up) leaves a horizontal heading as it is.
  ExpectNear(BulletController::ReflectFlat({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
}

// Two reflective surfaces facing each other, 0.05 apart (closer than the 0.1 probe), seen
// only through immediate re-checks: the chain of one frame ends, and the bullet goes on.
TEST_F(CombatTest, HitsChainedBetweenCloseSurfacesStopWithinTheFrame) {
  Block("Front", "Weight", {0.0f, 1.0f, 0.15f}, {2.0f, 2.0f, 0.2f});  // face at z = 0.05
  Block("Back", "Weight", {0.0f, 1.0f, -0.1f}, {2.0f, 2.0f, 0.2f});   // face at z = 0
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.025f}, {0.0f, 0.0f, 1.0f}, 10.0f, 40);

  Frames(1);

  EXPECT_EQ(LinesContaining("_____________Immediate collision detected"),
            static_cast<std::size_t>(BulletController::MaxChainedHits - 1));
  EXPECT_EQ(bullet.ricochetsLeft, 40 - BulletController::MaxChainedHits);
  EXPECT_TRUE(bullet.isAlive);
}

// A reflective wall facing another at the probe's reach keeps bouncing a bullet that has no
// unit left only until it is dying: a dying bullet re-checks nothing.
TEST_F(CombatTest, ADyingBulletResolvesNoFurtherImmediateHit) {
  Block("Front", "ReflectiveWall", {0.0f, 1.0f, 0.15f}, {2.0f, 2.0f, 0.2f});
  Block("Back", "ReflectiveWall", {0.0f, 1.0f, -0.1f}, {2.0f, 2.0f, 0.2f});
  BulletEventTrace trace;
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.025f}, {0.0f, 0.0f, 1.0f}, 10.0f, 1);

  Frames(1);

  EXPECT_FALSE(bullet.isAlive);
  EXPECT_EQ(bullet.ricochetsLeft, 0);
  // Front (spend to 0), immediate Back (no unit: dies), nothing after.
  EXPECT_EQ(trace.counters, (std::vector<std::int32_t>{1, 0}));
}

// A step that would end a hair in front of a wall (closer than the engine's on-surface
// tolerance, which rays starting there do not see) meets the wall in that frame instead of
// leaving the bullet where its next ray would pass through the wall.
TEST_F(CombatTest, ABulletStoppingAHairBeforeAWallStillMeetsIt) {
  Block("East", "ReflectiveWall", {8.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 20.0f});  // face at x = 8
  const Vector3 heading = Yaw(27.66f);
  const float step = 10.0f / 60.0f;
  const float gap = 0.5f * Engine::Physics::RayStartTolerance;
  BulletController& bullet = BareBullet({8.0f - gap - step * heading.x, 1.0f, 0.0f}, heading);

  Frames(3);

  EXPECT_LT(PositionOf(bullet).x, 8.0f);
  EXPECT_LT(HeadingOf(bullet).x, 0.0f) << "reflected";
  EXPECT_EQ(bullet.ricochetsLeft, 3);
}

// --- The damage roll ------------------------------------------------------------------------------

struct RollCase {
  float min, max, expected;
};

TEST(BulletDamageRoll, HalvesGoToTheEvenNeighbour) {
  const RollCase cases[] = {{2.5f, 2.5f, 2.0f}, {3.5f, 3.5f, 4.0f}, {0.5f, 0.5f, 0.0f}, {1.5f, 1.5f, 2.0f},
                            {2.4f, 2.4f, 2.0f}, {2.6f, 2.6f, 3.0f}, {-2.5f, -2.5f, -2.0f}, {7.0f, 7.0f, 7.0f}};
  for (const RollCase& c : cases) {
    EXPECT_EQ(BulletController::RollDamage({c.min, c.max}), c.expected) << c.min;
  }
}

TEST(BulletDamageRoll, WholeNumbersWithinTheRangeAndRepeatableWithTheSeed) {
  Engine::Random::InitState(77);
  std::vector<float> first;
  bool sawMin = false;
  bool sawMax = false;
  for (int i = 0; i < 400; ++i) {
    const float roll = BulletController::RollDamage({100.0f, 125.0f});
    EXPECT_EQ(roll, std::floor(roll));
    EXPECT_GE(roll, 100.0f);
    EXPECT_LE(roll, 125.0f);
    sawMin = sawMin || roll == 100.0f;
    sawMax = sawMax || roll == 125.0f;
    first.push_back(roll);
  }
  EXPECT_TRUE(sawMin && sawMax) << "both ends can come out";
  Engine::Random::InitState(77);
  for (float expected : first) ASSERT_EQ(BulletController::RollDamage({100.0f, 125.0f}), expected);
}

TEST_F(CombatTest, AnEnemyTakesTheRoundedRollAlongTheHeading) {
  Enemy& enemy = MakeEnemy("Target", {0.0f, 1.0f, 0.4f});
  AnnounceSettings();
  std::vector<float> dealt;
  ActionManager::OnDamageDealt.Add(this, 1, [&](float d, Engine::GameObject*) { dealt.push_back(d); });
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  bullet.damage = {2.5f, 2.5f};

  Frames(1);

  EXPECT_EQ(dealt, (std::vector<float>{2.0f}));
  EXPECT_FLOAT_EQ(enemy.currentHealth, enemy.maxHealth - 2.0f);
  ActionManager::OnDamageDealt.Clear();
}

// --- Vertical probe ------------------------------------------------------------------------------

TEST_F(CombatTest, ALowPropUnderTheBulletIsResolvedOnceWhileTheBulletPassesOverIt) {
  // Top at 0.5, below the flight height of 1, from z = 0.5 to z = 2.5.
  Block("LowProp", "Breakable", {0.0f, 0.25f, 1.5f}, {1.0f, 0.5f, 2.0f});
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 4);

  Frames(24);  // 4 units: over the whole prop

  EXPECT_EQ(bullet.ricochetsLeft, 3);
  EXPECT_EQ(LinesContaining("_____________Vertical collision detected:LowProp"), 1u);
  EXPECT_NEAR(PositionOf(bullet).y, 1.0f, 1e-5f) << "back on the flight height";
  ExpectNear(HeadingOf(bullet), {0.0f, 0.0f, 1.0f});
  EXPECT_GT(PositionOf(bullet).z, 3.5f);
}

// --- Leaving the view, dying, level events -----------------------------------------------------------

class BulletOnCamera : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Looking straight down on the play area from 10 above.
    Engine::GameObject& cam = Engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    cam.GetTransform().SetRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    cam.AddComponent<Engine::Camera>();
  }
};

TEST_F(BulletOnCamera, ABulletLeavingTheViewIsDestroyedAtOnceWithoutShake) {
  BulletEventTrace trace;
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 30.0f);
  const Engine::Ref<BulletController> kept = bullet;
  Frames(5);
  ASSERT_TRUE(kept) << "still in view after 2.5 units";
  Frames(40);
  EXPECT_FALSE(kept);
  EXPECT_EQ(trace.cameraShakes, 0);
  ASSERT_EQ(trace.destroyed.size(), 1u);
  EXPECT_EQ(trace.created.size(), 1u);
}

TEST_F(BulletOnCamera, ADyingBulletStopsFadesItsTrailAndGoesOneSecondLater) {
  Block("Wall", "Wall", {0.0f, 1.0f, 0.2f}, {2.0f, 2.0f, 0.2f});
  BulletEventTrace trace;
  BulletController& bullet = PrefabBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  const Engine::Ref<BulletController> kept = bullet;
  const Engine::Ref<Engine::TrailRenderer> trail = bullet.trailRenderer;
  ASSERT_TRUE(trail);
  ASSERT_TRUE(bullet.bulletMesh);

  Frames(1);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->isAlive);
  EXPECT_FALSE(kept->bulletMesh->ActiveSelf()) << "mesh hidden";
  EXPECT_EQ(trace.cameraShakes, 1);
  // The hit effect, at the hit point, looking along the normal (back at the bullet).
  Engine::GameObject* effect = Engine::GameObject::Find("BulletHit(Clone)");
  ASSERT_NE(effect, nullptr);
  ExpectNear(effect->GetTransform().Position(), {0.0f, 1.0f, 0.1f}, 1e-4f);
  ExpectNear(effect->GetTransform().Forward(), {0.0f, 0.0f, -1.0f}, 1e-4f);

  Frames(20);  // past the 0.25 s fade
  EXPECT_FLOAT_EQ(trail->Time(), 0.0f);
  EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 0.0f);
  EXPECT_FALSE(trail->IsEnabled());
  ExpectNear(PositionOf(*kept), {0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(trace.destroyed.empty());

  Frames(38);  // 59 frames: still there just before the second is over
  EXPECT_TRUE(kept);
  Frames(2);
  EXPECT_FALSE(kept);
  EXPECT_EQ(trace.destroyed.size(), 1u);
}

TEST_F(CombatTest, TheLevelsStartRemovesBulletsAndTheLastEnemysDeathKillsThem) {
  const std::size_t before = ActionManager::HandlerCount();
  BulletEventTrace trace;
  BulletController& first = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  BulletController& second = BareBullet({5.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  const Engine::Ref<BulletController> a = first;
  const Engine::Ref<BulletController> b = second;
  Frames(1);

  ActionManager::OnAllEnemiesAreDead();
  EXPECT_FALSE(a->isAlive);
  EXPECT_FALSE(b->isAlive);
  EXPECT_EQ(trace.cameraShakes, 2);

  ActionManager::OnLevelStarted(nullptr);
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(trace.destroyed.size(), 2u);
  EXPECT_EQ(ActionManager::HandlerCount(), before + 4) << "only the trace's handlers are left";
}

// --- Ricochet label and shadow --------------------------------------------------------------------

TEST_F(CombatTest, TheLabelShowsItsOwnBulletsRicochetsAndTheShadowLiesOnTheFloor) {
  Block("Wall", "ReflectiveWall", {0.0f, 1.0f, 0.2f}, {2.0f, 2.0f, 0.2f});
  BulletController& hitting = PrefabBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 4);
  BulletController& other = PrefabBullet({8.0f, 1.5f, 3.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 7);
  auto labelOf = [](BulletController& b) {
    auto* counter = b.GetGameObject().GetComponentInChildren<BulletRicochetCounter>();
    EXPECT_NE(counter, nullptr);
    return counter->text;
  };

  Frames(1);

  EXPECT_EQ(labelOf(hitting)->GetText(), "3");
  EXPECT_EQ(labelOf(other)->GetText(), "7");
  auto* shadow = other.GetGameObject().GetComponent<BulletShadowHandler>();
  ASSERT_NE(shadow, nullptr);
  // Put on the floor under the bullet at its first frame; as a child it rides along.
  const Vector3 under = PositionOf(other);
  ExpectNear(shadow->shadowObject->GetTransform().Position(), {under.x, 0.01f, under.z});
  EXPECT_EQ(under.x, 8.0f);
  // The mesh pops on every counter update (from 1.5) and settles at 1.
  EXPECT_GT(hitting.bulletMesh->GetTransform().LocalScale().x, 1.2f);
  Frames(20);
  ExpectNear(hitting.bulletMesh->GetTransform().LocalScale(), Vector3::One(), 1e-4f);
  ExpectNear(labelOf(hitting)->GetTransform().LocalScale(), Vector3::One(), 1e-4f);
}

// --- Alarm ---------------------------------------------------------------------------------------------

TEST_F(CombatTest, TheAlarmWalksTheCollidersAroundTheHitOneWaitEach) {
  // The wall the bullet dies on is the first collider listed, then two enemies near it.
  Block("Wall", "Wall", {0.0f, 1.0f, 0.2f}, {2.0f, 2.0f, 0.2f});
  Enemy& near = MakeEnemy("Near", {1.0f, 1.0f, 0.5f});
  Enemy& far = MakeEnemy("Far", {-1.0f, 1.0f, 0.5f});
  Engine::GameObject& nearMark = Engine::GameObject::Create("NearMark");
  Engine::GameObject& farMark = Engine::GameObject::Create("FarMark");
  near.alarmMark = nearMark;
  far.alarmMark = farMark;
  AnnounceSettings();
  Frames(1);  // the enemies start (their marks hidden)
  ASSERT_FALSE(nearMark.ActiveSelf());

  BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  Frames(1);  // the bullet starts and hits the wall
  Frames(28);  // 0.47 s: the wall's wait (0.25 s) is over, the first enemy's not yet
  EXPECT_FALSE(nearMark.ActiveSelf());
  Frames(4);  // 0.53 s: the first enemy
  EXPECT_TRUE(nearMark.ActiveSelf());
  EXPECT_FALSE(farMark.ActiveSelf());
  Frames(15);  // 0.78 s: the second
  EXPECT_TRUE(farMark.ActiveSelf());
}

}  // namespace
}  // namespace CombatTesting
