/*
 * Checks the task type as a coroutine's return value: when its body runs, how its outcome reaches
 * those who await it, and how long its frame lives. A body starts inside the call and runs to its
 * first unfinished wait, then continues inside the call that completes what it waits for. The
 * small coroutines at the top serve as building blocks for the tests. Later tests stress long
 * chains, deep recursion and dropped handles, where stack use and frame lifetime matter, and the
 * last one follows failures of detached tasks to their hook.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "tests/Tasks/TaskTestSupport.h"

namespace {

using System::InvalidOperationException;
using System::NullReferenceException;
using System::OperationCanceledException;
using System::TaskCanceledException;
using namespace System::Threading::Tasks;

Task<int> Twice(Task<int> source) { co_return 2 * co_await source; }
Task<int> AddOne(Task<int> previous) { co_return co_await previous + 1; }
// Each level starts the one below it and adds 1 to its result: Count(2) gets 1 from Count(1),
// which got 0 from Count(0).
Task<int> Count(int depth) {
  if (depth == 0) co_return 0;
  co_return co_await Count(depth - 1) + 1;
}
Task<void> Throw(std::exception_ptr failure) {
  std::rethrow_exception(failure);
  // Never reached, but its presence makes this function a coroutine. Without it the exception
  // would leave the call itself instead of being stored in the returned task.
  co_return;
}
// Turns the outcome of a task into text, so that the type a waiter catches can be compared. The
// first matching handler wins, so the narrower cancellation type is tried before the wider one,
// and std::exception comes last to take whatever is left.
Task<std::string> Describe(Task<void> task) {
  try {
    co_await task;
    co_return "completed";
  } catch (const TaskCanceledException& e) {
    co_return std::string("TaskCanceledException: ") + e.what();
  } catch (const OperationCanceledException& e) {
    co_return std::string("OperationCanceledException: ") + e.what();
  } catch (const InvalidOperationException& e) {
    co_return std::string("InvalidOperationException: ") + e.what();
  } catch (const std::exception& e) {
    co_return std::string("std::exception: ") + e.what();
  }
}

TEST(Task, BodyRunsInsideTheCallUntilItsFirstWait) {
  std::vector<std::string> steps;
  TaskCompletionSource<int> source;
  auto body = [&]() -> Task<int> {
    steps.push_back("started");
    const int value = co_await source.GetTask();
    steps.push_back("resumed");
    co_return value + 1;
  };
  Task<int> task = body();
  steps.push_back("returned");
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(task.Status(), TaskStatus::WaitingForActivation);
  // "resumed" is recorded before "set", because the rest of the body runs inside this call.
  source.SetResult(41);
  steps.push_back("set");
  EXPECT_EQ(steps, (std::vector<std::string>{"started", "returned", "resumed", "set"}));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.GetResult(), 42);
}

TEST(Task, BodyThatNeverWaitsHasCompletedWhenTheCallReturns) {
  // FromResult hands over a finished task, so the co_await in Twice has nothing to wait for and 2
  // * 21 is ready at once.
  Task<int> task = Twice(FromResult(21));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), 42);
}

// What the awaiter sees for each way a task ends.
TEST(Task, OutcomesReachTheAwaiter) {
  struct Case {
    const char* name;
    Task<void> task;
    TaskStatus status;
    const char* seen;
  };
  // The tasks have all ended by the time the table is built. The throwing rows do not disturb the
  // construction, because each exception is held in its task until someone awaits it.
  const Case cases[] = {
      {"success", CompletedTask(), TaskStatus::RanToCompletion, "completed"},
      {"runtime exception keeps its type",
       Throw(std::make_exception_ptr(InvalidOperationException("no provider"))), TaskStatus::Faulted,
       "InvalidOperationException: no provider"},
      {"foreign exception", Throw(std::make_exception_ptr(std::runtime_error("disk"))), TaskStatus::Faulted,
       "std::exception: disk"},
      {"operation cancelled inside the body cancels the task",
       Throw(std::make_exception_ptr(OperationCanceledException("stopped"))), TaskStatus::Canceled,
       "OperationCanceledException: stopped"},
      {"cancelled task", FromCanceled(), TaskStatus::Canceled, "TaskCanceledException: A task was canceled."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.task.Status(), c.status);
    Task<std::string> seen = Describe(c.task);
    ASSERT_TRUE(seen.IsCompleted());
    EXPECT_EQ(seen.GetResult(), c.seen);
    // Cancelled tasks carry an exception too; only success leaves it null.
    EXPECT_EQ(c.task.Exception() != nullptr, c.status != TaskStatus::RanToCompletion);
  }
}

TEST(Task, GetResultNeedsACompletedTask) {
  TaskCompletionSource<int> source;
  // Reading a pending task throws instead of blocking. The null handle below gives a different
  // exception, so the two mistakes can be told apart.
  EXPECT_THROW((void)source.GetTask().GetResult(), InvalidOperationException);
  EXPECT_THROW((void)Task<int>().GetResult(), NullReferenceException);
  source.SetException(InvalidOperationException("bad"));
  EXPECT_THROW((void)source.GetTask().GetResult(), InvalidOperationException);
}

TEST(Task, AwaitingTheNullTaskThrows) {
  auto body = []() -> Task<std::string> {
    try {
      // The throw comes out of the co_await expression inside the body, so the coroutine's own try
      // block can catch it.
      co_await Task<int>();
    } catch (const NullReferenceException&) {
      co_return "null";
    }
    co_return "awaited";
  };
  EXPECT_EQ(body().GetResult(), "null");
}

// A shared task is awaited by several coroutines; each gets the whole result, in the order
// they started waiting, and the task keeps it.
TEST(Task, SeveralAwaitersEachGetTheResult) {
  TaskCompletionSource<std::string> source;
  Task<std::string> shared = source.GetTask();
  std::vector<std::string> seen;
  // `name` is a by-value parameter and so lives in each coroutine's frame. The closure is shared
  // by all three waiters and outlives them.
  auto waiter = [&](std::string name) -> Task<void> { seen.push_back(name + ":" + co_await shared); };
  Task<void> first = waiter("first");
  Task<void> second = waiter("second");
  // The text is long so that moving it out for the first waiter would show: the second waiter, or
  // the read of `shared` afterwards, would find it changed.
  source.SetResult(std::string("a long enough text to live on the heap"));
  EXPECT_EQ(seen, (std::vector<std::string>{"first:a long enough text to live on the heap",
                                            "second:a long enough text to live on the heap"}));
  EXPECT_EQ(shared.GetResult(), "a long enough text to live on the heap");
  // Awaiting a completed task again gives the same result.
  Task<void> third = waiter("third");
  EXPECT_EQ(seen.back(), "third:a long enough text to live on the heap");
}

TEST(Task, MoveOnlyResultsComeOutOfTheirLastHandle) {
  auto make = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(7); };
  auto take = [&]() -> Task<int> {
    // A unique_ptr cannot be copied, so the await has to move it out of the task. That is possible
    // here because the temporary returned by `make` is the only handle.
    std::unique_ptr<int> value = co_await make();
    co_return *value;
  };
  EXPECT_EQ(take().GetResult(), 7);
}

TEST(Task, CopiesNameTheSameOperation) {
  TaskCompletionSource<int> source;
  Task<int> a = source.GetTask();
  Task<int> b = a;
  // Equality means the same operation, not the same result. A separate task is unequal even if it
  // ends with the same value, and a null handle tests false.
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == source.GetTask());
  EXPECT_FALSE(a == FromResult(1));
  EXPECT_FALSE(static_cast<bool>(Task<int>()));
}

// Dropping every handle does not stop a running body; its frame is freed when it ends
// (AddressSanitizer reports a leak otherwise).
TEST(Task, DroppedTaskRunsToItsEndAndIsFreed) {
  TaskCompletionSource<int> source;
  bool finished = false;
  auto body = [&]() -> Task<void> {
    // A heap object owned by the frame, so a frame that is never destroyed shows up as a leak.
    auto text = std::make_shared<std::string>("held by the frame");
    co_await source.GetTask();
    finished = true;
  };
  // Two ways of letting go: Forget detaches the task explicitly, while the block below simply ends
  // the handle's life. Both bodies are suspended at this point and resume when the source
  // completes.
  body().Forget();
  { Task<void> dropped = body(); }
  source.SetResult(1);
  EXPECT_TRUE(finished);
  // A completed task dropped without being awaited.
  { Task<int> unawaited = Twice(FromResult(1)); }
}

// A coroutine whose source is dropped without completing ends (cancelled) instead of
// waiting forever with its frame.
TEST(Task, AbandonedWaitEndsCancelled) {
  std::string seen;
  {
    TaskCompletionSource<void> source;
    Describe(source.GetTask()).Forget();
    auto observe = [&](Task<void> task) -> Task<void> { seen = co_await Describe(task); };
    observe(source.GetTask()).Forget();
  }
  EXPECT_EQ(seen, "TaskCanceledException: A task was canceled.");
}

// 100000 coroutines, each waiting for the one before: completing the first resumes them all,
// each completing the next at once, without nesting on the stack; freeing them does not
// nest either.
TEST(Task, LongChainOfImmediateCompletionsUsesConstantStack) {
  constexpr int length = 100000;
  TaskCompletionSource<int> source;
  Task<int> chain = source.GetTask();
  // Each new coroutine takes the previous task by value, so overwriting `chain` does not lose the
  // earlier ones. With a length of 3 the results would be 0, 1, 2 and 3, which is why the final
  // value equals the length.
  for (int i = 0; i < length; ++i) chain = AddOne(chain);
  EXPECT_FALSE(chain.IsCompleted());
  source.SetResult(0);
  ASSERT_TRUE(chain.IsCompleted());
  EXPECT_EQ(chain.GetResult(), length);
}

// Recursion of tasks that complete at once: each call awaits a task that completed inside it.
TEST(Task, DeepRecursionOfCompletedTasksUsesBoundedStack) {
  constexpr int depth = 100000;
  Task<int> task = Count(depth);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), depth);
}

TEST(Task, AwaitedInALoopOfCompletedTasks) {
  auto sum = []() -> Task<long> {
    long total = 0;
    // Every awaited task has already completed, so the loop should go straight on. If each round
    // resumed the body through a nested call, 100000 rounds could exhaust the stack.
    for (int i = 0; i < 100000; ++i) total += co_await FromResult(i);
    co_return total;
  };
  EXPECT_EQ(sum().GetResult(), 100000L * 99999 / 2);
}

TEST(Task, DetachedFailureReachesTheHook) {
  // Has to exist before anything fails, since it records only while it lives. Its destructor takes
  // the handler off the hook again, so later tests are not affected.
  Velmarin::Testing::DetachedFailures failures;
  TaskCompletionSource<void> source;
  auto body = [&]() -> Task<void> {
    co_await source.GetTask();
    throw InvalidOperationException("provider vanished");
  };
  // Detached while still waiting, so there is nothing to report yet. The throw comes during
  // SetResult, and the hook has been called by the time that returns.
  body().Forget();
  EXPECT_TRUE(failures.Texts().empty());
  source.SetResult();
  EXPECT_EQ(failures.Texts(), std::vector<std::string>{"System.InvalidOperationException: provider vanished"});
  // Already faulted when detached: reported at once. Cancelled and successful: not at all.
  Throw(std::make_exception_ptr(std::runtime_error("early"))).Forget();
  // This exception makes the task cancelled rather than faulted, so it adds no text. The
  // std::runtime_error before it does, appearing as a System.Exception with the message "early".
  Throw(std::make_exception_ptr(OperationCanceledException("owner stopped"))).Forget();
  CompletedTask().Forget();
  EXPECT_EQ(failures.Texts(), (std::vector<std::string>{"System.InvalidOperationException: provider vanished",
                                                        "System.Exception: early"}));
}

}  // namespace
