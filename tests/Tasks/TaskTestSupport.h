#pragma once
// Helpers for the task tests: a main context pumped by hand, and a recorder of what reaches
// the detached-task hook.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/DetachedTask.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"

namespace Velmarin::Testing {

// The main context while it lives: the thread that made it is the main thread, and posted
// callbacks wait for `Pump`, like the frame loop's dispatcher.
class ManualMainContext final : public System::Threading::SynchronizationContext {
 public:
  ManualMainContext() : mainThread_(std::this_thread::get_id()), previous_(SetMain(this)) {}
  ~ManualMainContext() override {
    // Waiters still queued would never resume; run them so that their frames are freed.
    while (Pump() > 0) {
    }
    SetMain(previous_);
  }

  void Post(Callback callback) override {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
  }
  bool CheckAccess() const override { return std::this_thread::get_id() == mainThread_; }

  // Runs what was posted before the call (not what those callbacks post); returns how many.
  std::size_t Pump() {
    std::deque<Callback> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(queue_);
    }
    for (auto& callback : taken) callback();
    return taken.size();
  }
  std::size_t PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  std::thread::id mainThread_;
  SynchronizationContext* previous_;
  mutable std::mutex mutex_;
  std::deque<Callback> queue_;
};

// Records the exceptions that reach DetachedTask::UnhandledException while it lives.
class DetachedFailures {
 public:
  DetachedFailures()
      : token_(System::Threading::Tasks::DetachedTask::UnhandledException().Add(
            [this](const System::Exception& e) { texts_.push_back(e.ToString()); })) {}
  ~DetachedFailures() { System::Threading::Tasks::DetachedTask::UnhandledException().Remove(token_); }
  DetachedFailures(const DetachedFailures&) = delete;
  DetachedFailures& operator=(const DetachedFailures&) = delete;

  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
  System::EventToken token_;
};

}  // namespace Velmarin::Testing
