#pragma once
// A timer scheduler whose clock moves only when told to: for tests and headless tools.
//
//   auto timers = std::make_shared<ManualTimerScheduler>();
//   timers->Schedule(1.5, [] { Fire(); });
//   timers->Advance(1.0);   // nothing yet
//   timers->Advance(0.5);   // Fire() runs here, on this thread
//
// Each `Advance` is one step of the clock, like one frame: the time moves forward first, then
// the timers that are due run in order of their due time (ties in scheduling order). A timer
// scheduled while a step runs its callbacks waits for a later step, even with a zero time,
// so a callback that schedules itself again cannot keep one step from ending. A callback that
// throws ends the step: the exception reaches the caller of `Advance`, and the timers still
// due run in the next step.

#include <cstddef>

#include "Platform/Runtime/Threading/ITimerScheduler.h"
#include "Platform/Runtime/Threading/TimerQueue.h"

namespace System::Threading {

class ManualTimerScheduler final : public ITimerScheduler {
 public:
  ManualTimerScheduler() = default;
  ManualTimerScheduler(const ManualTimerScheduler&) = delete;
  ManualTimerScheduler& operator=(const ManualTimerScheduler&) = delete;
  ~ManualTimerScheduler() override = default;

  TimerId Schedule(double seconds, Callback callback) override;
  bool Cancel(TimerId id) override;

  // One step: moves the clock forward by `seconds` (negative counts as 0) and runs what is due.
  void Advance(double seconds);

  // Seconds the clock has moved since construction.
  double Now() const override;
  // Timers scheduled and neither run nor cancelled.
  std::size_t PendingCount() const;

 private:
  TimerQueue queue_;
};

}  // namespace System::Threading
