#include "Platform/Runtime/Threading/Thread.h"

#include <pthread.h>

#include <cstdio>
#include <utility>

#include "Platform/Runtime/Exception.h"

namespace System::Threading {

namespace {

std::atomic<std::int32_t> lastManagedThreadId{0};
thread_local std::int32_t currentManagedThreadId = 0;

std::int32_t NextManagedThreadId() noexcept {
  return lastManagedThreadId.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Thread::Thread(ThreadStart start, std::string name)
    : start_(std::move(start)), name_(std::move(name)), managedThreadId_(NextManagedThreadId()) {}

Thread::~Thread() {
  if (thread_.joinable()) thread_.detach();
}

void Thread::Start() {
  if (started_) throw InvalidOperationException("Thread is running or terminated; it cannot restart.");
  started_ = true;
  alive_->store(true, std::memory_order_release);
  // The thread's function is moved into the thread: it must not touch this object, which the
  // caller may drop while the thread still runs.
  thread_ = std::thread([start = std::move(start_), name = name_, id = managedThreadId_, alive = alive_] {
    currentManagedThreadId = id;
    if (!name.empty()) {
      // The system keeps at most 15 characters of a thread's name.
      pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    }
    try {
      if (start) start();
    } catch (...) {
      const auto failure = Exception::FromCurrent();
      const std::string text = failure ? failure->ToString() : std::string("Unknown exception");
      std::fprintf(stderr, "Unhandled exception on thread '%s': %s\n", name.c_str(), text.c_str());
    }
    alive->store(false, std::memory_order_release);
  });
}

void Thread::Join() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id())
    throw InvalidOperationException("A thread cannot join itself.");
  thread_.join();
}

std::int32_t Thread::CurrentManagedThreadId() noexcept {
  if (currentManagedThreadId == 0) currentManagedThreadId = NextManagedThreadId();
  return currentManagedThreadId;
}

}  // namespace System::Threading
