/*
 * Checks how tasks are combined into one wait: which task wins WhenAny, how WhenAll merges
 * results, failures and cancellations, and how WaitAsync gives up a wait without ending the
 * operation. The tests keep the sources of the input tasks, complete them by hand in a chosen
 * order and read the combined task's state between steps. Nothing sleeps, because delays end when
 * the fixture's clock is advanced. Waiting coroutines resume inside the call that completes their
 * task, so each outcome can be checked on the following line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/WhenAll.h"
#include "Platform/Runtime/Tasks/WhenAny.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Threading/ManualClock.h"

namespace {

using namespace std::chrono_literals;
using System::ArgumentException;
using System::InvalidOperationException;
using System::TaskCanceledException;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;
using System::Threading::ManualClock;
using namespace System::Threading::Tasks;

// The shape of preparing an ad with a time-out: whichever comes first wins.
Task<std::string> PrepareWithTimeout(Task<std::string> prepared, CancellationToken token) {
  Task<void> timeout = Delay(10s, token);
  const std::size_t winner = co_await WhenAny(prepared, timeout);
  // WhenAny gives only the position of the winner, 0 for `prepared`, so the value has to be
  // fetched by awaiting that task again. If it had failed, its exception would come out here.
  if (winner == 0) co_return co_await prepared;
  co_return "timeout";
}

class WhenAnyTest : public ::testing::Test {
 protected:
  // Delay is not handed a clock, yet its timers run on this one, so it has to live for the whole
  // test body.
  ManualClock clock;
};

TEST_F(WhenAnyTest, OperationBeforeTheTimeoutWins) {
  TaskCompletionSource<std::string> provider;
  Task<std::string> result = PrepareWithTimeout(provider.GetTask(), {});
  // 9 of the 10 seconds have passed, so the delay is still pending when the provider completes.
  clock.Advance(9.0);
  provider.SetResult(std::string("rewarded ready"));
  ASSERT_TRUE(result.IsCompleted());
  EXPECT_EQ(result.GetResult(), "rewarded ready");
  // The losing delay still ends on its own; nothing waits for it any more.
  clock.Advance(1.0);
}

TEST_F(WhenAnyTest, TimeoutBeforeTheOperationWins) {
  TaskCompletionSource<std::string> provider;
  Task<std::string> result = PrepareWithTimeout(provider.GetTask(), {});
  clock.Advance(10.0);
  ASSERT_TRUE(result.IsCompleted());
  EXPECT_EQ(result.GetResult(), "timeout");
  // The coroutine has already returned, so this completes only the provider's own task.
  provider.SetResult(std::string("too late"));
  EXPECT_EQ(result.GetResult(), "timeout");
}

TEST_F(WhenAnyTest, FailedWinnerStillWinsAndCompletedTasksWinAtOnce) {
  TaskCompletionSource<int> failing;
  TaskCompletionSource<int> slow;
  // `slow` has index 0 and `failing` index 1. The failure ends first, so the answer is 1, and the
  // combined task itself succeeds because it reports a position, not the winner's outcome.
  Task<std::size_t> any = WhenAny(slow.GetTask(), failing.GetTask());
  failing.SetException(InvalidOperationException("no fill"));
  ASSERT_TRUE(any.IsCompletedSuccessfully());
  EXPECT_EQ(any.GetResult(), 1u);
  slow.SetResult(1);
  EXPECT_EQ(any.GetResult(), 1u);

  // Already completed: the first of them in argument order.
  EXPECT_EQ(WhenAny(std::vector<Task<int>>{TaskCompletionSource<int>().GetTask(), FromResult(2), FromResult(3)})
                .GetResult(),
            1u);
}

TEST(WhenAny, RejectsNoTasksAndNullTasks) {
  EXPECT_THROW((void)WhenAny(std::vector<Task<int>>{}), ArgumentException);
  // One null handle among valid tasks is enough for the throw, even though the first task has
  // already completed.
  EXPECT_THROW((void)WhenAny(FromResult(1), Task<void>()), ArgumentException);
}

// One failure: WhenAll still waits for every task, then throws the first failure.
TEST(WhenAll, WaitsForAllThenThrowsTheFirstFailure) {
  TaskCompletionSource<int> first;
  TaskCompletionSource<void> second;
  TaskCompletionSource<std::string> third;
  std::string seen;
  // The closure is a named local because the coroutine reads its captures through it after being
  // suspended; a temporary closure would be gone by then.
  auto waiter = [&]() -> Task<void> {
    try {
      co_await WhenAll(first.GetTask(), second.GetTask(), third.GetTask());
      seen = "all done";
    } catch (const InvalidOperationException& e) {
      seen = e.what();
    }
  };
  Task<void> task = waiter();
  // The failing task is neither the first nor the last argument and ends before both others.
  // `seen` stays empty until `third` completes, which shows that a failure does not cut the wait
  // short.
  second.SetException(InvalidOperationException("config download failed"));
  EXPECT_TRUE(seen.empty());
  first.SetResult(1);
  EXPECT_TRUE(seen.empty());
  third.SetResult(std::string("x"));
  EXPECT_EQ(seen, "config download failed");
}

TEST(WhenAll, OutcomeTable) {
  struct Case {
    const char* name;
    // A plain function pointer, to which lambdas without captures convert. Each row's tasks are
    // made only when the loop reaches it, under that row's trace name.
    Task<void> (*make)();
    TaskStatus status;
  };
  const Case cases[] = {
      {"all succeed", [] { return WhenAll(CompletedTask(), CompletedTask()); }, TaskStatus::RanToCompletion},
      {"cancelled", [] { return WhenAll(CompletedTask(), FromCanceled()); }, TaskStatus::Canceled},
      {"fault wins over cancellation",
       [] {
         return WhenAll(FromCanceled(), FromException(std::make_exception_ptr(std::runtime_error("x"))));
       },
       TaskStatus::Faulted},
      {"none", [] { return WhenAll(std::vector<Task<void>>{}); }, TaskStatus::RanToCompletion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make().Status(), c.status);
  }
  // The status alone does not show what a caller meets: reading the result of a cancelled
  // combination throws.
  EXPECT_THROW(WhenAll(FromCanceled()).GetResult(), TaskCanceledException);
}

TEST(WhenAll, ListOfTasksGivesTheResultsInOrder) {
  TaskCompletionSource<int> a;
  TaskCompletionSource<int> b;
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), FromResult(3)});
  // `b` completes before `a`, so a list filled in completion order would not start with 1. The
  // expected {1, 2, 3} follows the argument positions.
  b.SetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult(1);
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).GetResult().empty());
  EXPECT_THROW((void)WhenAll(std::vector<Task<int>>{Task<int>()}), ArgumentException);
}

// WaitAsync: the owner's token ends the wait; the operation itself goes on.
TEST(WaitAsync, TokenEndsTheWaitNotTheOperation) {
  TaskCompletionSource<int> operation;
  CancellationTokenSource lifetime;
  Task<int> wait = operation.GetTask().WaitAsync(lifetime.Token());
  lifetime.Cancel();
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_FALSE(operation.GetTask().IsCompleted());
  operation.SetResult(5);
  EXPECT_TRUE(wait.IsCanceled());

  // The opposite order: the operation completes first, so the wait takes its result 6 and a later
  // cancellation finds nothing left to end.
  TaskCompletionSource<int> second;
  CancellationTokenSource unused;
  Task<int> passes = second.GetTask().WaitAsync(unused.Token());
  second.SetResult(6);
  EXPECT_EQ(passes.GetResult(), 6);
  unused.Cancel();
  EXPECT_EQ(passes.GetResult(), 6);
  // A token that was cancelled before.
  EXPECT_TRUE(TaskCompletionSource<int>().GetTask().WaitAsync(lifetime.Token()).IsCanceled());
}

}  // namespace
