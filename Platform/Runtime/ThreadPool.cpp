#include "Platform/Runtime/ThreadPool.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace System::Threading {

namespace {

thread_local bool currentIsPoolThread = false;

// Idle threads kept waiting beyond this count end after `IdleTimeout`.
constexpr std::size_t MinimumThreads = 4;
constexpr auto IdleTimeout = std::chrono::seconds(30);

void ReportUnhandled(Event<const Exception&>& unhandled) {
  const auto failure = Exception::FromCurrent();
  if (!failure) return;
  if (unhandled.HasHandlers()) {
    try {
      unhandled.Invoke(*failure);
      return;
    } catch (...) {
      // A handler that fails falls back to the plain report below.
    }
  }
  const std::string text = failure->ToString();
  std::fprintf(stderr, "Unhandled exception on a thread-pool thread: %s\n", text.c_str());
}

class Pool {
 public:
  void Queue(ThreadPool::WorkItem work) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(work));
    // Every queued item needs a waiting thread of its own; start one when there are fewer.
    if (queue_.size() > idle_ && threads_ < ThreadPool::MaximumThreads) {
      ++threads_;
      try {
        std::thread([this] { Run(); }).detach();
      } catch (const std::system_error& e) {
        --threads_;
        if (threads_ == 0) {
          queue_.pop_back();
          throw SystemException(std::string("Unable to start a thread-pool thread: ") + e.what());
        }
        // The running threads take the item when they are free.
      }
    }
    lock.unlock();
    wake_.notify_one();
  }

  std::size_t ThreadCount() {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  std::size_t Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  Event<const Exception&> unhandled;

 private:
  void Run() {
    currentIsPoolThread = true;
    for (;;) {
      ThreadPool::WorkItem work;
      {
        std::unique_lock lock(mutex_);
        while (queue_.empty()) {
          ++idle_;
          const bool woken = wake_.wait_for(lock, IdleTimeout, [this] { return !queue_.empty(); });
          --idle_;
          if (!woken && threads_ > MinimumThreads) {
            --threads_;
            return;
          }
        }
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      try {
        work();
      } catch (...) {
        ReportUnhandled(unhandled);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ThreadPool::WorkItem> queue_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
};

// Never destroyed: pool threads are background threads that may still be waiting at exit.
Pool& Instance() {
  static Pool* const pool = new Pool();
  return *pool;
}

}  // namespace

bool ThreadPool::QueueUserWorkItem(WorkItem work) {
  if (!work) return false;
  Instance().Queue(std::move(work));
  return true;
}

bool ThreadPool::QueueUserWorkItem(WaitCallback callback, std::shared_ptr<System::Object> state) {
  if (!callback) return false;
  Instance().Queue([callback = std::move(callback), state = std::move(state)] { callback(state); });
  return true;
}

bool ThreadPool::IsThreadPoolThread() { return currentIsPoolThread; }
std::size_t ThreadPool::ThreadCount() { return Instance().ThreadCount(); }
std::size_t ThreadPool::PendingWorkItemCount() { return Instance().Pending(); }
Event<const Exception&>& ThreadPool::UnhandledException() { return Instance().unhandled; }

}  // namespace System::Threading
