/*
 * Checks how work reaches the main thread and how named worker threads report their end. Callbacks
 * from other threads wait in a queue until InvokeAwaitingCallbacks, the pump, runs them; calls
 * made on the recorded main thread run at once. Task continuations use the same pump. The recorded
 * thread, the queue and the pumped state are shared by the whole process, so the fixture resets
 * them around each test, and a test that needs a main thread must record it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/Yield.h"
#include "Platform/Runtime/Threading/Thread.h"
#include "Platform/Runtime/Threading/ThreadAbortException.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using System::InvalidOperationException;
using System::Threading::Thread;
using System::Threading::ThreadAbortException;
using System::Threading::Tasks::Task;
using System::Threading::Tasks::TaskCompletionSource;
using Velmarin::Utility::ThreadUtility;

// Held as a string so that it can be compared with captured messages.
const std::string NeverPumped(ThreadUtility::NeverPumpedWarning);

class ThreadUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { ThreadUtility::ResetForTests(); }
  void TearDown() override {
    // Runs what is still queued before the reset, which would drop it. The order matters: after
    // the reset there would be nothing left to run.
    ThreadUtility::InvokeAwaitingCallbacks();
    ThreadUtility::ResetForTests();
  }

  // Queues the callbacks from a worker thread, in order, and waits for it.
  static void QueueFromWorker(std::vector<ThreadUtility::Callback> callbacks) {
    // A single worker adds all callbacks, so their order is fixed. Joining it means the queue is
    // complete when the test goes on, and the references it captured stay valid.
    std::thread worker([&] {
      for (auto& callback : callbacks) ThreadUtility::ExecuteOnMainThread(std::move(callback));
    });
    worker.join();
  }

  Velmarin::Testing::LogCapture log;
};

TEST_F(ThreadUtilityTest, ThreadIdsStartAtOneAndNoThreadIsMainBeforeItIsRecorded) {
  // 0 stands for no recorded thread. Managed ids start at 1, so no thread can match it by
  // accident.
  EXPECT_EQ(ThreadUtility::MainThreadId(), 0);
  EXPECT_FALSE(ThreadUtility::IsMainThread());
  EXPECT_GE(Thread::CurrentManagedThreadId(), 1);
  ThreadUtility::SetMainThreadId();
  EXPECT_EQ(ThreadUtility::MainThreadId(), Thread::CurrentManagedThreadId());
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  // Starts as true so that the final false must have been written by the worker.
  bool workerIsMain = true;
  std::thread worker([&] { workerIsMain = ThreadUtility::IsMainThread(); });
  worker.join();
  EXPECT_FALSE(workerIsMain);
}

TEST_F(ThreadUtilityTest, CallbacksFromAWorkerRunAtTheNextPumpInOrder) {
  ThreadUtility::SetMainThreadId();
  std::vector<std::string> ran;
  QueueFromWorker({[&] { ran.push_back("A"); }, [&] { ran.push_back("B"); }, [&] { ran.push_back("C"); }});
  // Nothing runs on the worker itself or at the time of queuing.
  EXPECT_TRUE(ran.empty());
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
  // A second pump finds an empty queue, so no callback runs twice.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran.size(), 3u);
}

// A callback that throws is logged and the rest of its batch still runs, once.
TEST_F(ThreadUtilityTest, ThrowingCallbackDoesNotDropTheRestOfItsBatch) {
  ThreadUtility::SetMainThreadId();
  std::vector<std::string> ran;
  QueueFromWorker({[&] { ran.push_back("A"); },
                   [&] {
                     ran.push_back("B");
                     throw InvalidOperationException("B failed");
                   },
                   [&] { ran.push_back("C"); }});
  // The exception of B must not leave the pump, as that would also skip C. It is logged with its
  // type and message.
  EXPECT_NO_THROW(ThreadUtility::InvokeAwaitingCallbacks());
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(log.Messages(LogType::Error),
            std::vector<std::string>{
                "Exception while invoking an awaiting callback:\nSystem.InvalidOperationException: B failed"});
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran.size(), 3u);
}

// Callbacks queued by a callback run at the following pump, not the current one.
TEST_F(ThreadUtilityTest, CallbacksQueuedDuringAPumpWaitForTheNext) {
  ThreadUtility::SetMainThreadId();
  // Pumping once beforehand means that the pump under test is not the first one, which has a
  // special role for the warnings.
  ThreadUtility::InvokeAwaitingCallbacks();
  std::vector<std::string> ran;
  QueueFromWorker({[&] {
    ran.push_back("first");
    // AddAwaitingCallback queues even when called on the main thread, where ExecuteOnMainThread
    // would run the callback at once.
    ThreadUtility::AddAwaitingCallback([&] { ran.push_back("second"); });
  }});
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ThreadUtilityTest, OnTheMainThreadRunsBeforeReturning) {
  ThreadUtility::SetMainThreadId();
  // Without this first pump the inline runs below would log the never-pumped warning and fail the
  // last check.
  ThreadUtility::InvokeAwaitingCallbacks();
  bool ran = false;
  ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  // An inline run passes its exception on to the caller, unlike a queued callback, whose exception
  // the pump logs.
  EXPECT_THROW(ThreadUtility::ExecuteOnMainThread([] { throw InvalidOperationException("caller sees it"); }),
               InvalidOperationException);
  // An empty callback is ignored: no exception and no warning.
  ThreadUtility::ExecuteOnMainThread({});
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

// Before the first pump every inline run on the main thread warns; after it, none does.
TEST_F(ThreadUtilityTest, WarnsOnEveryInlineRunUntilTheFirstPump) {
  ThreadUtility::SetMainThreadId();
  int runs = 0;
  ThreadUtility::ExecuteOnMainThread([&] { ++runs; });
  ThreadUtility::ExecuteOnMainThread([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  // The warning is given for each run and not just once, so two runs give two entries.
  EXPECT_EQ(log.Messages(LogType::Warning), (std::vector<std::string>{NeverPumped, NeverPumped}));
  ThreadUtility::InvokeAwaitingCallbacks();
  ThreadUtility::ExecuteOnMainThread([&] { ++runs; });
  EXPECT_EQ(runs, 3);
  // Still two entries: the third run came after a pump and added none.
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 2u);
}

// Before the main thread is recorded, even the future main thread queues (without warning).
TEST_F(ThreadUtilityTest, QueuedBeforeTheMainThreadIsRecordedRunsAtTheFirstPump) {
  bool ran = false;
  ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
  EXPECT_FALSE(ran);
  ThreadUtility::SetMainThreadId();
  // Recording the main thread does not run the queue; only the pump does.
  EXPECT_FALSE(ran);
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST_F(ThreadUtilityTest, ResetDropsQueuedCallbacks) {
  bool ran = false;
  ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
  // No main thread is recorded at this point, so the callback was queued. The reset removes it,
  // and the later pump has nothing to run.
  ThreadUtility::ResetForTests();
  ThreadUtility::SetMainThreadId();
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_FALSE(ran);
}

// Once the main thread is recorded, a task completed on a worker resumes its waiter in the
// next pump, on the main thread.
TEST_F(ThreadUtilityTest, TaskCompletedOnAWorkerResumesItsWaiterInThePump) {
  ThreadUtility::SetMainThreadId();
  TaskCompletionSource<int> reply;
  bool resumedOnMain = false;
  int value = 0;
  // The captures live in the lambda object and not in the coroutine, so waiter has to exist until
  // the task has finished.
  auto waiter = [&]() -> Task<void> {
    value = co_await reply.GetTask();
    resumedOnMain = ThreadUtility::IsMainThread();
  };
  Task<void> task = waiter();
  // The copy of reply still completes the task that the waiter holds, as copies share one state.
  std::thread worker([reply] { reply.SetResult(8); });
  worker.join();
  // The result is already set, but the waiter is not resumed on the worker; it stays suspended
  // until the pump.
  EXPECT_FALSE(task.IsCompleted());
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(value, 8);
  EXPECT_TRUE(resumedOnMain);
}

TEST_F(ThreadUtilityTest, YieldOnTheMainThreadContinuesInTheNextPump) {
  ThreadUtility::SetMainThreadId();
  int step = 0;
  auto body = [&]() -> Task<void> {
    step = 1;
    co_await System::Threading::Tasks::Yield();
    step = 2;
  };
  Task<void> task = body();
  // The body starts at the call and runs on the caller up to the first suspension, so step is 1
  // before any pump.
  EXPECT_EQ(step, 1);
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(step, 2);
}

TEST_F(ThreadUtilityTest, DetachedTaskFailureIsLogged) {
  ThreadUtility::SetMainThreadId();
  auto failing = []() -> Task<void> {
    // The co_return below is never reached, but it makes the lambda a coroutine. The exception is
    // therefore stored in the task and not thrown at the call.
    throw InvalidOperationException("selector threw");
    co_return;
  };
  // Nobody awaits the task after this, so the log is the only place where its failure can show up.
  failing().Forget();
  EXPECT_EQ(log.Messages(LogType::Error),
            std::vector<std::string>{"Exception in a detached task:\nSystem.InvalidOperationException: selector threw"});
}

// RunMethodInThread: the log lines and the result text for each way the target ends; the
// callback runs on the worker after the result line.
TEST_F(ThreadUtilityTest, RunMethodInThreadReportsHowTheTargetEnded) {
  struct Case {
    const char* name;
    std::function<void()> target;
    // Error messages in order; an empty list means that the target must end without any error
    // line.
    std::vector<std::string> errors;
    std::string result;
  };
  const Case cases[] = {
      {"success", [] {}, {}, "Success"},
      {"failure", [] { throw InvalidOperationException("parse"); },
       {"Exception while executing thread:\nSystem.InvalidOperationException: parse"}, "Unexpected error"},
      {"abort", [] { throw ThreadAbortException(); }, {"Thread aborted while executing Crunch"}, "Aborted"},
      {"nested abort",
       [] { throw System::Exception("outer", std::make_shared<ThreadAbortException>()); },
       {"Thread aborted with nested exception while executing Crunch"}, "Aborted with nested exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's log is shared by all rows, so lines from the row before have to go first.
    log.Clear();
    // A default id belongs to no thread, which lets the check below tell whether the callback ran
    // at all.
    std::thread::id callbackThread;
    auto thread = ThreadUtility::RunMethodInThread("Crunch", c.target,
                                                   [&] { callbackThread = std::this_thread::get_id(); });
    EXPECT_EQ(thread->Name(), "Crunch");
    // The log and callbackThread are written by the worker and may only be read once it has ended.
    thread->Join();
    EXPECT_EQ(log.Messages(LogType::Log),
              (std::vector<std::string>{"[Thread / Crunch] Started", "[Thread / Crunch] Result: " + c.result}));
    EXPECT_EQ(log.Messages(LogType::Error), c.errors);
    // Holds for all four rows: the callback runs after failures and aborts as well as after
    // success.
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, std::this_thread::get_id());
  }
}

TEST_F(ThreadUtilityTest, RunMethodInThreadWithoutTargetOnlyLogs) {
  bool called = false;
  // A thread is returned even without a target, so callers can join it in either case. It writes
  // no start or result line and skips the callback.
  ThreadUtility::RunMethodInThread("Nothing", {}, [&] { called = true; })->Join();
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"Target method passed to the thread is null"});
  EXPECT_TRUE(log.Messages(LogType::Log).empty());
  EXPECT_FALSE(called);
}

TEST_F(ThreadUtilityTest, RunMethodInThreadAsyncWaitsForTheTask) {
  struct Case {
    const char* name;
    std::function<Task<void>()> target;
    std::string result;
    std::size_t errors;
  };
  // Cancellation is a result of its own and logs no error, while an exception from the task adds
  // one error line.
  const Case cases[] = {
      {"success", [] { return System::Threading::Tasks::CompletedTask(); }, "Success", 0},
      {"cancelled", [] { return System::Threading::Tasks::FromCanceled(); }, "Async task cancelled.", 0},
      {"failure",
       []() -> Task<void> {
         throw InvalidOperationException("async parse");
         co_return;
       },
       "Unexpected error", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The join returns only after the task has ended, so the result line is already in the log.
    ThreadUtility::RunMethodInThreadAsync("Fetch", c.target)->Join();
    EXPECT_EQ(log.Messages(LogType::Log),
              (std::vector<std::string>{"[Thread / Fetch] Started", "[Thread / Fetch] Result: " + c.result}));
    EXPECT_EQ(log.Messages(LogType::Error).size(), c.errors);
  }
}

// The worker waits for a task that the main thread completes.
TEST_F(ThreadUtilityTest, RunMethodInThreadAsyncTaskMayFinishOnTheMainThread) {
  ThreadUtility::SetMainThreadId();
  TaskCompletionSource<void> release;
  auto thread = ThreadUtility::RunMethodInThreadAsync("Await", [release]() -> Task<void> {
    co_await release.GetTask();
  });
  // This may come before or after the worker starts to wait; both orders must end in success.
  release.SetResult();
  // No pump runs between completion and join, so the waiting task must be able to finish without
  // one. Otherwise this call would block for good.
  thread->Join();
  EXPECT_EQ(log.Messages(LogType::Log).back(), "[Thread / Await] Result: Success");
}

}  // namespace
