// One frame of a busy level: 20 player bullets bouncing for ever inside an arena of
// reflective walls, 30 enemies in their way (tough enough never to die), the trajectory
// preview redrawn every frame, and a main camera watching the whole arena (so every bullet
// runs its visibility test). Each iteration is one engine frame on the virtual clock.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/Transform.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr float HalfArena = 8.0f;
constexpr float FlightHeight = 1.0f;

GameObject& Wall(const std::string& name, Vector3 center, Vector3 size) {
  GameObject& obj = GameObject::Create(name);
  obj.SetTag("ReflectiveWall");
  obj.GetTransform().SetPosition(center);
  obj.AddComponent<Engine::BoxCollider>().SetSize(size);
  return obj;
}

void BuildBusyLevel() {
  Engine::Player::Reset();
  ActionManager::RemoveAllHandlers();
  for (const char* tag : {"ReflectiveWall", "Enemy", "Wall"}) Engine::TagManager::AddTag(tag);
  Engine::Random::InitState(4242);

  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  cam.GetTransform().SetRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  cam.AddComponent<Engine::Camera>();

  const float span = 2.0f * HalfArena + 1.0f;
  Wall("North", {0.0f, 1.0f, HalfArena + 0.5f}, {span, 2.0f, 1.0f});
  Wall("South", {0.0f, 1.0f, -HalfArena - 0.5f}, {span, 2.0f, 1.0f});
  Wall("East", {HalfArena + 0.5f, 1.0f, 0.0f}, {1.0f, 2.0f, span});
  Wall("West", {-HalfArena - 0.5f, 1.0f, 0.0f}, {1.0f, 2.0f, span});

  // 30 enemies on a 6 x 5 grid.
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 6; ++col) {
      GameObject& obj = GameObject::Create("Enemy" + std::to_string(row * 6 + col));
      obj.SetTag("Enemy");
      obj.SetLayer(10);
      obj.GetTransform().SetPosition({-6.25f + 2.5f * static_cast<float>(col), 1.0f, -5.0f + 2.5f * static_cast<float>(row)});
      auto& capsule = obj.AddComponent<Engine::CapsuleCollider>();
      capsule.SetRadius(0.3f);
      capsule.SetHeight(2.0f);
      auto& enemy = obj.AddComponent<Enemy>();
      enemy.enemyCollider = capsule;
      enemy.maxHealth = 1e30f;
    }
  }
  LevelSettings settings;
  settings.enemyHp = 1.0f;
  settings.breakableHp = 1.0f;
  settings.bulletDamage = {100.0f, 125.0f};
  ActionManager::OnLevelSettingsUpdated(settings);

  // The character in a corner, aiming across the arena with the preview on.
  GameObject& character = GameObject::Create("Player");
  character.GetTransform().SetPosition({-7.0f, 0.0f, -7.0f});
  GameObject& model = GameObject::Create("Model");
  model.GetTransform().SetParent(&character.GetTransform(), false);
  model.GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, 40.0f, 0.0f));
  GameObject& muzzle = GameObject::Create("ShootPoint");
  muzzle.GetTransform().SetParent(&character.GetTransform(), false);
  muzzle.GetTransform().SetLocalPosition({0.0f, FlightHeight, 0.0f});
  auto& line = GameObject::Create("Line").AddComponent<Engine::LineRenderer>();
  auto& shadow = GameObject::Create("LineShadow").AddComponent<Engine::LineRenderer>();
  auto& player = character.AddComponent<PlayerController>();
  player.model = model;
  player.shootPoint = muzzle.GetTransform();
  player.maxRicochets = 4;
  auto& preview = character.AddComponent<RicochetLineController>();
  preview.lineRenderer = line;
  preview.lineRendererShadow = shadow;
  preview.shootPoint = muzzle.GetTransform();
  preview.model = model;
  player.ricochetLineController = preview;
  Engine::Player::RunFrames(1);
  preview.EnableLineRenderer(true);

  // 20 bullets between the rows of enemies, in all directions, bouncing for ever.
  for (int i = 0; i < 20; ++i) {
    GameObject& obj = GameObject::Create("Bullet");
    obj.GetTransform().SetPosition(
        {Engine::Random::Range(-7.0f, 7.0f), FlightHeight, -6.25f + 2.5f * static_cast<float>(i % 5)});
    obj.GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, Engine::Random::Range(0.0f, 360.0f), 0.0f));
    auto& bullet = obj.AddComponent<BulletController>();
    bullet.speed = 10.0f;
    bullet.maxRicochets = 1 << 30;
    bullet.damage = {1.0f, 2.0f};
  }
  Engine::Player::RunFrames(120);  // past the first hits and alarms
}

void BM_BusyLevelFrame(benchmark::State& state) {
  BuildBusyLevel();
  for (auto _ : state) Engine::Player::Tick();
  state.counters["bullets"] =
      static_cast<double>(Engine::Object::FindObjectsOfType<BulletController>().size());
  state.counters["enemies"] = static_cast<double>(Engine::Object::FindObjectsOfType<Enemy>().size());
  Engine::Player::Reset();
  ActionManager::RemoveAllHandlers();
}
// 6000 frames: 100 s of play; the counters show that all 20 bullets are still in flight at
// the end (none slipped through a wall).
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
