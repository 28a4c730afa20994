// The cost of one engine frame: many components updating, many routines waiting, and
// objects made and destroyed every frame.

#include <benchmark/benchmark.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/YieldInstructions.h"

namespace {

// Each benchmark calls Player::Reset before building its scene and again after its loop, so the
// scenes are kept apart. Counter is the component they share, and its two overrides give
// Player::Tick work to do. The first two benchmarks build everything before timing starts and
// measure Tick alone, while the last creates and destroys inside the timed loop. Items processed
// are iterations times the count, which gives a rate per component, routine or object.
class Counter : public Engine::ScriptBehaviour {
 public:
  long updates = 0;

 protected:
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
};

// Never finishes, so the routine count stays constant throughout the run.
Engine::Routine EveryFrame() {
  for (;;) co_yield nullptr;
}

Engine::Routine EveryHalfSecond() {
  for (;;) co_await Engine::WaitForSeconds{0.5f};
}

void BM_FrameWithComponents(benchmark::State& state) {
  Engine::Player::Reset();
  const auto count = state.range(0);
  for (long i = 0; i < count; ++i) Engine::GameObject::Create("Counter").AddComponent<Counter>();
  // Two untimed frames keep first-frame work out of the measurement.
  Engine::Player::RunFrames(2);
  for (auto _ : state) Engine::Player::Tick();
  state.SetItemsProcessed(state.iterations() * count);
  Engine::Player::Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithRoutines(benchmark::State& state) {
  Engine::Player::Reset();
  const auto count = state.range(0);
  Counter& owner = Engine::GameObject::Create("Owner").AddComponent<Counter>();
  // Odd indices wait a frame and even ones half a second: a count of 100 starts 50 of each.
  for (long i = 0; i < count; ++i) owner.StartCoroutine(i % 2 ? EveryFrame() : EveryHalfSecond());
  Engine::Player::RunFrames(2);
  for (auto _ : state) Engine::Player::Tick();
  state.SetItemsProcessed(state.iterations() * count);
  Engine::Player::Reset();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameMakingAndDestroyingObjects(benchmark::State& state) {
  Engine::Player::Reset();
  const auto count = state.range(0);
  for (auto _ : state) {
    for (long i = 0; i < count; ++i) {
      // With a count of 100, one iteration times 100 creations, 100 Destroy calls and the single
      // Tick below.
      Engine::Object::Destroy(Engine::GameObject::Create("Spark").AddComponent<Counter>().GetGameObject());
    }
    Engine::Player::Tick();
  }
  state.SetItemsProcessed(state.iterations() * count);
  Engine::Player::Reset();
}
BENCHMARK(BM_FrameMakingAndDestroyingObjects)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
