#pragma once
// The runtime's threads (the C# `System.Threading.Thread`), with managed thread ids.
//
//   auto worker = std::make_shared<System::Threading::Thread>([] { Crunch(); }, "Crunch");
//   worker->Start();
//   ...
//   worker->Join();
//
// - Every thread of the process has a managed id, starting at 1: a `Thread` gets its id when
//   it is constructed; any other thread (the process's first thread, pool threads, plain
//   std::threads) gets the next free id the first time it asks. No thread ever has id 0, so
//   0 can stand for "no thread".
// - An exception that escapes the thread's function is caught at the thread's root and its
//   text written to standard error; the process goes on.
// - Destroying a `Thread` that was started and not joined leaves the thread running
//   (detached) to its end.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace System::Threading {

class Thread {
 public:
  using ThreadStart = std::function<void()>;

  explicit Thread(ThreadStart start, std::string name = {});
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();

  // Starts the thread; throws InvalidOperationException when it was started before.
  void Start();
  // Waits for the thread to end; returns at once when it was never started or was joined.
  // Throws InvalidOperationException when called on the thread itself.
  void Join();

  // Between Start and the end of the thread's function.
  bool IsAlive() const { return alive_->load(std::memory_order_acquire); }
  const std::string& Name() const { return name_; }
  std::int32_t ManagedThreadId() const { return managedThreadId_; }

  // The managed id of the calling thread.
  static std::int32_t CurrentManagedThreadId() noexcept;

 private:
  ThreadStart start_;
  std::string name_;
  std::int32_t managedThreadId_;
  // Shared with the running thread, which may outlive this object.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(false);
  bool started_ = false;
  std::thread thread_;
};

}  // namespace System::Threading
