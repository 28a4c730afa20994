#pragma once
// One-shot timers over one of the engine's clocks, stepped by the frame loop: the engine's
// implementation of `System::Threading::ITimerScheduler` (EngineTimers installs two of them,
// one over scaled game time and one over unscaled time).
//
//   auto timers = std::make_shared<Engine::FrameTimerScheduler>(Engine::Time::UnscaledTimeAsDouble());
//   timers->Schedule(1.0, [] { Fire(); });
//   timers->Step(Engine::Time::UnscaledTimeAsDouble());   // once per frame, main thread
//
// - The scheduler keeps the clock time of its latest step (`Now()`). A timer scheduled for
//   `seconds` is due at `Now() + seconds` (a zero, negative or NaN time: at `Now()`), so it
//   runs in the first step whose time reaches that; times within 1 ns count as reached, as
//   for the engine's own waits.
// - `Step(time)` moves the clock to `time` (never backwards), then runs the due timers in
//   due order, ties in scheduling order. A timer scheduled while a step runs its callbacks
//   waits for a later step, even with a zero time, so a callback that schedules itself again
//   cannot keep a step from ending.
// - A callback that throws is written to the console as an exception line and the step goes
//   on with the next due timer.
// - `Schedule` and `Cancel` may be called from any thread. Callbacks run on the stepping
//   thread, outside the scheduler's lock, so they may schedule and cancel timers.
// - Destroying the scheduler destroys the pending callbacks without running them (a pending
//   `Delay` is then cancelled).
// - An idle step (nothing pending) takes the lock once and allocates nothing.

#include <cstddef>

#include "Platform/Runtime/Threading/ITimerScheduler.h"
#include "Platform/Runtime/Threading/TimerQueue.h"

namespace Engine {

class FrameTimerScheduler final : public System::Threading::ITimerScheduler {
 public:
  explicit FrameTimerScheduler(double now = 0.0);
  FrameTimerScheduler(const FrameTimerScheduler&) = delete;
  FrameTimerScheduler& operator=(const FrameTimerScheduler&) = delete;
  ~FrameTimerScheduler() override = default;

  TimerId Schedule(double seconds, Callback callback) override;
  bool Cancel(TimerId id) override;

  // One step of the clock, to the clock's time `now` (main thread).
  void Step(double now);

  // The clock time of the latest step (or of the construction).
  double Now() const override;
  // Timers scheduled and neither run nor cancelled.
  std::size_t PendingCount() const;

 private:
  System::Threading::TimerQueue queue_;
};

}  // namespace Engine
