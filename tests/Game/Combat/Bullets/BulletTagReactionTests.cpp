// The bullet's reaction to what its forward ray meets, by the collider's tag, the bullet's
// type, its ricochets left and the components present: one frame of flight into a block
// whose near face is 0.1 ahead (the step is 10/60), then the bullet's state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Time.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {
namespace {

// What sits behind the tag.
enum class Prop {
  None,
  Glass,
  SolidBreakable,
  PierceableBreakable,
  ActiveEnemy,
  HiddenEnemy,
  Weight,
  Explosive,
  ReflectiveExplosive,
};

struct TagCase {
  const char* name;
  const char* tag;
  Prop prop;
  BulletType type;
  std::int32_t budget;
  // Expected after the frame.
  bool alive;
  std::int32_t left;
  float z;         // position along the flight axis (the bullet starts at 0)
  float headingZ;  // +1 straight on, -1 reflected back
  std::int32_t shakes;
  std::vector<std::int32_t> counters;  // OnBulletCollision values, the first frame's included
};

constexpr float Step = 10.0f / 60.0f;
constexpr float Face = 0.1f;

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

const TagCase kCases[] = {
    // name                      tag                 prop                       type                budget alive left z     hz   shakes counters
    {"Wall", "Wall", Prop::None, BulletType::Player, 4, false, 4, 0.0f, 1, 1, {4}},
    {"LevelBounds", "LevelBounds", Prop::None, BulletType::Player, 4, false, 4, 0.0f, 1, 1, {4}},
    {"Pieces", "Pieces", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"Untagged", "Untagged", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"OwnPlayerPassed", "Player", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"ReflectiveWall", "ReflectiveWall", Prop::None, BulletType::Player, 4, true, 3, Face, -1, 1, {4, 3}},
    {"ReflectiveWallLastUnit", "ReflectiveWall", Prop::None, BulletType::Player, 1, true, 0, Face, -1, 1, {1, 0}},
    {"ReflectiveWallNoUnit", "ReflectiveWall", Prop::None, BulletType::Player, 0, false, 0, Face, -1, 2, {0}},
    {"Weight", "Weight", Prop::Weight, BulletType::Player, 4, true, 3, Face, -1, 1, {4, 4, 3}},
    {"WeightNoUnit", "Weight", Prop::Weight, BulletType::Player, 0, false, 0, Face, -1, 2, {0, 0}},
    {"Glass", "Glass", Prop::Glass, BulletType::Player, 4, true, 3, Step, 1, 1, {4, 3}},
    {"GlassNoUnit", "Glass", Prop::Glass, BulletType::Player, 0, false, 0, Step, 1, 2, {0}},
    {"SolidBreakable", "Breakable", Prop::SolidBreakable, BulletType::Player, 4, true, 3, Face, -1, 1, {4, 3}},
    {"PierceableBreakable", "Breakable", Prop::PierceableBreakable, BulletType::Player, 4, true, 3, Face, 1, 1, {4, 3}},
    {"BreakableTagOnly", "Breakable", Prop::None, BulletType::Player, 4, true, 3, Face, -1, 1, {4, 3}},
    {"BreakableNoUnit", "Breakable", Prop::SolidBreakable, BulletType::Player, 0, false, 0, 0.0f, 1, 1, {0}},
    {"ActiveEnemy", "Enemy", Prop::ActiveEnemy, BulletType::Player, 4, true, 3, Step, 1, 1, {4, 3}},
    {"ActiveEnemyNoUnit", "Enemy", Prop::ActiveEnemy, BulletType::Player, 0, false, 0, Step, 1, 2, {0}},
    {"HiddenEnemyPassed", "Enemy", Prop::HiddenEnemy, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"EnemyTagOnly", "Enemy", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"Explosive", "Explosion", Prop::Explosive, BulletType::Player, 4, true, 4, Step, 1, 1, {4}},
    {"ReflectiveExplosive", "Explosion", Prop::ReflectiveExplosive, BulletType::Player, 4, true, 3, Face, -1, 1, {4, 3}},
    {"ReflectiveExplosiveNoUnit", "Explosion", Prop::ReflectiveExplosive, BulletType::Player, 0, false, 0, 0.0f, 1, 1, {0}},
    {"ExplosionTagOnly", "Explosion", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    {"MultiplierTagOnly", "BulletMultiplier", Prop::None, BulletType::Player, 4, true, 4, Step, 1, 0, {4}},
    // Enemy bullets raise no counter events.
    {"EnemyBulletHitsPlayer", "Player", Prop::None, BulletType::Enemy, 4, false, 4, 0.0f, 1, 1, {}},
    {"EnemyBulletPassesEnemy", "Enemy", Prop::ActiveEnemy, BulletType::Enemy, 4, true, 4, Step, 1, 0, {}},
    {"EnemyBulletWall", "Wall", Prop::None, BulletType::Enemy, 4, false, 4, 0.0f, 1, 1, {}},
    {"EnemyBulletReflects", "ReflectiveWall", Prop::None, BulletType::Enemy, 4, true, 3, Face, -1, 1, {}},
};

class BulletTagReaction : public CombatTest, public ::testing::WithParamInterface<TagCase> {
 protected:
  // The obstacle: its near face at z = 0.1, across the flight line at height 1.
  void PlaceObstacle(const TagCase& c) {
    const Engine::Vector3 center{0.0f, 1.0f, Face + 0.1f};
    const Engine::Vector3 size{2.0f, 2.0f, 0.2f};
    switch (c.prop) {
      case Prop::ActiveEnemy:
      case Prop::HiddenEnemy: {
        // A capsule of radius 0.3 whose front is at z = 0.1.
        Enemy& enemy = MakeEnemy("Target", {0.0f, 1.0f, Face + 0.3f},
                                 c.prop == Prop::HiddenEnemy ? EnemyState::hidden : EnemyState::active);
        enemy_ = enemy;
        return;
      }
      case Prop::SolidBreakable:
      case Prop::PierceableBreakable:
        breakable_ = MakeBreakable("Target", center, size, c.prop == Prop::PierceableBreakable);
        return;
      default:
        break;
    }
    Engine::GameObject& block = Block("Target", c.tag, center, size);
    if (c.prop == Prop::Glass) block.AddComponent<GlassDestroyBehaviour>();
    if (c.prop == Prop::Weight) {
      block.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
      block.AddComponent<WeightBehaviour>();
    }
    if (c.prop == Prop::Explosive || c.prop == Prop::ReflectiveExplosive) {
      block.AddComponent<Explosion>().isReflective = c.prop == Prop::ReflectiveExplosive;
    }
  }

  Engine::Ref<Enemy> enemy_;
  Engine::Ref<Breakable> breakable_;
};

// The sounds the bullet itself asks for on a hit.
std::vector<std::string> BulletSounds(const std::string& tag) {
  if (tag == "ReflectiveWall" || tag == "Weight") return {"Ricochet"};
  if (tag == "Glass") return {"Glass"};
  return {};
}

TEST_P(BulletTagReaction, OneFrameIntoTheObstacle) {
  const TagCase& c = GetParam();
  PlaceObstacle(c);
  AnnounceSettings();
  BulletEventTrace trace;
  std::vector<std::string> sounds;
  GameSound::Played.Add(this, 9, [&](const std::string& key) {
    if (key == "Ricochet" || key == "Glass") sounds.push_back(key);
  });
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, c.budget, c.type);
  const Engine::Ref<BulletController> kept = bullet;

  Frames(1);

  ASSERT_TRUE(kept) << "a dying bullet stays for a second";
  EXPECT_EQ(kept->isAlive, c.alive);
  EXPECT_EQ(kept->ricochetsLeft, c.left);
  ExpectNear(PositionOf(*kept), {0.0f, 1.0f, c.z});
  ExpectNear(HeadingOf(*kept), {0.0f, 0.0f, c.headingZ});
  EXPECT_EQ(trace.cameraShakes, c.shakes);
  EXPECT_EQ(trace.counters, c.counters);
  EXPECT_EQ(sounds, BulletSounds(c.tag));
  GameSound::Played.Remove(this, 9);
  if (c.prop == Prop::ActiveEnemy && c.type == BulletType::Player) {
    ASSERT_TRUE(enemy_);
    EXPECT_LT(enemy_->currentHealth, enemy_->maxHealth) << "the enemy took the hit";
    EXPECT_EQ(kept->GetEnemiesDamaged(), 1);
  }
  if (c.prop == Prop::HiddenEnemy || (c.prop == Prop::ActiveEnemy && c.type == BulletType::Enemy)) {
    ASSERT_TRUE(enemy_);
    EXPECT_EQ(enemy_->currentHealth, enemy_->maxHealth) << "no bullet damage";
    EXPECT_EQ(kept->GetEnemiesDamaged(), 0);
  }
  if (c.prop == Prop::SolidBreakable || c.prop == Prop::PierceableBreakable) {
    ASSERT_TRUE(breakable_);
    EXPECT_LT(breakable_->currentHealth, breakable_->maxHealth) << "damaged before the budget is looked at";
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, BulletTagReaction, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& p) { return std::string(p.param.name); });

// A hidden enemy does not hold the bullet: it passes and flies on beyond it.
TEST_F(CombatTest, ABulletPassesAHiddenEnemyInsteadOfWaitingInFrontOfIt) {
  MakeEnemy("Hidden", {0.0f, 1.0f, 1.0f}, EnemyState::hidden);
  AnnounceSettings();
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 4);
  Frames(30);  // half a second: 5 units
  EXPECT_TRUE(bullet.isAlive);
  EXPECT_EQ(bullet.ricochetsLeft, 4);
  EXPECT_NEAR(PositionOf(bullet).z, 5.0f, 1e-3f);
}

// An enemy bullet finds the character on the hit collider's parent, deals the rounded roll
// and slows the game down.
TEST_F(CombatTest, AnEnemyBulletDamagesTheCharacterAndSlowsTimeDown) {
  Engine::GameObject& slowmoObj = Engine::GameObject::Create("Slowmo");
  slowmoObj.AddComponent<SlowmoController>();
  Engine::GameObject& character = Engine::GameObject::Create("Character");
  auto& player = character.AddComponent<PlayerController>();
  Engine::GameObject& body = Block("Body", "Player", {0.0f, 1.0f, 0.2f}, {1.0f, 2.0f, 0.2f});
  body.GetTransform().SetParent(&character.GetTransform(), true);
  Frames(1);  // the character enters gameplay
  ASSERT_EQ(player.health, 10);

  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 4, BulletType::Enemy);
  bullet.damage = {3.5f, 3.5f};
  Frames(1);

  EXPECT_EQ(player.health, 6) << "3.5 rounds to 4";
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "<color=red>Player hitted</color>"));
  EXPECT_FALSE(bullet.isAlive);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
}

// Through its reflective side an explosive takes the shot's root, so the enemies it hurts
// count for the shot; an ordinary hit sets it off with no shot.
TEST_F(CombatTest, OnlyAReflectiveExplosiveCreditsTheShot) {
  for (const bool reflective : {true, false}) {
    SCOPED_TRACE(reflective);
    SetUp();
    Engine::GameObject& barrel = Block("Barrel", "Explosion", {0.0f, 1.0f, 0.2f}, {2.0f, 2.0f, 0.2f});
    auto& explosion = barrel.AddComponent<Explosion>();
    explosion.isReflective = reflective;
    explosion.capsuleCollider = *barrel.GetComponent<Engine::BoxCollider>();
    Enemy& bystander = MakeEnemy("Bystander", {1.5f, 1.0f, 0.2f});
    AnnounceSettings();
    BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    bullet.damage = {10.0f, 10.0f};
    Frames(2);
    EXPECT_LT(bystander.currentHealth, bystander.maxHealth) << "the blast reached the bystander";
    EXPECT_EQ(bullet.GetEnemiesDamaged(), reflective ? 1 : 0);
  }
}

}  // namespace
}  // namespace CombatTesting
