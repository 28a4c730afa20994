#pragma once
// Shared by the combat tests: a fresh engine and game statics per test, the project's tags
// and layers, the content registry for the prefab files, and small builders for blocks,
// bullets, enemies and props placed in one call. Every test runs on the virtual clock
// (1/60 s per frame) with the engine's default random seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Game/GameModule.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Game/GameTest.h"
#include "tests/Support/VectorExpectations.h"

namespace CombatTesting {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
  Velmarin::Testing::ExpectNear(actual, expected, tolerance);
}

// The heading of a yaw in degrees (0 along +z, 90 along +x).
inline Engine::Vector3 Yaw(float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  return {std::sin(r), 0.0f, std::cos(r)};
}

// The yaw of a horizontal heading, degrees in (-180, 180].
inline float YawOf(Engine::Vector3 heading) {
  return std::atan2(heading.x, heading.z) * 180.0f / 3.14159265358979f;
}

class CombatTest : public GameTesting::GameTest {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  void SetUp() override {
    GameTest::SetUp();
    UseGameContent();
    UseProjectTags();
  }

  void TearDown() override {
    // The shipped prefab files load without a complaint, and no callback threw.
    EXPECT_EQ(LinesContaining("Content file"), 0u);
    for (const std::string& line : log.Messages(Engine::LogType::Exception)) ADD_FAILURE() << line;
    GameTest::TearDown();
  }

  // A box collider with a tag, its centre and size in the world.
  static Engine::GameObject& Block(const std::string& name, const std::string& tag, Engine::Vector3 center,
                                   Engine::Vector3 size, std::int32_t layer = 0) {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    if (tag != "Untagged") obj.SetTag(tag);
    obj.SetLayer(layer);
    obj.GetTransform().SetPosition(center);
    obj.AddComponent<Engine::BoxCollider>().SetSize(size);
    return obj;
  }

  // A plain bullet object (no mesh, trail or hit effect) at a position along a heading.
  static BulletController& BareBullet(Engine::Vector3 position, Engine::Vector3 heading, float speed = 10.0f,
                                      std::int32_t ricochets = 4, BulletType type = BulletType::Player) {
    Engine::GameObject& obj = Engine::GameObject::Create("Bullet");
    obj.GetTransform().SetPosition(position);
    obj.GetTransform().SetForward(heading);
    auto& bullet = obj.AddComponent<BulletController>();
    bullet.speed = speed;
    bullet.maxRicochets = ricochets;
    bullet.bulletType = type;
    return bullet;
  }

  // The shipped bullet prefab, instantiated as the player character does.
  static BulletController& PrefabBullet(Engine::Vector3 position, Engine::Vector3 heading, float speed = 10.0f,
                                        std::int32_t ricochets = 4) {
    auto* prefab = Engine::Resources::Load<Engine::GameObject>("Prefabs/Bullets/Bullet");
    EXPECT_NE(prefab, nullptr);
    Engine::GameObject& obj = Engine::Object::Instantiate(*prefab, position, Engine::Quaternion::Identity());
    obj.GetTransform().SetForward(heading);
    auto* bullet = obj.GetComponent<BulletController>();
    EXPECT_NE(bullet, nullptr);
    bullet->speed = speed;
    bullet->maxRicochets = ricochets;
    return *bullet;
  }

  static Engine::GameObject& Prefab(const std::string& path, Engine::Vector3 position,
                                    Engine::Quaternion rotation = Engine::Quaternion::Identity()) {
    auto* prefab = Engine::Resources::Load<Engine::GameObject>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return Engine::Object::Instantiate(*prefab, position, rotation);
  }

  // An enemy with a capsule hit collider, tagged and on the enemies' layer.
  static Enemy& MakeEnemy(const std::string& name, Engine::Vector3 position, EnemyState state = EnemyState::active) {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.SetTag("Enemy");
    obj.SetLayer(10);
    obj.GetTransform().SetPosition(position);
    auto& capsule = obj.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(2.0f);
    auto& enemy = obj.AddComponent<Enemy>();
    enemy.enemyCollider = capsule;
    enemy.state = state;
    return enemy;
  }

  static Breakable& MakeBreakable(const std::string& name, Engine::Vector3 center, Engine::Vector3 size,
                                  bool pierceable) {
    Engine::GameObject& obj = Block(name, "Breakable", center, size, pierceable ? 12 : 0);
    auto& prop = obj.AddComponent<Breakable>();
    prop.isPierceable = pierceable;
    return prop;
  }

  // The level's settings as the referee announces them (health factors 1).
  static void AnnounceSettings(Engine::Vector2 damage = {100.0f, 125.0f}) {
    LevelSettings settings;
    settings.enemyHp = 1.0f;
    settings.breakableHp = 1.0f;
    settings.bulletCount = 5;
    settings.bulletsRicochetCount = 4;
    settings.bulletDamage = damage;
    if (ActionManager::OnLevelSettingsUpdated.HasHandlers()) ActionManager::OnLevelSettingsUpdated(settings);
  }

  static void Frames(std::int32_t count) { Engine::Player::RunFrames(count); }

  // Console lines that contain `text`.
  std::size_t LinesContaining(const std::string& text) const {
    const std::vector<std::string> lines = log.Messages();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  static Engine::Vector3 PositionOf(const BulletController& bullet) { return bullet.GetTransform().Position(); }
  static Engine::Vector3 HeadingOf(const BulletController& bullet) { return bullet.GetTransform().Forward(); }
};

// Counts the hub's bullet events while alive.
class BulletEventTrace {
 public:
  BulletEventTrace() {
    subscriptions_.Add(ActionManager::OnCameraShake, this, 1, [this] { ++cameraShakes; });
    subscriptions_.Add(ActionManager::OnBulletCreated, this, 2,
                       [this](BulletController* b) { created.push_back(Engine::Ref<BulletController>(b)); });
    subscriptions_.Add(ActionManager::OnBulletDestroy, this, 3,
                       [this](BulletController* b) { destroyed.push_back(Engine::Ref<BulletController>(b)); });
    subscriptions_.Add(ActionManager::OnBulletCollision, this, 4, [this](std::int32_t left, Engine::GameObject* obj) {
      counters.push_back(left);
      counterObjects.push_back(obj);
    });
  }

  std::int32_t cameraShakes = 0;
  std::vector<Engine::Ref<BulletController>> created;
  std::vector<Engine::Ref<BulletController>> destroyed;
  std::vector<std::int32_t> counters;
  std::vector<Engine::GameObject*> counterObjects;

 private:
  EventSubscriptions subscriptions_;
};

}  // namespace CombatTesting
