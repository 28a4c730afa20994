#pragma once
// Component types for the Instantiate and content-file tests, registered in a test module
// ("Engine.Tests") of a registry of their own, which the content loader is pointed at.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Content.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {

enum class Stance : std::int32_t { Idle = 0, Patrol = 1, Attack = 2 };

}  // namespace Velmarin::Testing

template <>
struct System::EnumNames<Velmarin::Testing::Stance> {
  static constexpr std::pair<Velmarin::Testing::Stance, std::string_view> Values[] = {
      {Velmarin::Testing::Stance::Idle, "Idle"},
      {Velmarin::Testing::Stance::Patrol, "Patrol"},
      {Velmarin::Testing::Stance::Attack, "Attack"},
  };
};

namespace Velmarin::Testing {

// A plain (non-engine) object held by a shared reference: copied deeply.
struct Tuning {
  float growth = 1.1f;
  std::vector<int> steps;
  static void VisitFields(System::FieldList<Tuning>& f) {
    f.Public("growth", &Tuning::growth);
    f.Public("steps", &Tuning::steps);
  }
};

// A value with a reference inside (a struct field): copied whole, its reference redirected.
struct Link {
  std::string label;
  Engine::Ref<Engine::GameObject> target;
  static void VisitFields(System::FieldList<Link>& f) {
    f.Public("label", &Link::label);
    f.Public("target", &Link::target);
  }
};

// Registered fields of every kind; `runtimeHits` and `cache` are not copied.
class Walker : public Engine::ScriptBehaviour {
 public:
  float speed = 1.0f;
  std::int32_t health = 100;
  std::string title;
  Stance stance = Stance::Idle;
  Engine::Vector3 offset;
  std::optional<std::int32_t> bonus;
  std::vector<float> weights;
  Engine::Ref<Engine::GameObject> target;
  Engine::Ref<Engine::Transform> muzzle;
  Engine::Ref<Walker> partner;
  std::vector<Engine::Ref<Engine::GameObject>> waypoints;
  Link link;
  std::shared_ptr<Tuning> tuning;
  std::int32_t cache = 0;        // registered, not serialized
  std::int32_t runtimeHits = 0;  // not registered

  // What Awake saw (fields are in place before it).
  float speedAtAwake = -1.0f;
  bool targetAtAwake = false;

  static void VisitFields(System::FieldList<Walker>& f) {
    f.Public("speed", &Walker::speed);
    f.Public("health", &Walker::health).FormerlyNamed("hp");
    f.Public("title", &Walker::title);
    f.Public("stance", &Walker::stance);
    f.Public("offset", &Walker::offset);
    f.Public("bonus", &Walker::bonus);
    f.Public("weights", &Walker::weights);
    f.Public("target", &Walker::target);
    f.Public("muzzle", &Walker::muzzle);
    f.Public("partner", &Walker::partner);
    f.Public("waypoints", &Walker::waypoints);
    f.Public("link", &Walker::link);
    f.Public("tuning", &Walker::tuning);
    f.Public("cache", &Walker::cache).NotSerialized();
  }

 protected:
  void Awake() override {
    speedAtAwake = speed;
    targetAtAwake = static_cast<bool>(target);
    Probe::Journal().push_back(GetName() + ".Walker.Awake");
  }
};

// No registered fields: copied by its copy assignment.
class Counter : public Engine::ScriptBehaviour {
 public:
  std::int32_t count = 0;
  Engine::Ref<Engine::GameObject> owner;
};

// No registered fields and no copy assignment: the copy keeps its defaults.
class Holder : public Engine::ScriptBehaviour {
 public:
  std::unique_ptr<std::int32_t> value = std::make_unique<std::int32_t>(0);
};

// A probe that content files can name.
class Listener : public Probe {};

// The registry of the test types (made once), with the engine's module.
const System::TypeRegistry& TestRegistry();

// A fresh engine whose content files name the test types.
class ContentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Content::UseRegistry(&TestRegistry());
  }
  void TearDown() override {
    Engine::Resources::UnregisterAll();
    EngineTest::TearDown();
  }
};

}  // namespace Velmarin::Testing

