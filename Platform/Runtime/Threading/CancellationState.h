#pragma once
// The shared state behind a cancellation source, its tokens and their registrations.
// Internal: use CancellationTokenSource, CancellationToken and CancellationTokenRegistration.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Runtime/Threading/ITimerScheduler.h"

namespace System::Threading::Detail {

class CancellationState : public std::enable_shared_from_this<CancellationState> {
 public:
  using Callback = std::function<void()>;
  using RegistrationId = std::uint64_t;

  bool IsCancellationRequested() const noexcept { return canceled_.load(std::memory_order_acquire); }

  // Adds a callback and returns its id; when cancellation was already requested, runs it at
  // once instead and returns 0.
  RegistrationId Register(Callback callback);
  // Removes a callback that has not run. When it is running on another thread, waits until
  // it has returned. True when the callback was removed before it ran.
  bool Unregister(RegistrationId id);

  // Requests cancellation: runs the registered callbacks one after another, in the order
  // they were registered, on the calling thread. Every callback runs; the first exception
  // thrown by one is rethrown after the last. A second request does nothing.
  void Cancel();

  // Requests cancellation after `seconds` on `scheduler`'s clock, replacing an earlier
  // pending request of this kind.
  void CancelAfter(const std::shared_ptr<ITimerScheduler>& scheduler, double seconds);
  // Drops the pending cancel-after request, if any.
  void StopTimer();

 private:
  struct Entry {
    RegistrationId id;
    Callback callback;
  };

  std::atomic<bool> canceled_{false};
  std::mutex mutex_;
  std::condition_variable callbackDone_;
  std::deque<Entry> entries_;
  RegistrationId nextId_ = 1;
  // The callback that Cancel is running, and the thread running it.
  RegistrationId executingId_ = 0;
  std::thread::id executingThread_;
  std::weak_ptr<ITimerScheduler> timerScheduler_;
  ITimerScheduler::TimerId timer_ = 0;
};

}  // namespace System::Threading::Detail
