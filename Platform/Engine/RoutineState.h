#pragma once
// The shared state of one routine run: its coroutine frame, owner, current wait and end.
// Internal to the routine machinery (Routine, Coroutine and the engine's scheduler).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class ScriptBehaviour;
}

namespace Engine::Detail {

enum class RoutineWait : std::uint8_t {
  None,
  NextFrame,
  ScaledSeconds,
  RealtimeSeconds,
  EndOfFrame,
  Until,
  While,
  Routine,
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState() {
    if (frame) frame.destroy();
  }

  bool IsRunning() const { return started && !finished && !stopped; }

  std::coroutine_handle<> frame;
  ScriptBehaviour* owner = nullptr;
  RoutineWait wait = RoutineWait::None;
  std::int32_t waitFrame = 0;
  std::uint64_t waitSerial = 0;
  double deadline = 0.0;
  std::function<bool()> predicate;
  // Routines waiting for this one to end.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  std::exception_ptr error;
  std::size_t slot = 0;
  bool started = false;
  // Its code is executing now (a stop then takes effect when it suspends).
  bool executing = false;
  bool finished = false;
  bool stopped = false;
};

// The scheduler's side, used by the routine's promise (Routine.cpp).
void SetWait(RoutineState& state, RoutineWait wait, double seconds = 0.0);
void SetPredicateWait(RoutineState& state, RoutineWait wait, std::function<bool()> predicate);
void AwaitRoutine(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);

}  // namespace Engine::Detail
