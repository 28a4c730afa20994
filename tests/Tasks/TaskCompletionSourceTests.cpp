/*
 * Checks the producer side of tasks: how a source completes its task, who may complete it, and on
 * which thread the waiter then continues. The first completion settles the outcome, and copies of
 * a source share one task that is cancelled when the last copy goes uncompleted. With a main
 * context installed, completion on the main thread resumes the waiter inside the call, while
 * completion on a worker queues the resumption for the next Pump. The tests therefore look at the
 * queue and the task both before and after pumping.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/Yield.h"
#include "tests/Tasks/TaskTestSupport.h"

namespace {

using System::ArgumentException;
using System::InvalidOperationException;
using System::TaskCanceledException;
using namespace System::Threading::Tasks;

TEST(TaskCompletionSource, FirstCompletionWins) {
  struct Case {
    const char* name;
    // How this row completes the source the first time; the loop then tries every other way to
    // complete it again.
    void (*complete)(TaskCompletionSource<int>&);
    TaskStatus status;
  };
  const Case cases[] = {
      {"result", [](TaskCompletionSource<int>& s) { s.SetResult(5); }, TaskStatus::RanToCompletion},
      {"exception", [](TaskCompletionSource<int>& s) { s.SetException(ArgumentException("bad")); },
       TaskStatus::Faulted},
      {"cancel", [](TaskCompletionSource<int>& s) { s.SetCanceled(); }, TaskStatus::Canceled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskCompletionSource<int> source;
    c.complete(source);
    EXPECT_EQ(source.GetTask().Status(), c.status);
    // Once the outcome is settled, the Try forms report the refusal by returning false and the Set
    // forms by throwing. Neither may alter the status or, in the result row, the stored 5.
    EXPECT_FALSE(source.TrySetResult(6));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(ArgumentException("later"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(6), InvalidOperationException);
    EXPECT_THROW(source.SetCanceled(), InvalidOperationException);
    EXPECT_EQ(source.GetTask().Status(), c.status);
    if (c.status == TaskStatus::RanToCompletion) {
      EXPECT_EQ(source.GetTask().GetResult(), 5);
    }
  }
}

TEST(TaskCompletionSource, ExceptionsKeepTheirDynamicType) {
  TaskCompletionSource<void> source;
  // The reference has the base type while the object is an ArgumentException. Storing a copy by
  // static type would slice it, and the check for ArgumentException would fail.
  const System::Exception& base = ArgumentException("which one", "name");
  source.SetException(base);
  EXPECT_THROW(source.GetTask().GetResult(), ArgumentException);
  EXPECT_THROW(TaskCompletionSource<void>().SetException(std::exception_ptr()), System::ArgumentNullException);
}

TEST(TaskCompletionSource, CancelledSourceThrowsTaskCanceled) {
  TaskCompletionSource<std::string> source;
  // The task is passed as a parameter, so the coroutine frame holds its own handle, and the lambda
  // has no captures that would have to outlive the wait.
  auto waiter = [](Task<std::string> task) -> Task<std::string> {
    try {
      co_return co_await task;
    } catch (const TaskCanceledException& e) {
      co_return std::string("cancelled: ") + e.what();
    }
  };
  Task<std::string> seen = waiter(source.GetTask());
  source.SetCanceled();
  ASSERT_TRUE(seen.IsCompleted());
  EXPECT_EQ(seen.GetResult(), "cancelled: A task was canceled.");
}

// Copies complete the same task; the task is cancelled only when the last copy goes.
TEST(TaskCompletionSource, AbandonedOnlyWhenTheLastCopyGoes) {
  Task<int> task;
  {
    TaskCompletionSource<int> source;
    task = source.GetTask();
    auto copy = std::make_unique<TaskCompletionSource<int>>(source);
    {
      // This copy goes while two others remain, so the task must stay pending.
      TaskCompletionSource<int> dropped = source;
    }
    EXPECT_FALSE(task.IsCompleted());
    copy->SetResult(3);
  }
  EXPECT_EQ(task.GetResult(), 3);

  {
    TaskCompletionSource<int> source;
    task = source.GetTask();
  }
  // The block ended without any completion, so `task`, the only handle left, sees a cancellation
  // instead of staying pending for good.
  EXPECT_TRUE(task.IsCanceled());
}

// The main context of a frame loop: a worker completes the source; the coroutine waiting on
// the main thread resumes in the next pump there, not on the worker.
TEST(TaskCompletionSource, CompletedOnAWorkerResumesTheAwaiterOnTheMainThreadAtTheNextPump) {
  Velmarin::Testing::ManualMainContext mainContext;
  TaskCompletionSource<std::string> reply;
  std::vector<std::thread::id> resumedOn;
  std::string received;
  auto waiter = [&]() -> Task<void> {
    received = co_await reply.GetTask();
    resumedOn.push_back(std::this_thread::get_id());
  };
  Task<void> task = waiter();

  // The lambda takes its own copy of the source, which completes the same task that the coroutine
  // awaits.
  std::thread worker([reply] { reply.SetResult(std::string("remote config")); });
  worker.join();
  EXPECT_TRUE(reply.GetTask().IsCompleted());
  EXPECT_TRUE(resumedOn.empty());
  EXPECT_FALSE(task.IsCompleted());
  // The task itself is complete, but exactly one callback, the waiter's resumption, sits in the
  // queue because CheckAccess is false on the worker.
  ASSERT_EQ(mainContext.PendingCount(), 1u);

  mainContext.Pump();
  EXPECT_EQ(received, "remote config");
  EXPECT_EQ(resumedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// Completed on the main thread itself: the waiter resumes at once, inside the call.
TEST(TaskCompletionSource, CompletedOnTheMainThreadResumesInline) {
  Velmarin::Testing::ManualMainContext mainContext;
  TaskCompletionSource<int> source;
  // The co_await binds tighter than the multiplication, so the awaited 4 is multiplied by 10 to
  // give 40.
  auto waiter = [&]() -> Task<int> { co_return co_await source.GetTask() * 10; };
  Task<int> task = waiter();
  source.SetResult(4);
  // Nothing was posted, so the waiter has finished without a Pump.
  EXPECT_EQ(mainContext.PendingCount(), 0u);
  EXPECT_EQ(task.GetResult(), 40);
}

TEST(Yield, ContinuesInTheNextPump) {
  Velmarin::Testing::ManualMainContext mainContext;
  std::vector<int> frames;
  int frame = 0;
  auto body = [&]() -> Task<void> {
    frames.push_back(frame);
    co_await Yield();
    frames.push_back(frame);
    co_await Yield();
    frames.push_back(frame);
  };
  Task<void> task = body();
  // The body records frame 0 inside the call, then 1 and 2. Pump runs only what was queued before
  // it started, so the second Yield has to wait for another round. The limit of 10 ends the loop
  // if the task never completes.
  while (!task.IsCompleted() && frame < 10) {
    ++frame;
    mainContext.Pump();
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

// A worker blocks until a task completes elsewhere.
TEST(TaskWait, BlocksAWorkerUntilTheTaskCompletes) {
  TaskCompletionSource<int> source;
  Task<int> task = source.GetTask();
  int seen = 0;
  std::thread worker([&] {
    task.Wait();
    seen = task.GetResult();
  });
  // This may run before or after the worker reaches Wait; both orders must give 9. The join makes
  // the worker's write to `seen` visible to the check.
  source.SetResult(9);
  worker.join();
  EXPECT_EQ(seen, 9);
}

}  // namespace
