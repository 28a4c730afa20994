#include "Platform/Runtime/Threading/ManualTimerScheduler.h"

#include <algorithm>

namespace System::Threading {

ManualTimerScheduler::~ManualTimerScheduler() {
  // The callbacks are destroyed outside the lock: destroying one may complete a task whose
  // waiters then run.
  std::map<Key, Callback> pending;
  {
    std::lock_guard lock(mutex_);
    pending.swap(timers_);
    dueTimes_.clear();
  }
  pending.clear();
}

ITimerScheduler::TimerId ManualTimerScheduler::Schedule(double seconds, Callback callback) {
  std::lock_guard lock(mutex_);
  const TimerId id = nextId_++;
  if (!callback) return id;
  // Not "seconds > 0" only: a NaN time counts as no time at all.
  const double due = now_ + (seconds > 0.0 ? seconds : 0.0);
  timers_.emplace(Key{due, id}, std::move(callback));
  dueTimes_.emplace(id, due);
  return id;
}

bool ManualTimerScheduler::Cancel(TimerId id) {
  Callback dropped;
  {
    std::lock_guard lock(mutex_);
    auto found = dueTimes_.find(id);
    if (found == dueTimes_.end()) return false;
    auto timer = timers_.find(Key{found->second, id});
    dropped = std::move(timer->second);
    timers_.erase(timer);
    dueTimes_.erase(found);
  }
  return true;
}

void ManualTimerScheduler::Advance(double seconds) {
  TimerId firstLater;
  {
    std::lock_guard lock(mutex_);
    now_ += seconds > 0.0 ? seconds : 0.0;
    firstLater = nextId_;
  }
  for (;;) {
    Callback callback;
    {
      std::lock_guard lock(mutex_);
      auto next = std::find_if(timers_.begin(), timers_.end(), [&](const auto& timer) {
        return timer.first.first > now_ || timer.first.second < firstLater;
      });
      if (next == timers_.end() || next->first.first > now_) return;
      callback = std::move(next->second);
      dueTimes_.erase(next->first.second);
      timers_.erase(next);
    }
    callback();
  }
}

double ManualTimerScheduler::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t ManualTimerScheduler::PendingCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace System::Threading
