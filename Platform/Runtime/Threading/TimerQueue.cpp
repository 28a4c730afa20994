/*
 * Keeps one-shot callbacks in a map sorted by due time and id, with a second map from id to due
 * time so that Cancel can rebuild the sorted key. Schedule and Cancel change both maps under one
 * mutex. Step moves the clock, then takes due callbacks out one at a time and runs each with the
 * mutex released.
 */
#include "Platform/Runtime/Threading/TimerQueue.h"

namespace System::Threading {

TimerQueue::TimerQueue(double now) : now_(now > 0.0 ? now : 0.0) {}

TimerQueue::~TimerQueue() {
  std::map<Key, Callback> pending;
  {
    std::lock_guard lock(mutex_);
    pending.swap(timers_);
    dueTimes_.clear();
  }
  pending.clear();
}

TimerQueue::TimerId TimerQueue::Schedule(double seconds, Callback callback) {
  std::lock_guard lock(mutex_);
  const TimerId id = nextId_++;
  // An empty callback uses up an id but is not stored, so cancelling that id returns false.
  if (!callback) return id;
  // Not "seconds > 0" alone: a NaN time counts as no time at all.
  const double due = now_ + (seconds > 0.0 ? seconds : 0.0);
  timers_.emplace(Key{due, id}, std::move(callback));
  dueTimes_.emplace(id, due);
  return id;
}

bool TimerQueue::Cancel(TimerId id) {
  Callback dropped;  // destroyed after the lock is released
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

void TimerQueue::Step(double now, double tolerance, const ErrorHandler& onError) {
  TimerId firstLater = 0;
  {
    std::lock_guard lock(mutex_);
    if (now > now_) now_ = now;
    if (timers_.empty()) return;
    // Ids only grow, so an id of firstLater or more was scheduled after this point and is skipped
    // below.
    firstLater = nextId_;
  }
  for (;;) {
    Callback callback;  // destroyed outside the lock
    {
      std::lock_guard lock(mutex_);
      const double reached = now_ + tolerance;
      auto next = timers_.begin();
      while (next != timers_.end() && next->first.first <= reached && next->first.second >= firstLater) ++next;
      if (next == timers_.end() || next->first.first > reached) return;
      callback = std::move(next->second);
      // Both entries go before the callback runs, so a callback cancelling its own id gets false.
      dueTimes_.erase(next->first.second);
      timers_.erase(next);
    }
    if (!onError) {
      callback();
      continue;
    }
    try {
      callback();
    } catch (...) {
      onError(std::current_exception());
    }
  }
}

double TimerQueue::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t TimerQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace System::Threading
