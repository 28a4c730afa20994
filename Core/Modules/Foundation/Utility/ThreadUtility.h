#pragma once
// The main-thread dispatcher: records which thread is the main thread, runs actions at once
// when called there, and otherwise queues them for the next pump.
//
//   ThreadUtility::SetMainThreadId();                       // the engine's load-time hook
//   ThreadUtility::ExecuteOnMainThread([=] { Apply(reply); });  // from any thread
//   ThreadUtility::InvokeAwaitingCallbacks();               // once per frame, main thread
//
// - Thread ids are the runtime's managed ids, which start at 1; before `SetMainThreadId` the
//   recorded id is 0, so no thread is the main thread and every call is queued.
// - The queue is lock-free: adding is a compare-and-exchange, the pump takes everything with
//   one atomic exchange (and costs a single atomic load when nothing is queued). Callbacks
//   queued while a pump runs go to the next pump; nothing runs twice and nothing is lost.
// - The pump runs every callback it took, in the order they were queued. A callback that
//   throws does not stop the others: its exception is logged as an error ("Exception while
//   invoking an awaiting callback:" and the exception's text) and the pump goes on.
// - Recording the main thread also joins the task machinery to it: the dispatcher becomes the
//   main synchronization context (tasks completed on other threads resume their waiters in
//   the pump, `Yield()` continues in the next pump) and exceptions of detached tasks are
//   logged as errors ("Exception in a detached task:" and the exception's text).
// - Nothing here depends on the engine: whatever calls `InvokeAwaitingCallbacks` once per
//   frame on the main thread pumps it (the frame host does).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/Thread.h"

namespace Velmarin::Utility {

class ThreadUtility {
 public:
  using Callback = std::function<void()>;

  ThreadUtility() = delete;

  // Logged (warning) by every `ExecuteOnMainThread` on the main thread until the first pump.
  static constexpr std::string_view NeverPumpedWarning =
      "ThreadUtility: the main-thread dispatcher method was never called. Invoke "
      "ThreadUtility.InvokeAwaitingCallbacks once per frame or install the BehaviourHostService.";

  // Records the calling thread as the main thread.
  static void SetMainThreadId();
  // Whether the calling thread is the recorded main thread.
  static bool IsMainThread();
  // The recorded main thread's managed id; 0 before it is recorded.
  static std::int32_t MainThreadId();

  // On the main thread, runs `callback` at once (its exceptions reach the caller); on any
  // other thread, and on every thread while no main thread is recorded, queues it. An empty
  // callback does nothing.
  static void ExecuteOnMainThread(Callback callback);
  // Queues `callback` for the next pump from any thread, also from the main thread.
  static void AddAwaitingCallback(Callback callback);
  // The pump (main thread): runs every callback queued so far.
  static void InvokeAwaitingCallbacks();

  // Runs `targetMethod` on a new thread named `methodName`, logging its start and its result
  // ("[Thread / name] Started", "[Thread / name] Result: ..."), then runs `callback` on that
  // thread. Returns the started thread.
  static std::shared_ptr<System::Threading::Thread> RunMethodInThread(std::string methodName,
                                                                      std::function<void()> targetMethod,
                                                                      Callback callback = {});
  // The same with a target that returns a task; the thread waits for the task (whose
  // continuations run where tasks resume: on the main thread once it is recorded). A
  // cancelled task gives the result "Async task cancelled.".
  static std::shared_ptr<System::Threading::Thread> RunMethodInThreadAsync(
      std::string methodName, std::function<System::Threading::Tasks::Task<void>()> targetMethod,
      Callback callback = {});

  // Back to the state before any use (tests): no main thread, never pumped, an empty queue
  // (queued callbacks are dropped unrun), and the task machinery no longer joined to it.
  static void ResetForTests();
};

}  // namespace Velmarin::Utility
