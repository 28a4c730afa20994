#pragma once
// Routines: the engine's coroutines, written as C++20 coroutines that return `Routine`.
//
//   Engine::Routine Blink(Engine::GameObject& light) {
//     for (int i = 0; i < 3; ++i) {
//       light.SetActive(!light.ActiveSelf());
//       co_await Engine::WaitForSeconds{0.5f};
//     }
//     co_yield nullptr;  // one more frame
//   }
//   Engine::Coroutine handle = StartCoroutine(Blink(lamp));
//
// Calling a routine function only makes the routine; it runs once a component starts it
// (`ScriptBehaviour::StartCoroutine`), which runs its first step at once, up to its first
// wait. From then on the frame loop resumes it when its wait is over (see
// YieldInstructions.h). A `Routine` is a handle to that one run: copies name the same run,
// and it cannot be started twice. The component owns the run: it is stopped when the
// component is destroyed or its object deactivated (disabling the component alone does not
// stop it), by `StopCoroutine` and by `StopAllCoroutines`. A stopped routine's frame is
// destroyed (its locals' destructors run) and it never resumes; routines waiting for it keep
// waiting. An exception that leaves a routine ends it and is written to the console as an
// exception line.
//
// Only the engine's waits can be awaited inside a routine.

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/RoutineState.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Engine {

class Routine {
 public:
  struct promise_type;

  Routine() = default;

  // Whether this names a routine at all (a default Routine does not).
  bool IsValid() const { return state_ != nullptr; }
  bool IsRunning() const { return state_ && state_->IsRunning(); }
  // Whether it ran to its end (returned or threw); a stopped routine did not.
  bool HasFinished() const { return state_ && state_->finished; }

  bool operator==(const Routine&) const = default;
  std::size_t Hash() const { return std::hash<const void*>{}(state_.get()); }

 private:
  friend class World;
  friend class ScriptBehaviour;
  explicit Routine(std::shared_ptr<Detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<Detail::RoutineState> state_;
};

namespace Detail {

// Waits for another routine to end.
struct RoutineAwaiter {
  RoutineState* waiter;
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return !target || !target->IsRunning(); }
  void await_suspend(std::coroutine_handle<>) { AwaitRoutine(*waiter, target); }
  void await_resume() const noexcept {}
};

// Starts `child` on the owner of `parent` (nullptr when it could not start).
std::shared_ptr<RoutineState> StartNested(RoutineState& parent, Routine child);

}  // namespace Detail

struct Routine::promise_type {
  Detail::RoutineState* state = nullptr;

  Routine get_return_object() {
    auto s = std::make_shared<Detail::RoutineState>();
    s->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    state = s.get();
    return Routine(std::move(s));
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { state->error = std::current_exception(); }

  std::suspend_always yield_value(std::nullptr_t) {
    Detail::SetWait(*state, Detail::RoutineWait::NextFrame);
    return {};
  }
  template <class W>
  auto yield_value(W&& wait) {
    return await_transform(std::forward<W>(wait));
  }

  std::suspend_always await_transform(NextFrame) {
    Detail::SetWait(*state, Detail::RoutineWait::NextFrame);
    return {};
  }
  std::suspend_always await_transform(const WaitForSeconds& wait) {
    Detail::SetWait(*state, Detail::RoutineWait::ScaledSeconds, wait.seconds);
    return {};
  }
  std::suspend_always await_transform(const WaitForSecondsRealtime& wait) {
    Detail::SetWait(*state, Detail::RoutineWait::RealtimeSeconds, wait.seconds);
    return {};
  }
  std::suspend_always await_transform(WaitForEndOfFrame) {
    Detail::SetWait(*state, Detail::RoutineWait::EndOfFrame);
    return {};
  }
  std::suspend_always await_transform(WaitUntil wait) {
    Detail::SetPredicateWait(*state, Detail::RoutineWait::Until, std::move(wait.predicate));
    return {};
  }
  std::suspend_always await_transform(WaitWhile wait) {
    Detail::SetPredicateWait(*state, Detail::RoutineWait::While, std::move(wait.predicate));
    return {};
  }
  Detail::RoutineAwaiter await_transform(const Coroutine& running) { return {state, Detail::StateOf(running)}; }
  Detail::RoutineAwaiter await_transform(Routine child) { return {state, Detail::StartNested(*state, std::move(child))}; }
};

}  // namespace Engine

template <>
struct std::hash<Engine::Routine> {
  std::size_t operator()(const Engine::Routine& r) const noexcept { return r.Hash(); }
};
