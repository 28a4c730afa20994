/*
 * Keeps a cancel flag, a queue of callbacks and at most one pending timer, all changed under one
 * mutex. Cancel sets the flag, stops the timer and drains the queue, running the callbacks with
 * the mutex released so that they may register or unregister others. Unregister meets Cancel
 * through the executing id and thread, which tell it whether to wait.
 */
#include "Platform/Runtime/Threading/CancellationState.h"

#include <exception>
#include <utility>

namespace System::Threading::Detail {

CancellationState::RegistrationId CancellationState::Register(Callback callback) {
  if (!callback) return 0;
  {
    std::lock_guard lock(mutex_);
    // Cancel sets the flag under the same mutex, so a callback is either queued before the drain
    // starts or run here by the caller; none is lost in between.
    if (!canceled_.load(std::memory_order_relaxed)) {
      const RegistrationId id = nextId_++;
      entries_.push_back(Entry{id, std::move(callback)});
      return id;
    }
  }
  callback();
  return 0;
}

bool CancellationState::Unregister(RegistrationId id) {
  // In executingId_ 0 stands for no callback running, so letting it through could wait while
  // nothing runs.
  if (id == 0) return false;
  // Declared before the lock, so the callback's captures are destroyed with the mutex released.
  Callback removed;
  std::unique_lock lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id == id) {
      removed = std::move(it->callback);
      entries_.erase(it);
      lock.unlock();
      return true;
    }
  }
  // Running on another thread: the caller may be about to destroy what the callback uses.
  if (executingThread_ != std::this_thread::get_id())
    callbackDone_.wait(lock, [&] { return executingId_ != id; });
  return false;
}

void CancellationState::Cancel() {
  {
    std::lock_guard lock(mutex_);
    if (canceled_.load(std::memory_order_relaxed)) return;
    canceled_.store(true, std::memory_order_release);
  }
  StopTimer();
  std::exception_ptr firstFailure;
  for (;;) {
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      if (entries_.empty()) break;
      entry = std::move(entries_.front());
      entries_.pop_front();
      executingId_ = entry.id;
      executingThread_ = std::this_thread::get_id();
    }
    try {
      entry.callback();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
    // The callback object itself is destroyed before the waiters are released.
    entry.callback = nullptr;
    {
      std::lock_guard lock(mutex_);
      executingId_ = 0;
      executingThread_ = std::thread::id();
    }
    callbackDone_.notify_all();
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void CancellationState::CancelAfter(const std::shared_ptr<ITimerScheduler>& scheduler, double seconds) {
  if (IsCancellationRequested() || !scheduler) return;
  StopTimer();
  std::weak_ptr<CancellationState> weak = weak_from_this();
  const auto timer = scheduler->Schedule(seconds, [weak] {
    if (auto state = weak.lock()) state->Cancel();
  });
  bool stale = false;
  {
    std::lock_guard lock(mutex_);
    // The mutex is free during Schedule, so the timer may already have fired or a rival call may
    // have stored its own; this timer is then dropped.
    if (canceled_.load(std::memory_order_relaxed) || timer_ != 0) {
      stale = true;  // cancelled, or another cancel-after won meanwhile
    } else {
      timerScheduler_ = scheduler;
      timer_ = timer;
    }
  }
  if (stale) scheduler->Cancel(timer);
}

void CancellationState::StopTimer() {
  std::shared_ptr<ITimerScheduler> scheduler;
  ITimerScheduler::TimerId timer = 0;
  {
    std::lock_guard lock(mutex_);
    scheduler = timerScheduler_.lock();
    timer = timer_;
    timerScheduler_.reset();
    timer_ = 0;
  }
  if (scheduler && timer != 0) scheduler->Cancel(timer);
}

}  // namespace System::Threading::Detail

