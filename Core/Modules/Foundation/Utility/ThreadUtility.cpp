/*
 * Hands work between threads. Other threads push callbacks onto a lock-free list, and the main
 * thread empties it each time it calls InvokeAwaitingCallbacks. SetMainThreadId has to run on the
 * main thread first, since it records the id that inline execution is decided by and installs the
 * dispatcher as the main synchronization context. Worker threads run a named target, turn its
 * outcome into a log line and then call an optional callback on the worker itself.
 */
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"

#include <atomic>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/DetachedTask.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"
#include "Platform/Runtime/Threading/ThreadAbortException.h"

namespace Velmarin::Utility {

namespace {

using System::Threading::SynchronizationContext;
using System::Threading::Thread;
using System::Threading::ThreadAbortException;
using System::Threading::Tasks::DetachedTask;

// A node is allocated by the push and belongs to the list until a pump or a reset takes it off and
// deletes it.
struct QueuedCallback {
  QueuedCallback* next;
  ThreadUtility::Callback callback;
};

std::atomic<std::int32_t> mainThreadId{0};
// Set by the first pump; until then ExecuteOnMainThread warns when it runs a callback inline.
std::atomic<bool> wasDispatched{false};
// The awaiting callbacks, newest first.
std::atomic<QueuedCallback*> awaitingCallbacks{nullptr};
// Holds 0 while no logger is registered, which is how SetMainThreadId avoids adding a second one.
std::atomic<System::EventToken> detachedTaskLogger{0};

// The dispatcher as the main context of the task machinery. Posting always queues: a task
// that yields on the main thread must continue in a later pump, not inline.
class MainThreadContext final : public SynchronizationContext {
 public:
  void Post(Callback callback) override { ThreadUtility::AddAwaitingCallback(std::move(callback)); }
  bool CheckAccess() const override { return ThreadUtility::IsMainThread(); }
};

// Has static lifetime because SetMain receives its address; ResetForTests compares that address to
// recognise its own context.
MainThreadContext mainThreadContext;

// Reads the exception being handled, so it has to be called from inside a catch block.
std::string ExceptionText() {
  const auto failure = System::Exception::FromCurrent();
  return failure ? failure->ToString() : std::string("Unknown exception");
}

void LogDetachedTaskException(const System::Exception& exception) {
  Log::Error("Exception in a detached task:\n" + exception.ToString());
}

// Runs a worker thread's target and returns the result text, logging failures.
std::string RunTarget(const std::string& name, const std::function<void()>& target, bool asyncTarget) {
  // The first matching handler wins, so the abort and cancellation handlers stand before the
  // general System::Exception one.
  try {
    target();
  } catch (const ThreadAbortException&) {
    Log::Error("Thread aborted while executing " + name);
    return "Aborted";
  } catch (const System::OperationCanceledException&) {
    // Cancelling is an expected end for a task and is not logged as an error here; from a plain
    // target it counts as a failure.
    if (asyncTarget) return "Async task cancelled.";
    Log::ErrorFormat("Exception while executing thread:\n{0}", ExceptionText());
    return "Unexpected error";
  } catch (const System::Exception& e) {
    // Looks one level deep for an abort wrapped in another exception.
    if (std::dynamic_pointer_cast<const ThreadAbortException>(e.InnerException())) {
      Log::Error("Thread aborted with nested exception while executing " + name);
      return "Aborted with nested exception";
    }
    Log::ErrorFormat("Exception while executing thread:\n{0}", ExceptionText());
    return "Unexpected error";
  } catch (...) {
    Log::ErrorFormat("Exception while executing thread:\n{0}", ExceptionText());
    return "Unexpected error";
  }
  return "Success";
}

// `run` is empty when the caller gave no target.
std::shared_ptr<Thread> StartWorker(std::string name, std::function<void()> run, ThreadUtility::Callback callback,
                                    bool asyncTarget) {
  // The closure copies name instead of moving it, because the same string is also the
  // constructor's second argument and the order of evaluation is not fixed.
  auto thread = std::make_shared<Thread>(
      [name, run = std::move(run), callback = std::move(callback), asyncTarget] {
        // Checked on the worker, so the caller gets a started thread even without a target; the
        // callback is then skipped.
        if (!run) {
          Log::Error("Target method passed to the thread is null");
          return;
        }
        Log::InfoFormat("[Thread / {0}] Started", name);
        const std::string result = RunTarget(name, run, asyncTarget);
        Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
        // Runs on the worker after failures too, since RunTarget turns exceptions into text. Work
        // for the main thread has to be queued from here.
        if (callback) callback();
      },
      name);
  thread->Start();
  return thread;
}

}  // namespace

void ThreadUtility::SetMainThreadId() {
  mainThreadId.store(Thread::CurrentManagedThreadId(), std::memory_order_release);
  SynchronizationContext::SetMain(&mainThreadContext);
  if (detachedTaskLogger.load(std::memory_order_acquire) == 0) {
    const auto token = DetachedTask::UnhandledException().Add(&LogDetachedTaskException);
    System::EventToken none = 0;
    // Two threads may both have seen 0 and added a logger. The exchange lets one token in, and the
    // loser removes its own, so one logger remains.
    if (!detachedTaskLogger.compare_exchange_strong(none, token)) DetachedTask::UnhandledException().Remove(token);
  }
}

bool ThreadUtility::IsMainThread() {
  return mainThreadId.load(std::memory_order_acquire) == Thread::CurrentManagedThreadId();
}

std::int32_t ThreadUtility::MainThreadId() { return mainThreadId.load(std::memory_order_acquire); }

void ThreadUtility::ExecuteOnMainThread(Callback callback) {
  if (!callback) return;
  // On the main thread the callback runs before this call returns, ahead of anything still queued.
  if (IsMainThread()) {
    if (!wasDispatched.load(std::memory_order_relaxed)) Log::Warning(std::string(NeverPumpedWarning));
    callback();
    return;
  }
  AddAwaitingCallback(std::move(callback));
}

void ThreadUtility::AddAwaitingCallback(Callback callback) {
  if (!callback) return;
  auto* node = new QueuedCallback{nullptr, std::move(callback)};
  QueuedCallback* head = awaitingCallbacks.load(std::memory_order_relaxed);
  // A failed exchange reloads head, so next is set again before each try. The release order makes
  // the node's contents visible to the thread that takes the list with acquire.
  do {
    node->next = head;
  } while (!awaitingCallbacks.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_relaxed));
}

void ThreadUtility::InvokeAwaitingCallbacks() {
  wasDispatched.store(true, std::memory_order_relaxed);
  // A cheap exit for an empty list; a callback pushed just after this read waits for the next
  // pump.
  if (!awaitingCallbacks.load(std::memory_order_relaxed)) return;
  // Takes the whole list at once. Callbacks queued while these run go onto a new list for the next
  // pump, so one that queues itself again cannot keep this loop going.
  QueuedCallback* taken = awaitingCallbacks.exchange(nullptr, std::memory_order_acquire);
  // Oldest first.
  QueuedCallback* ordered = nullptr;
  // Pushing A, B, C leaves C, B, A; moving each node to the front of ordered turns that into A, B,
  // C.
  while (taken) {
    QueuedCallback* next = taken->next;
    taken->next = ordered;
    ordered = taken;
    taken = next;
  }
  while (ordered) {
    std::unique_ptr<QueuedCallback> node(ordered);
    // Moves on before the call, while node owns the current entry and frees it even if the
    // callback throws. One failure therefore does not stop the rest.
    ordered = node->next;
    try {
      node->callback();
    } catch (...) {
      Log::Error("Exception while invoking an awaiting callback:\n" + ExceptionText());
    }
  }
}

std::shared_ptr<Thread> ThreadUtility::RunMethodInThread(std::string methodName, std::function<void()> targetMethod,
                                                         Callback callback) {
  return StartWorker(std::move(methodName), std::move(targetMethod), std::move(callback), false);
}

std::shared_ptr<Thread> ThreadUtility::RunMethodInThreadAsync(
    std::string methodName, std::function<System::Threading::Tasks::Task<void>()> targetMethod, Callback callback) {
  // Stays empty when no target is given, so StartWorker reports the absence instead of the wrapper
  // calling an empty function.
  std::function<void()> run;
  if (targetMethod) {
    // The closure holds the target until the wait is over, which a coroutine lambda needs because
    // its captures live in the function object.
    run = [target = std::move(targetMethod)] {
      auto task = target();
      // Blocks the worker until the task has ended, so the result line and the callback come after
      // the asynchronous work.
      task.Wait();
      task.GetResult();
    };
  }
  return StartWorker(std::move(methodName), std::move(run), std::move(callback), true);
}

void ThreadUtility::ResetForTests() {
  mainThreadId.store(0, std::memory_order_release);
  wasDispatched.store(false, std::memory_order_relaxed);
  // Queued callbacks are deleted without being run.
  QueuedCallback* taken = awaitingCallbacks.exchange(nullptr, std::memory_order_acquire);
  while (taken) {
    std::unique_ptr<QueuedCallback> node(taken);
    taken = node->next;
  }
  // Leaves a context that someone else has installed in place.
  if (SynchronizationContext::Main() == &mainThreadContext) SynchronizationContext::SetMain(nullptr);
  // Swapping in 0 lets a later SetMainThreadId register the logger again.
  if (const auto token = detachedTaskLogger.exchange(0)) DetachedTask::UnhandledException().Remove(token);
}

}  // namespace Velmarin::Utility
