#pragma once
// The replay bench: a whole level built from the shipped prefabs (plain and reflective
// walls, closed bounds, three enemies of which one roams, a crate, an ammo crate, a
// lightning crate, a weight, a chain of two explosives, a bullet multiplier, a glass pane, a
// door and an exit), shots given only
// through scripted finger drags, and a recorder that writes down every event of the hub
// with its frame number and arguments, plus the final pose of every scene object.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/JoystickView.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/ExitPoint/ExitPoint.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace ReplayTesting {

inline std::string Num(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
  return buffer;
}

inline std::string Describe(Engine::Vector3 v) { return "(" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + ")"; }
inline std::string Describe(bool v) { return v ? "true" : "false"; }
inline std::string Describe(std::int32_t v) { return std::to_string(v); }
inline std::string Describe(float v) { return Num(v); }
inline std::string Describe(const std::string& v) { return "\"" + v + "\""; }
inline std::string Describe(const Engine::GameObject* obj) {
  if (obj == nullptr) return "none";
  return obj->GetName() + "@" + Describe(obj->GetTransform().Position());
}
inline std::string Describe(const Engine::Transform* t) { return t ? Describe(&t->GetGameObject()) : "none"; }
template <class T>
  requires std::is_base_of_v<Engine::Component, T>
std::string Describe(const T* component) {
  return component ? Describe(&component->GetGameObject()) : "none";
}
inline std::string Describe(const LevelSettings& s) {
  return "{hp " + Num(s.enemyHp) + ", props " + Num(s.breakableHp) + ", bullets " + std::to_string(s.bulletCount) +
         ", ricochets " + std::to_string(s.bulletsRicochetCount) + ", damage " + Num(s.bulletDamage.x) + ".." +
         Num(s.bulletDamage.y) + "}";
}
inline std::string Describe(const std::vector<Engine::Ref<Enemy>>& enemies) {
  std::string text = "[";
  for (const auto& enemy : enemies) text += (text.size() > 1 ? "," : "") + Describe(enemy.Get());
  return text + "]";
}

// Every event of the hub, one line each: "<frame of the run> <event> <arguments...>".
class HubRecorder {
 public:
  HubRecorder() : firstFrame_(Engine::Time::FrameCount()) {
    ActionManager::ForEachEvent([this](std::string_view name, auto& event) { Listen(name, event); });
  }

  std::vector<std::string> lines;

  std::size_t Count(std::string_view eventName) const {
    std::size_t n = 0;
    for (const std::string& line : lines) {
      const std::size_t blank = line.find(' ');
      const std::size_t end = line.find(' ', blank + 1);
      if (line.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1) == eventName) ++n;
    }
    return n;
  }

 private:
  template <class... Args>
  void Listen(std::string_view name, System::Event<Args...>& event) {
    subscriptions_.Add(event, this, ++key_, [this, name = std::string(name)](Args... args) {
      std::string line = std::to_string(Engine::Time::FrameCount() - firstFrame_) + " " + name;
      ((line += " " + Describe(args)), ...);
      lines.push_back(std::move(line));
    });
  }

  std::int32_t firstFrame_;
  std::uintptr_t key_ = 0;
  EventSubscriptions subscriptions_;
};

// Where an object moved by the physics simulation (a free rigid body or a part of one) ended.
struct BodyPose {
  std::string name;
  Engine::Vector3 position;
};

// Name, active flag and world position of every scene object, in the order they were made;
// the objects the simulation moves are listed apart, in `bodies`.
inline std::vector<std::string> SceneSnapshot(std::vector<BodyPose>* bodies = nullptr) {
  std::vector<std::string> objects;
  for (const Engine::Transform* t : Engine::Object::FindObjectsOfType<Engine::Transform>(true)) {
    const Engine::GameObject& obj = t->GetGameObject();
    const auto* body = obj.GetComponentInParent<Engine::Rigidbody>(true);
    if (bodies != nullptr && body != nullptr && !body->IsKinematic()) {
      bodies->push_back({obj.GetName(), t->Position()});
      continue;
    }
    objects.push_back(obj.GetName() + (obj.ActiveInHierarchy() ? " " : " (off) ") + Describe(t->Position()));
  }
  return objects;
}

inline std::size_t LiveSceneObjects() { return Engine::Object::FindObjectsOfType<Engine::Transform>(true).size(); }

// What one played level left behind.
struct RunRecord {
  std::vector<std::string> events;
  std::vector<std::string> objects;
  std::vector<BodyPose> bodies;
};

class ReplayTest : public CombatTesting::PlayTest {
 protected:
  // The world outside the level: a camera over the play area and a walkable floor.
  void SetUp() override {
    PlayTest::SetUp();
    MainCamera();
    Floor(20.0f);
  }

  // A reset of the engine and of the game's statics, as between two tests.
  void ResetWorld() {
    TearDown();
    SetUp();
  }

  // The level's settings, as the loader hands them over right after building it.
  static LevelSettings Settings() {
    LevelSettings s;
    s.enemyHp = 1.0f;
    s.breakableHp = 1.0f;
    s.bulletCount = 5;
    s.bulletsRicochetCount = 3;
    s.bulletDamage = {100.0f, 125.0f};
    return s;
  }

  static Engine::GameObject& Under(Engine::Transform& parent, const std::string& path, Engine::Vector3 position,
                                   Engine::Quaternion rotation = Engine::Quaternion::Identity()) {
    auto* prefab = Engine::Resources::Load<Engine::GameObject>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return Engine::Object::Instantiate(*prefab, position, rotation, &parent);
  }

  static void BlockUnder(Engine::Transform& parent, const std::string& name, const std::string& tag,
                         Engine::Vector3 centre, Engine::Vector3 size) {
    Block(name, tag, centre, size).GetTransform().SetParent(&parent, true);
  }

  // Builds the level (one root object, as a template instance is) and gives it its settings.
  // The character stands at (0, 0, -6) facing +z.
  static LevelBehaviour& BuildLevel(std::int32_t bullets = Settings().bulletCount) {
    Engine::GameObject& root = Engine::GameObject::Create("Level_Replay");
    Engine::Transform& level = root.GetTransform();
    Engine::GameObject& enemies = Engine::GameObject::Create("Enemies");
    enemies.GetTransform().SetParent(&level, true);

    auto& referee = root.AddComponent<LevelBehaviour>();
    referee.levelName = "Replay";
    referee.enemiesParent = enemies.GetTransform();

    // A floor for what falls (pieces, ragdolls), on a layer the bullets do not see.
    Engine::GameObject& floor = Block("Floor", "Floor", {0.0f, -0.5f, 2.0f}, {12.0f, 1.0f, 22.0f}, 11);
    floor.GetTransform().SetParent(&level, true);
    // Closed bounds, two plain walls and a reflective wall facing the middle.
    BlockUnder(level, "Bounds_Left", "LevelBounds", {-5.75f, 0.5f, 2.0f}, {0.5f, 3.0f, 22.5f});
    BlockUnder(level, "Bounds_Right", "LevelBounds", {5.75f, 0.5f, 2.0f}, {0.5f, 3.0f, 22.5f});
    BlockUnder(level, "Bounds_Back", "LevelBounds", {0.0f, 0.5f, -8.75f}, {12.0f, 3.0f, 0.5f});
    BlockUnder(level, "Bounds_Front", "LevelBounds", {0.0f, 0.5f, 12.75f}, {12.0f, 3.0f, 0.5f});
    BlockUnder(level, "Wall_Back_Left", "Wall", {-4.5f, 0.5f, -4.0f}, {1.0f, 2.0f, 1.0f});
    BlockUnder(level, "Wall_Front", "Wall", {0.0f, 0.5f, 11.0f}, {3.0f, 2.0f, 0.5f});
    Under(level, "Prefabs/LevelObjects/ReflectiveWall", {4.75f, 1.0f, 0.0f}, Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));

    // The enemies: one straight ahead, one beyond the explosives, one roaming behind the glass.
    Under(enemies.GetTransform(), "Prefabs/Enemies/Enemy", {0.0f, 0.0f, 6.0f}).SetName("Enemy_Ahead");
    Under(enemies.GetTransform(), "Prefabs/Enemies/Enemy", {-3.0f, 0.0f, 5.5f}).SetName("Enemy_Barrels");
    Engine::GameObject& roamer = Under(enemies.GetTransform(), "Prefabs/Enemies/Enemy", {3.5f, 0.0f, 9.0f});
    roamer.SetName("Enemy_Roaming");
    roamer.GetComponent<Enemy>()->roaming = true;

    // Props and special objects.
    Under(level, "Prefabs/LevelObjects/BulletMultiplier", {0.0f, 1.0f, -2.0f});
    Under(level, "Prefabs/Props/ExplosiveBarrel", {-3.0f, 1.0f, 2.0f}).SetName("Barrel_1");
    Under(level, "Prefabs/Props/ExplosiveBarrel", {-3.0f, 1.0f, 3.5f}).SetName("Barrel_2");
    Under(level, "Prefabs/Props/Crate", {1.5f, 0.5f, 4.0f});
    Under(level, "Prefabs/LevelObjects/GlassPane", {4.0f, 1.0f, 7.0f});
    Under(level, "Prefabs/LevelObjects/Door", {0.0f, 0.0f, 10.0f});
    Under(level, "Prefabs/Props/AmmoCrate", {-4.5f, 0.5f, 9.5f});
    Under(level, "Prefabs/LevelObjects/LightningBox", {4.5f, 0.5f, 4.0f});
    Under(level, "Prefabs/LevelObjects/Weight", {-4.5f, 1.0f, -1.0f});

    // The character, its aiming indicator and the exit.
    Under(level, "Prefabs/Character/Player", {0.0f, 0.0f, -6.0f});
    Under(level, "Prefabs/Character/JoystickView", {0.0f, 0.0f, 0.0f});
    Engine::GameObject& exit = Engine::GameObject::Create("Exit");
    exit.GetTransform().SetParent(&level, true);
    exit.GetTransform().SetPosition({0.0f, 0.0f, -8.0f});
    exit.AddComponent<ExitPoint>();

    LevelSettings settings = Settings();
    settings.bulletCount = bullets;
    referee.ApplySettings(settings);
    return referee;
  }

  // One shot by finger: down in the middle of the screen, a pull-back drag opposite to the
  // heading (`yaw` degrees from +z towards +x), release.
  static void ShootByFinger(float yaw) {
    const auto [from, to] = AutoplayBot::DragForYaw(yaw, 160.0f);
    Engine::InputScript::Drag(0, from, to, 6);
  }

  // The heading from the character's muzzle to a point on the floor plan.
  static float YawTowards(float x, float z) { return CombatTesting::YawOf({x - 0.0f, 0.0f, z - (-5.4f)}); }

  // The scripted play: eight shots, each given time to play out, then time for the level to end.
  static void PlayScript() {
    const float yaws[] = {
        0.0f,                      // through the multiplier at the enemy ahead
        YawTowards(-3.0f, 2.0f),   // the first explosive: the chain and the enemy beyond
        YawTowards(4.75f, 0.0f),   // the reflective wall, back across the level
        YawTowards(4.0f, 7.0f),    // the glass, towards the roaming enemy
        YawTowards(1.5f, 4.0f),    // the crate
        // The ammo crate's three bullets.
        -60.0f, 60.0f, YawTowards(-1.5f, 1.0f),
    };
    for (const float yaw : yaws) {
      ShootByFinger(yaw);
      Frames(ShotFrames);
    }
    Frames(EndFrames);
  }

  // The physics steps every 0.02 s and its phase carries over from frame to frame, so a run
  // lasts a whole number of physics steps (6 frames make 5): two runs in one engine then see
  // the same steps.
  static constexpr std::int32_t ShotFrames = 150;
  static constexpr std::int32_t EndFrames = 480;
  static constexpr std::int32_t UnloadFrames = 360;

  // Seeds the engine, builds and plays the level, records, and takes the level down again.
  RunRecord PlayOnce(std::int32_t seed) {
    Engine::Random::InitState(seed);
    RunRecord record;
    {
      HubRecorder recorder;
      level_ = BuildLevel();
      PlayScript();
      record.events = recorder.lines;
    }
    record.objects = SceneSnapshot(&record.bodies);
    Unload();
    return record;
  }

  void Unload() {
    if (LevelBehaviour* level = level_.Get()) Engine::Object::Destroy(level->GetGameObject());
    Frames(UnloadFrames);
  }

  Engine::Ref<LevelBehaviour> level_;
};

}  // namespace ReplayTesting
