/*
 * Runs posted callables on one lazily started thread, ordered by due time. Posting inserts into a
 * sorted map and wakes the worker, which takes the first due entry, runs it unlocked and loops;
 * threads waiting for idleness are notified whenever nothing is due. The queue, the flags and both
 * conditions share one mutex.
 */
#include "Platform/Android/JavaThread.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace Android {
namespace {

using Clock = std::chrono::steady_clock;

class Worker {
 public:
  ~Worker() {
    {
      // Queued items are dropped, but one already running finishes, since the join waits for it.
      // The flag turns later posts into no-ops.
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Post(Clock::time_point due, std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Equal due times keep posting order: the sequence number breaks ties.
      queue_.emplace(Key{due, next_++}, std::move(work));
      // Starting under the lock keeps two concurrent first posts from creating two threads, and
      // sets id_ before the new thread can take the mutex and run an item.
      if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
        id_ = thread_.get_id();
      }
    }
    wake_.notify_all();
  }

  bool WaitIdle(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    // Work that is not due yet does not hold up the wait: with one item due in 500 ms and nothing
    // running, this succeeds at once. Called from a callback it can only time out, as running_
    // stays true until that callback returns.
    return idle_.wait_until(lock, deadline, [&] {
      if (running_) return false;
      return queue_.empty() || queue_.begin()->first.due > Clock::now();
    });
  }

  bool IsWorker() {
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == id_;
  }

  std::size_t Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
  }

 private:
  struct Key {
    Clock::time_point due;
    unsigned long long sequence;
    bool operator<(const Key& other) const {
      return due != other.due ? due < other.due : sequence < other.sequence;
    }
  };

  void Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (queue_.empty()) {
        idle_.notify_all();
        wake_.wait(lock);
        continue;
      }
      auto first = queue_.begin();
      if (first->first.due > Clock::now()) {
        idle_.notify_all();
        wake_.wait_until(lock, first->first.due);
        continue;
      }
      // Moved out and erased before unlocking, because posts may change the map during the
      // callback. From here running_ stands for the item in the idle test and the pending count.
      auto work = std::move(first->second);
      queue_.erase(first);
      running_ = true;
      lock.unlock();
      try {
        work();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Java thread: uncaught exception in a callback: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "Java thread: uncaught exception in a callback\n");
      }
      // Destroys the captures while unlocked, so a destructor that posts does not deadlock, and
      // before running_ falls, so a waiter finds them already released.
      work = nullptr;
      lock.lock();
      running_ = false;
    }
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<Key, std::function<void()>> queue_;
  unsigned long long next_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread::id id_;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void JavaThread::Post(std::function<void()> work) { TheWorker().Post(Clock::now(), std::move(work)); }

void JavaThread::PostDelayed(std::chrono::milliseconds delay, std::function<void()> work) {
  TheWorker().Post(Clock::now() + delay, std::move(work));
}

bool JavaThread::WaitIdle(std::chrono::milliseconds timeout) { return TheWorker().WaitIdle(timeout); }

bool JavaThread::IsJavaThread() { return TheWorker().IsWorker(); }

std::size_t JavaThread::Pending() { return TheWorker().Pending(); }

}  // namespace Android
