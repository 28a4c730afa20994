#pragma once
// The one-shot timer queue behind the timer schedulers (the engine's frame timers and the
// manual clock of tests): due times on one clock, run in due order, ties in scheduling order.
//
// - A timer scheduled for `seconds` is due at `Now() + seconds` (zero, negative or NaN: at
//   `Now()`).
// - `Step(now, ...)` moves the clock to `now` (never backwards) and runs the timers due by then.
//   A timer scheduled while a step runs its callbacks waits for a later step, even with a
//   zero time, so a callback that schedules itself again cannot keep a step from ending.
// - `Schedule` and `Cancel` may be called from any thread; callbacks run on the stepping
//   thread outside the lock, so they may schedule and cancel timers. Callbacks are also
//   destroyed outside the lock (destroying one may complete a task whose waiters then run).
// - An idle step (nothing pending) takes the lock once and allocates nothing.

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "Platform/Runtime/Threading/ITimerScheduler.h"

namespace System::Threading {

class TimerQueue {
 public:
  using TimerId = ITimerScheduler::TimerId;
  using Callback = ITimerScheduler::Callback;
  // Told of a callback that threw; the step goes on. Without one, the exception ends the
  // step and reaches the caller of Step (the timers still due run in the next step).
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  explicit TimerQueue(double now = 0.0);
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;
  ~TimerQueue();

  TimerId Schedule(double seconds, Callback callback);
  bool Cancel(TimerId id);

  // Moves the clock to `now` and runs what is due, counting due times within `tolerance`
  // seconds as reached.
  void Step(double now, double tolerance = 0.0, const ErrorHandler& onError = nullptr);

  double Now() const;
  std::size_t PendingCount() const;

 private:
  using Key = std::pair<double, TimerId>;  // (due time, id): the running order

  mutable std::mutex mutex_;
  double now_;
  TimerId nextId_ = 1;
  std::map<Key, Callback> timers_;
  std::unordered_map<TimerId, double> dueTimes_;
};

}  // namespace System::Threading
