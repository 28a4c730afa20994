// A shot split by bullet multipliers: the fan of copies, what a copy carries over, the shot's
// set of damaged enemies kept by its root, the hand-over of the root role, and the lists of
// copies pruned as bullets go.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/Game/Level/Bullet/BulletRicochetCounter.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelObjects/BulletMultiplier.h"
#include "Platform/Engine/Object.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {
namespace {

using Engine::Ref;
using Engine::Vector3;

class BulletShot : public CombatTest {
 protected:
  // The bullets of the scene, in creation order.
  static std::vector<BulletController*> Bullets() { return Engine::Object::FindObjectsOfType<BulletController>(); }

  // A multiplier whose face is 0.1 ahead of the origin's flight line.
  static BulletMultiplier& Multiplier(Vector3 faceCenter, std::int32_t count = 3, float spread = 10.0f,
                                      float width = 2.0f) {
    Engine::GameObject& gate = Prefab("Prefabs/LevelObjects/BulletMultiplier", faceCenter + Vector3{0, 0, 0.1f});
    gate.GetTransform().SetLocalScale({width, 2.0f, 0.2f});
    auto* multiplier = gate.GetComponent<BulletMultiplier>();
    EXPECT_NE(multiplier, nullptr);
    multiplier->bulletCount = count;
    multiplier->bulletSpread = spread;
    return *multiplier;
  }
};

struct FanCase {
  std::int32_t count;
  float spread;
  std::vector<float> yaws;
};

TEST_F(BulletShot, AMultiplierFansCopiesEvenlyAcrossItsSpread) {
  const FanCase cases[] = {
      {3, 10.0f, {-5.0f, 0.0f, 5.0f}},
      {2, 30.0f, {-15.0f, 15.0f}},
      {5, 40.0f, {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}},
  };
  for (const FanCase& c : cases) {
    SCOPED_TRACE(c.count);
    SetUp();  // a fresh engine per case
    Multiplier({0.0f, 1.0f, 0.1f}, c.count, c.spread);
    BulletController& source = BareBullet({0.0f, 1.0f, 0.0f}, Yaw(30.0f));
    const Ref<BulletController> kept = source;
    Frames(1);  // through the gate: copies made, the source destroyed at the end of the frame
    EXPECT_FALSE(kept);
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), c.yaws.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
      EXPECT_NEAR(YawOf(HeadingOf(*bullets[i])), 30.0f + c.yaws[i], 1e-3f) << i;
    }
  }
}

TEST_F(BulletShot, TheLabelShowsTheCountAndACountOfOneLetsTheBulletPass) {
  BulletMultiplier& gate = Multiplier({0.0f, 1.0f, 0.1f}, 1);
  BulletController& bullet = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  Frames(3);
  ASSERT_TRUE(gate.bulletCountText);
  EXPECT_EQ(gate.bulletCountText->GetText(), "x1");
  EXPECT_EQ(Bullets(), (std::vector<BulletController*>{&bullet}));
  EXPECT_EQ(bullet.ricochetsLeft, 4) << "no unit spent";
  EXPECT_NEAR(PositionOf(bullet).z, 0.5f, 1e-4f) << "three full steps";
}

TEST_F(BulletShot, CopiesCarryTheTemplateValuesAndStartAfresh) {
  // The gate's face 0.45 ahead: reached in the third frame (steps of 0.2).
  Multiplier({0.0f, 1.0f, 0.45f});
  BulletController& source = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 12.0f, 6);
  source.damage = {7.0f, 9.0f};
  source.alarmRadius = 3.0f;
  Frames(1);
  // Spend some of the source's budget and fill its set before it reaches the gate.
  source.ricochetsLeft = 1;
  Enemy& somebody = MakeEnemy("Somebody", {20.0f, 1.0f, 0.0f});
  source.AddEnemy(&somebody);
  Frames(1);
  ASSERT_EQ(Bullets().size(), 1u);
  Frames(1);

  const auto copies = Bullets();
  ASSERT_EQ(copies.size(), 3u);
  Frames(1);  // the copies' first frame
  for (BulletController* copy : copies) {
    EXPECT_EQ(copy->speed, 12.0f);
    EXPECT_EQ(copy->maxRicochets, 6);
    EXPECT_EQ(copy->ricochetsLeft, 6) << "the full budget, not what the source had left";
    EXPECT_EQ(copy->damage, (Engine::Vector2{7.0f, 9.0f}));
    EXPECT_EQ(copy->alarmRadius, 3.0f);
    EXPECT_TRUE(copy->isAlive);
    EXPECT_TRUE(copy->enemiesDamaged.size() <= 1u);
    EXPECT_EQ(copy->allowedLayerMask, BulletController::DefaultLayerMask);
    EXPECT_NEAR(copy->initialY, 1.0f, 1e-6f);
  }
  // The source's set went to the first copy, the new root.
  EXPECT_EQ(copies[0]->rootBullet.Get(), copies[0]);
  EXPECT_EQ(copies[0]->GetEnemiesDamaged(), 1);
  EXPECT_EQ(copies[1]->rootBullet.Get(), copies[0]);
  EXPECT_EQ(copies[2]->rootBullet.Get(), copies[0]);
  EXPECT_EQ(copies[0]->bulletCopies, (std::vector<Ref<BulletController>>{copies[1], copies[2]}));
}

TEST_F(BulletShot, ACopyPassesItsOwnMultiplierAndSplitsAtAnother) {
  Multiplier({0.0f, 1.0f, 0.1f});
  // A narrow second gate 4 ahead, only in the middle copy's way.
  Multiplier({0.0f, 1.0f, 4.0f}, 3, 10.0f, 0.1f);
  BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  Frames(2);
  EXPECT_EQ(Bullets().size(), 3u) << "the copies met the first gate again and passed";
  Frames(30);
  const auto bullets = Bullets();
  EXPECT_EQ(bullets.size(), 5u) << "the middle copy split again";
}

// The split bullet's copies damage two distinct enemies; the first copy, root since the
// split, counts both, and hands the set on when it goes.
TEST_F(BulletShot, TheRootKeepsTheShotsDamagedEnemiesAndHandsThemOn) {
  Multiplier({0.0f, 1.0f, 0.1f});
  const float off = 6.0f * std::tan(5.0f * 3.14159265f / 180.0f);
  MakeEnemy("Left", {-off, 1.0f, 6.2f});
  MakeEnemy("Right", {off, 1.0f, 6.2f});
  AnnounceSettings();
  BulletController& source = BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  const Ref<BulletController> sourceRef = source;
  Frames(1);
  EXPECT_FALSE(sourceRef);
  const auto copies = Bullets();
  ASSERT_EQ(copies.size(), 3u);
  const Ref<BulletController> first = copies[0];
  const Ref<BulletController> middle = copies[1];
  const Ref<BulletController> last = copies[2];

  Frames(45);  // 7.5 units: both side copies went through their enemy

  ASSERT_TRUE(first && middle && last);
  EXPECT_EQ(first->ricochetsLeft, 3);
  EXPECT_EQ(middle->ricochetsLeft, 4) << "the middle copy passed between them";
  EXPECT_EQ(last->ricochetsLeft, 3);
  EXPECT_EQ(first->GetEnemiesDamaged(), 2);
  EXPECT_EQ(middle->GetEnemiesDamaged(), 2) << "every copy reads the root's set";

  Engine::Object::Destroy(first->GetGameObject());
  Frames(1);
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Bullet copies FOUND, assigning new ROOT"));
  EXPECT_EQ(middle->rootBullet.Get(), middle.Get());
  EXPECT_EQ(last->rootBullet.Get(), middle.Get());
  EXPECT_EQ(middle->GetEnemiesDamaged(), 2);
  EXPECT_EQ(middle->bulletCopies, (std::vector<Ref<BulletController>>{last}));

  Engine::Object::Destroy(last->GetGameObject());
  Frames(1);
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Bullet COPY destroyed"));
  EXPECT_TRUE(middle->bulletCopies.empty()) << "a copy leaves its root's list";
}

TEST_F(BulletShot, TheListsOfCopiesHoldOnlyLiveBulletsOnce) {
  // Every new root keeps each live copy once, though the list it inherited at its copy names
  // earlier copies, gone ones among them.
  BulletMultiplier& gate = Multiplier({0.0f, 1.0f, 0.1f}, 4);
  BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  Frames(1);
  auto copies = Bullets();
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(copies[0]->bulletCopies.size(), 3u);

  for (int round = 0; round < 3; ++round) {
    copies = Bullets();
    Engine::Object::Destroy(copies.front()->GetGameObject());
    Frames(1);
    copies = Bullets();
    ASSERT_FALSE(copies.empty());
    BulletController* root = copies.front();
    EXPECT_EQ(root->rootBullet.Get(), root);
    EXPECT_EQ(root->bulletCopies.size(), copies.size() - 1);
    for (const auto& copy : root->bulletCopies) {
      EXPECT_TRUE(copy);
      EXPECT_EQ(std::count(root->bulletCopies.begin(), root->bulletCopies.end(), copy), 1);
      EXPECT_EQ(copy->rootBullet.Get(), root);
    }
  }
  // The gate forgets copies that are gone when it next splits a bullet.
  Engine::Object::Destroy(Bullets().front()->GetGameObject());
  Frames(1);
  EXPECT_EQ(gate.spawnedBullets.size(), 4u);
  BareBullet({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  Frames(1);
  EXPECT_EQ(gate.spawnedBullets.size(), 4u) << "four gone, four new";
}

// The character fires the shipped bullet prefab: the bullet takes the character's speed,
// damage and budget, flies along the model's facing, and its label shows the budget.
TEST_F(BulletShot, TheCharactersShotFliesWithTheCharactersValues) {
  Engine::GameObject& character = Engine::GameObject::Create("Character");
  Engine::GameObject& model = Engine::GameObject::Create("Model");
  model.GetTransform().SetParent(&character.GetTransform(), false);
  model.GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Engine::GameObject& muzzle = Engine::GameObject::Create("ShootPoint");
  muzzle.GetTransform().SetParent(&character.GetTransform(), false);
  muzzle.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& player = character.AddComponent<PlayerController>();
  player.model = model;
  player.shootPoint = muzzle.GetTransform();
  player.bulletTemplate = *Engine::Resources::Load<Engine::GameObject>("Prefabs/Bullets/Bullet");
  player.bulletImpulse = 12.0f;
  player.maxRicochets = 3;
  player.bulletDamage = {5.0f, 6.0f};
  Frames(1);

  player.Shoot();
  Frames(1);

  const auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  BulletController& bullet = *bullets[0];
  EXPECT_EQ(bullet.speed, 12.0f);
  EXPECT_EQ(bullet.maxRicochets, 3);
  EXPECT_EQ(bullet.ricochetsLeft, 3);
  EXPECT_EQ(bullet.damage, (Engine::Vector2{5.0f, 6.0f}));
  ExpectNear(HeadingOf(bullet), {1.0f, 0.0f, 0.0f});
  ExpectNear(PositionOf(bullet), {12.0f / 60.0f, 1.0f, 0.0f});
  EXPECT_EQ(bullet.rootBullet.Get(), &bullet);
  auto* counter = bullet.GetGameObject().GetComponentInChildren<BulletRicochetCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text->GetText(), "3");
}

}  // namespace
}  // namespace CombatTesting
