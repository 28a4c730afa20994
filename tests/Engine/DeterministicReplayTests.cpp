// A scripted scene stepped twice with one seed must give the same trace: the engine's random
// generator, physics, tweens, routines and ray casts are all driven by the virtual clock only.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/YieldInstructions.h"

namespace {

// Points at the local trace of the running RunScene. Thrower writes through it without a null
// check, so it must be set before the first tick.
std::vector<std::string>* g_trace = nullptr;

// Throws balls at random angles, now and after random waits, and records ray casts.
class Thrower : public Engine::ScriptBehaviour {
 protected:
  void Start() override { StartCoroutine(ThrowSome()); }

  void Update() override {
    Engine::RaycastHit hit;
    // This draw and those in ThrowSome share one generator, so adding, dropping or reordering a
    // draw changes every later value of the run.
    const float angle = Engine::Random::Range(-1.0f, 1.0f);
    std::ostringstream line;
    line << "frame " << Engine::Time::FrameCount() << " ray";
    if (Engine::Physics::Raycast({0, 1, 0}, {angle, 0, 1}, hit, 50.0f))
      line << " hit " << hit.point.x << "," << hit.point.z << " d=" << hit.distance;
    else
      line << " miss";
    g_trace->push_back(line.str());
  }

 private:
  // Runs as a routine beside Update: one ball, then a wait of 0.1 to 0.4 s, five times over.
  Engine::Routine ThrowSome() {
    for (int i = 0; i < 5; ++i) {
      auto& ball = Engine::GameObject::Create("Ball" + std::to_string(i));
      ball.GetTransform().SetPosition({Engine::Random::Range(-2.0f, 2.0f), 3.0f, 0.0f});
      ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
      auto& body = ball.AddComponent<Engine::Rigidbody>();
      // Values in braces are evaluated left to right, so x draws before z with any compiler.
      // Function arguments would not promise that order.
      body.SetVelocity({Engine::Random::Range(-1.0f, 1.0f), 2.0f, Engine::Random::Range(1.0f, 4.0f)});
      balls_.push_back(&ball);
      co_await Engine::WaitForSeconds{Engine::Random::Range(0.1f, 0.4f)};
    }
  }
  std::vector<Engine::GameObject*> balls_;
};

// Builds the scene, steps it 180 ticks and returns the trace: Thrower's ray lines with a line of
// positions after every fifteenth tick.
std::vector<std::string> RunScene(std::int32_t seed) {
  std::vector<std::string> trace;
  g_trace = &trace;
  Engine::Player::Reset();
  // The seed is set before anything in the scene draws a number.
  Engine::Random::InitState(seed);

  auto& floor = Engine::GameObject::Create("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 5});
  floor.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
  auto& wall = Engine::GameObject::Create("Wall");
  wall.GetTransform().SetPosition({0, 1, 12});
  wall.AddComponent<Engine::BoxCollider>().SetSize({20, 4, 1});
  auto& mover = Engine::GameObject::Create("Mover");
  mover.AddComponent<Engine::BoxCollider>().SetSize({1, 2, 1});
  Engine::Tweening::DOMove(mover.GetTransform(), {3, 1, 8}, 1.5f);
  Engine::GameObject::Create("Thrower").AddComponent<Thrower>();

  for (int frame = 0; frame < 180; ++frame) {
    Engine::Player::Tick();
    if (frame % 15 == 0) {
      std::ostringstream line;
      line << "frame " << Engine::Time::FrameCount();
      for (int i = 0; i < 5; ++i) {
        // Balls not thrown yet are not found and are left out of the line.
        if (auto* ball = Engine::GameObject::Find("Ball" + std::to_string(i))) {
          const auto p = ball->GetTransform().Position();
          line << " b" << i << "=" << p.x << "," << p.y << "," << p.z;
        }
      }
      const auto m = mover.GetTransform().Position();
      line << " mover=" << m.x << "," << m.y << "," << m.z;
      trace.push_back(line.str());
    }
  }
  Engine::Player::Reset();
  // The trace is a local of this call, so the global must not keep its address.
  g_trace = nullptr;
  return trace;
}

TEST(DeterministicReplay, OneSeedGivesIdenticalTracesAndAnotherSeedDiffers) {
  const auto first = RunScene(7);
  const auto second = RunScene(7);
  // One ray line per tick gives 180, and ticks 0, 15 and so on to 165 add 12 position lines, 192
  // in all.
  ASSERT_GT(first.size(), 180u);
  // The scene really moves: rays hit the moving box or the wall, and every ball was thrown.
  auto anyLine = [&](const std::string& part) {
    for (const auto& line : first)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(anyLine(" hit "));
  EXPECT_TRUE(anyLine(" b4="));
  // The lines hold numbers at the stream's default six significant digits, so smaller differences
  // would not show.
  EXPECT_EQ(first, second);
  // Guards against a trace that does not depend on the seed, which would pass the comparison
  // above.
  EXPECT_NE(first, RunScene(8));
}

}  // namespace
