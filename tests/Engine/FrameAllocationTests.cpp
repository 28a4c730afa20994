// The steady frame allocates nothing: components updating, routines waiting in every way,
// frame hooks in every stage. Counts every allocation of this test program while enabled.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Platform/Engine/Player.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/YieldInstructions.h"
#include "tests/Engine/EngineTest.h"

namespace {
// Off except around the measured frames, so allocations by the test framework and the setup are
// not counted.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator for the whole program. A size of 0 is raised to 1 because malloc(0)
// may return null, which would be taken for a failure here.
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both delete forms must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Velmarin::Testing {
namespace {

using Engine::FrameStage;
using Engine::GameObject;
using Engine::Player;
using Engine::Routine;

class Quiet : public Engine::ScriptBehaviour {
 public:
  // Grows by two per frame, once in Update and once in LateUpdate.
  int updates = 0;

 protected:
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
};

class SteadyFrame : public EngineTest {};

TEST_F(SteadyFrame, AllocatesNothing) {
  Quiet* first = nullptr;
  for (int i = 0; i < 50; ++i) {
    Quiet& q = GameObject::Create("Q").AddComponent<Quiet>();
    if (!first) first = &q;
  }
  int ticks = 0;
  // The counter is passed as a parameter, not captured: the lambda is a temporary, and captures
  // would die with it while the routine is still running.
  first->StartCoroutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_yield nullptr;
    }
  }(ticks));
  first->StartCoroutine([]() -> Routine {
    // Over the 120 counted frames, 2 s at 60 per second, this wait ends and starts anew about 20
    // times, so renewing a wait is measured too.
    for (;;) co_await Engine::WaitForSeconds{0.1f};
  }());
  first->StartCoroutine([]() -> Routine {
    for (;;) co_await Engine::WaitForSecondsRealtime{0.2f};
  }());
  first->StartCoroutine([]() -> Routine {
    for (;;) co_await Engine::WaitForEndOfFrame{};
  }());
  int hookRuns = 0;
  Player::AddFrameHook(FrameStage::Input, [&] { ++hookRuns; });
  Player::AddFrameHook(FrameStage::AfterRoutines, [&] { ++hookRuns; });
  Player::AddFrameHook(FrameStage::PostFrame, [&] { ++hookRuns; });
  Player::RunFrames(5);  // starts, first growth of the engine's lists

  allocations = 0;
  counting = true;
  Player::RunFrames(120);
  // Switched off before the checks, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // One run up to the first yield inside StartCoroutine, then one in each of the 5 + 120 frames.
  EXPECT_EQ(ticks, 126);
  EXPECT_EQ(hookRuns, 3 * 125);
  EXPECT_EQ(first->updates, 2 * 125);
}

}  // namespace
}  // namespace Velmarin::Testing
