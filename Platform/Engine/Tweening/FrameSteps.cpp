/*
 * Keeps a table of run and reset functions, one slot per step, and calls it from two player hooks.
 * Use goes through Refresh before it writes its slot, so leftovers from before an engine reset are
 * cleared first. The hooks look the table up on every call, so a step registered later runs
 * without new hooks.
 */
#include "Platform/Engine/Tweening/FrameSteps.h"

#include <array>
#include <exception>
#include <memory>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Player.h"

namespace Engine::Detail {

namespace {

constexpr auto StepCount = static_cast<std::size_t>(FrameStep::Count);

// Held by the frame hooks' closures: it dies when the player drops the hooks.
struct HookSentinel {};

struct Steps {
  std::array<void (*)(), StepCount> run{};
  std::array<void (*)(), StepCount> reset{};
  std::weak_ptr<HookSentinel> hooks;
  bool registered = false;
};

// Never destroyed: components and assets may reach it during static destruction.
Steps& State() {
  static Steps* steps = new Steps;
  return *steps;
}

void RunStep(FrameStep step) {
  auto run = State().run[static_cast<std::size_t>(step)];
  if (!run) return;
  try {
    run();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

}  // namespace

void FrameSteps::Refresh() {
  Steps& s = State();
  if (!s.hooks.expired()) return;
  if (s.registered) {
    // The sentinel is still expired during this loop, so a reset function must not call Use or
    // Refresh: it would enter the loop again.
    for (auto reset : s.reset)
      if (reset) reset();
  }
  auto sentinel = std::make_shared<HookSentinel>();
  s.hooks = sentinel;
  s.registered = true;
  Player::AddFrameHook(FrameStage::Input, [sentinel] {
    RunStep(FrameStep::InputSample);
    RunStep(FrameStep::UiEvents);
  });
  // Neither hook runs AudioRecording; its slot matters only for the reset.
  Player::AddFrameHook(FrameStage::AfterRoutines, [sentinel] {
    RunStep(FrameStep::Tweens);
    RunStep(FrameStep::Animators);
  });
}

void FrameSteps::Use(FrameStep step, void (*run)(), void (*reset)()) {
  Refresh();
  Steps& s = State();
  const auto i = static_cast<std::size_t>(step);
  s.run[i] = run;
  s.reset[i] = reset;
}

}  // namespace Engine::Detail
