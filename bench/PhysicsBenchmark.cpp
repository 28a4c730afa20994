// The cost of the physics stand-in in a game frame: ray casts against a level of 200
// colliders (the bullets' steps, their vertical probes and the trajectory preview), a frame
// with 50 of them while some colliders move, overlap spheres, body steps, and paths.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Transform.h"

namespace {

using Engine::Vector3;

constexpr std::int32_t BulletMask = 5121;

struct Cast {
  Vector3 origin;
  Vector3 direction;
  float length;
};

// A 40 x 40 level: 120 boxes turned about up (walls and props), 40 spheres, 40 capsules
// (enemies), on the layers the game uses. Returns the capsules (they walk).
std::vector<Engine::Transform*> BuildLevel() {
  Engine::Player::Reset();
  Engine::Random::InitState(7);
  std::vector<Engine::Transform*> walkers;
  const std::int32_t layers[] = {0, 0, 10, 12, 8};
  for (int i = 0; i < 200; ++i) {
    std::string name = "C";
    name += std::to_string(i);
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.GetTransform().SetPosition({Engine::Random::Range(-20.0f, 20.0f), 0.5f, Engine::Random::Range(-20.0f, 20.0f)});
    obj.SetLayer(layers[i % 5]);
    if (i < 120) {
      obj.GetTransform().SetRotation(Engine::Quaternion::Euler(0, Engine::Random::Range(0.0f, 180.0f), 0));
      obj.AddComponent<Engine::BoxCollider>().SetSize(
          {Engine::Random::Range(0.5f, 4.0f), 1.0f, Engine::Random::Range(0.5f, 1.5f)});
    } else if (i < 160) {
      obj.AddComponent<Engine::SphereCollider>().SetRadius(0.4f);
    } else {
      obj.AddComponent<Engine::CapsuleCollider>().SetRadius(0.3f);
      walkers.push_back(&obj.GetTransform());
    }
  }
  return walkers;
}

// A bullet's forward step (speed 20 over 1/60 s), its vertical probe, or a preview ray.
std::vector<Cast> MakeCasts(std::size_t count) {
  std::vector<Cast> casts;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 at{Engine::Random::Range(-20.0f, 20.0f), 0.5f, Engine::Random::Range(-20.0f, 20.0f)};
    const Engine::Vector2 d = Engine::Random::InsideUnitCircle();
    const Vector3 heading = Vector3{d.x, 0, d.y}.Normalized();
    switch (i % 4) {
      case 0:
      case 1:
        casts.push_back({at, heading, 20.0f / 60.0f});
        break;
      case 2:
        casts.push_back({{at.x, 3.0f, at.z}, {0, -1, 0}, 3.0f});
        break;
      default:
        casts.push_back({at, heading, 10.0f});
        break;
    }
  }
  return casts;
}

// Many different rays: a short cycle of them would let the branch predictor learn it.
void BM_Raycast(benchmark::State& state) {
  BuildLevel();
  constexpr std::size_t count = 1 << 16;
  const auto casts = MakeCasts(count);
  Engine::RaycastHit hit;
  std::size_t i = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ & (count - 1)];
    hits += Engine::Physics::Raycast(c.origin, c.direction, hit, c.length, BulletMask) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  Engine::Player::Reset();
}
BENCHMARK(BM_Raycast);

// One frame: the engine's frame (with the colliders' sync), 50 ray casts, and `walkers`
// capsules moved a little (enemies walking), which the next frame's sync picks up.
void BM_FrameWith200Colliders50Rays(benchmark::State& state) {
  const auto walkers = BuildLevel();
  const auto moving = static_cast<std::size_t>(state.range(0));
  const auto casts = MakeCasts(50 * 64);
  Engine::RaycastHit hit;
  std::size_t frame = 0;
  std::size_t hits = 0;
  Engine::Player::RunFrames(2);
  for (auto _ : state) {
    Engine::Player::Tick();
    for (std::size_t k = 0; k < 50; ++k) {
      const Cast& c = casts[(frame % 64) * 50 + k];
      hits += Engine::Physics::Raycast(c.origin, c.direction, hit, c.length, BulletMask) ? 1 : 0;
    }
    for (std::size_t w = 0; w < moving && w < walkers.size(); ++w) {
      const float step = (frame & 1) ? 0.05f : -0.05f;
      walkers[w]->SetPosition(walkers[w]->Position() + Vector3{step, 0, 0});
    }
    ++frame;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 50);
  Engine::Player::Reset();
}
BENCHMARK(BM_FrameWith200Colliders50Rays)->Arg(0)->Arg(20);

void BM_OverlapSphere(benchmark::State& state) {
  BuildLevel();
  std::vector<Engine::Collider*> found;
  std::size_t i = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(i++ % 40) - 20.0f;
    benchmark::DoNotOptimize(Engine::Physics::OverlapSphereNonAlloc({x, 0.5f, x * 0.5f}, 2.0f, found));
  }
  Engine::Player::Reset();
}
BENCHMARK(BM_OverlapSphere);

// A physics step with `pieces` boxes falling onto (then resting on) the floor of the level.
void BM_PhysicsStep(benchmark::State& state) {
  BuildLevel();
  Engine::GameObject& floor = Engine::GameObject::Create("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<Engine::BoxCollider>().SetSize({60, 1, 60});
  for (long i = 0; i < state.range(0); ++i) {
    Engine::GameObject& piece = Engine::GameObject::Create("Piece");
    piece.GetTransform().SetPosition({static_cast<float>(i % 10) * 0.7f - 25.0f, 2.0f + static_cast<float>(i / 10), 25.0f});
    piece.AddComponent<Engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    piece.AddComponent<Engine::Rigidbody>();
  }
  for (auto _ : state) Engine::Physics::Simulate(0.02f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Player::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(40);

// A path across a 40 x 40 floor with `obstacles` carved boxes.
void BM_NavMeshPath(benchmark::State& state) {
  Engine::Player::Reset();
  Engine::Random::InitState(11);
  Engine::NavMesh::AddWalkableArea(-20, -20, 20, 20);
  for (long i = 0; i < state.range(0); ++i) {
    Engine::NavMesh::AddObstacle({Engine::Random::Range(-15.0f, 15.0f), 0, Engine::Random::Range(-15.0f, 15.0f)},
                                 {Engine::Random::Range(1.0f, 3.0f), 2, Engine::Random::Range(1.0f, 3.0f)},
                                 Engine::Quaternion::Euler(0, Engine::Random::Range(0.0f, 90.0f), 0));
  }
  Engine::NavMeshPath path;
  Engine::NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, Engine::NavMesh::AllAreas, path);  // builds the graph
  for (auto _ : state) {
    Engine::NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, Engine::NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  Engine::Player::Reset();
}
BENCHMARK(BM_NavMeshPath)->Arg(10)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
