#pragma once
// One-shot timers on one of the engine's clocks; what delays and cancel-after run on.
//
// The engine implements it on its frame loop, once over scaled game time and once over
// real (unscaled) time; `ManualTimerScheduler` is the implementation whose time is moved by
// hand. Installed schedulers are found through `Timers`.
//
// Contract:
// - `Schedule(seconds, callback)` runs `callback` once, on the thread that drives the clock
//   (the main thread for the engine), in the first step of the clock at which at least
//   `seconds` of its time have passed since the call; never inline, inside `Schedule`. A
//   zero or negative time runs in the next step. Returns an id that is never 0.
// - `Cancel(id)` drops a pending timer; false when it already ran, was cancelled or is
//   unknown. Dropping a callback destroys it without running it.
// - `Now()` is the clock's current time; it never goes backwards.
// - All three may be called from any thread. Callbacks run outside the scheduler's locks, so a
//   callback may schedule and cancel timers.
// - Destroying the scheduler destroys the pending callbacks without running them.

#include <cstdint>
#include <functional>

namespace System::Threading {

class ITimerScheduler {
 public:
  using TimerId = std::uint64_t;
  using Callback = std::function<void()>;

  virtual ~ITimerScheduler() = default;

  virtual TimerId Schedule(double seconds, Callback callback) = 0;
  virtual bool Cancel(TimerId id) = 0;
  // The clock's time in seconds (of its latest step); what stopwatches on the clock read.
  virtual double Now() const = 0;
};

}  // namespace System::Threading
