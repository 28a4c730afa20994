#pragma once
// The bench of the character, enemy, prop and effect tests: the combat bench (fresh engine
// and game statics, tags, layers, the content registry) plus the engine's task timers, a
// record of the sounds asked for, a main camera over the play area, a navigation floor, and
// the shipped prefabs of the player, the enemy and the props, placed in one call. Headless,
// on the virtual clock (1/60 s per frame), with the engine's default random seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Time.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {

// Counts what the hub says about the player and the enemies while alive.
class PlayEventTrace {
 public:
  PlayEventTrace() {
    subscriptions_.Add(ActionManager::OnShoot, this, 1, [this] { ++shots; });
    subscriptions_.Add(ActionManager::OnLowAmmo, this, 2, [this] { ++lowAmmo; });
    subscriptions_.Add(ActionManager::OnPlayerDead, this, 3, [this] { ++playerDead; });
    subscriptions_.Add(ActionManager::OnPlayerDamaged, this, 4, [this] { ++playerDamaged; });
    subscriptions_.Add(ActionManager::OnAiming, this, 5, [this](bool value) { aiming.push_back(value); });
    subscriptions_.Add(ActionManager::OnFingerDown, this, 6, [this](bool value) { fingerDown.push_back(value); });
    subscriptions_.Add(ActionManager::OnShootButtonPressed, this, 7, [this] { ++shootPressed; });
    subscriptions_.Add(ActionManager::OnEnemyDie, this, 8, [this](Enemy* e) { enemyDeaths.push_back(Engine::Ref<Enemy>(e)); });
    subscriptions_.Add(ActionManager::OnEnemyHitted, this, 9, [this](float damage, Engine::Vector3 at) {
      enemyHits.push_back(damage);
      enemyHitPositions.push_back(at);
    });
    subscriptions_.Add(ActionManager::OnDamageDealt, this, 10, [this](float damage, Engine::GameObject* obj) {
      damageDealt.push_back(damage);
      damaged.push_back(obj);
    });
    subscriptions_.Add(ActionManager::OnMovingStarted, this, 11, [this] { ++movingStarted; });
    subscriptions_.Add(ActionManager::OnMovingFinished, this, 12, [this] { ++movingFinished; });
    subscriptions_.Add(ActionManager::OnBreakableBreak, this, 13, [this](Breakable* b) { breaks.push_back(Engine::Ref<Breakable>(b)); });
    subscriptions_.Add(ActionManager::OnExplode, this, 14, [this](Explosion* e) {
      explosions.push_back(Engine::Ref<Explosion>(e));
      explosionTimes.push_back(Engine::Time::ScaledTime());
    });
    subscriptions_.Add(ActionManager::OnAmmoPickup, this, 15, [this] { ++ammoPickups; });
    subscriptions_.Add(ActionManager::OnChangeLevelMoney, this, 16, [this](std::int32_t coins) { levelMoney.push_back(coins); });
  }

  std::int32_t shots = 0, lowAmmo = 0, playerDead = 0, playerDamaged = 0, shootPressed = 0;
  std::int32_t movingStarted = 0, movingFinished = 0, ammoPickups = 0;
  std::vector<bool> aiming, fingerDown;
  std::vector<Engine::Ref<Enemy>> enemyDeaths;
  std::vector<float> enemyHits;
  std::vector<Engine::Vector3> enemyHitPositions;
  std::vector<float> damageDealt;
  std::vector<Engine::GameObject*> damaged;
  std::vector<Engine::Ref<Breakable>> breaks;
  std::vector<Engine::Ref<Explosion>> explosions;
  std::vector<float> explosionTimes;
  std::vector<std::int32_t> levelMoney;

 private:
  EventSubscriptions subscriptions_;
};

class PlayTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Engine::EngineTimers::Install();
    SlowmoController::Instance.Reset();
    trace.emplace();  // after the hub was cleared
    soundSubscription_.Add(GameSound::Played, this, 1, [this](const std::string& key) { sounds.push_back(key); });
  }
  void TearDown() override {
    trace.reset();
    soundSubscription_.RemoveAll();
    CombatTest::TearDown();
    SlowmoController::Instance.Reset();
  }

  // Whether some console line contains the text.
  bool Logged(const std::string& text) const {
    for (const auto& line : log.Messages()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::int32_t SoundCount(const std::string& key) const {
    return static_cast<std::int32_t>(std::count(sounds.begin(), sounds.end(), key));
  }

  // A camera high above the play area, tilted down, looking along +z.
  static Engine::Camera& MainCamera() {
    Engine::GameObject& obj = Engine::GameObject::Create("Main Camera");
    obj.SetTag("MainCamera");
    obj.GetTransform().SetPosition({0.0f, 20.0f, -12.0f});
    obj.GetTransform().SetRotation(Engine::Quaternion::Euler(60.0f, 0.0f, 0.0f));
    return obj.AddComponent<Engine::Camera>();
  }

  // A walkable floor from (-half, -half) to (half, half) at height 0.
  static void Floor(float half = 20.0f) { Engine::NavMesh::AddWalkableArea(-half, -half, half, half); }

  static PlayerController& SpawnPlayer(Engine::Vector3 position = Engine::Vector3::Zero()) {
    auto* player = Prefab("Prefabs/Character/Player", position).GetComponent<PlayerController>();
    EXPECT_NE(player, nullptr);
    return *player;
  }

  static Enemy& SpawnEnemy(Engine::Vector3 position) {
    auto* enemy = Prefab("Prefabs/Enemies/Enemy", position).GetComponent<Enemy>();
    EXPECT_NE(enemy, nullptr);
    return *enemy;
  }

  // The referee's announcement of a level's settings.
  static void Settings(float enemyHp, float breakableHp, std::int32_t bullets, std::int32_t ricochets,
                       Engine::Vector2 damage = {100.0f, 125.0f}) {
    LevelSettings settings;
    settings.enemyHp = enemyHp;
    settings.breakableHp = breakableHp;
    settings.bulletCount = bullets;
    settings.bulletsRicochetCount = ricochets;
    settings.bulletDamage = damage;
    if (ActionManager::OnLevelSettingsUpdated.HasHandlers()) ActionManager::OnLevelSettingsUpdated(settings);
  }

  // Frames until the scaled clock has moved by `seconds` (rounded up to whole frames).
  static void RunSeconds(float seconds) {
    const double until = Engine::Time::ScaledTimeAsDouble() + seconds - 1e-6;
    while (Engine::Time::ScaledTimeAsDouble() < until) Frames(1);
  }

  std::vector<std::string> sounds;
  // What the hub said during the test.
  std::optional<PlayEventTrace> trace;

 private:
  EventSubscriptions soundSubscription_;
};

}  // namespace CombatTesting
