/*
 * Checks delays and the manual timer scheduler under them, in both scaled and real time. Time
 * moves only when a test calls Advance, which ends the delays that are due and resumes their
 * waiters in the same step. Cancellation is tried before, during and after the wait, and from
 * another thread, where the resumption has to pass through the main context's queue. Several tests
 * also count pending timers, since a cancelled delay must not leave its timer behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Threading/ManualClock.h"
#include "Platform/Runtime/Threading/Timers.h"
#include "tests/Tasks/TaskTestSupport.h"

namespace {

using namespace std::chrono_literals;
using System::TaskCanceledException;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;
using System::Threading::ManualClock;
using System::Threading::ManualTimerScheduler;
using System::Threading::TimeBase;
using System::Threading::Timers;
using namespace System::Threading::Tasks;

// What a waiter of `task` saw: "done" or the exception it caught.
Task<std::string> Outcome(Task<void> task) {
  // Cancellation reaches a waiter as an exception, so it is turned into text here for the tests to
  // compare. C++ tries handlers in order, so the specific type stands before the general one.
  try {
    co_await task;
    co_return "done";
  } catch (const TaskCanceledException&) {
    co_return "TaskCanceledException";
  } catch (const System::Exception& e) {
    co_return e.ToString();
  }
}

class DelayTest : public ::testing::Test {
 protected:
  ManualClock clock;
};

// A delay of 1 s with the time scale at 0.5: game time needs two real seconds, real time one.
TEST_F(DelayTest, ScaledDelayFollowsTheTimeScaleRealDelayDoesNot) {
  clock.SetTimeScale(0.5);
  Task<void> scaled = Delay(1s, TimeBase::Scaled);
  Task<void> real = Delay(1s);
  clock.Advance(0.99);
  EXPECT_FALSE(real.IsCompleted());
  clock.Advance(0.01);
  EXPECT_TRUE(real.IsCompletedSuccessfully());
  EXPECT_FALSE(scaled.IsCompleted());
  // At scale 0.5 the first real second gave 0.5 s of game time. This one adds another 0.5 s, which
  // makes up the full second the scaled delay needs.
  clock.Advance(1.0);
  EXPECT_TRUE(scaled.IsCompletedSuccessfully());

  // Paused game time: scaled delays stand still.
  clock.SetTimeScale(0.0);
  Task<void> paused = Delay(0.1s, TimeBase::Scaled);
  clock.Advance(100.0);
  EXPECT_FALSE(paused.IsCompleted());
}

TEST_F(DelayTest, WaitersResumeInTheStepWhereTheirDelayEnds) {
  std::vector<std::string> steps;
  auto body = [&]() -> Task<void> {
    co_await Delay(0.5s);
    steps.push_back("half");
    co_await Delay(1s);  // measured from the step in which the first ended
    steps.push_back("one and a half");
  };
  Task<void> task = body();
  // The first delay ends at 0.5, so the second is due at 1.5. Advancing by 0.9 reaches 1.4, still
  // too early, and the last 0.1 reaches 1.5.
  clock.Advance(0.5);
  EXPECT_EQ(steps, std::vector<std::string>{"half"});
  clock.Advance(0.9);
  EXPECT_EQ(steps.size(), 1u);
  clock.Advance(0.1);
  EXPECT_EQ(steps, (std::vector<std::string>{"half", "one and a half"}));
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(DelayTest, CancelledBeforeTheWait) {
  CancellationTokenSource source;
  source.Cancel();
  Task<void> delay = Delay(1s, source.Token());
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_EQ(Outcome(delay).GetResult(), "TaskCanceledException");
  // With the token already cancelled, no timer may stay pending for the second that nobody will
  // wait out.
  EXPECT_EQ(clock.Realtime().PendingCount(), 0u);
}

TEST_F(DelayTest, CancelledDuringTheWaitEndsAtOnceAndDropsTheTimer) {
  CancellationTokenSource source;
  Task<std::string> seen = Outcome(Delay(30min, source.Token()));
  clock.Advance(1.0);
  // One second of thirty minutes has passed, so the timer is still pending. This makes the zero
  // after the cancellation meaningful.
  EXPECT_EQ(clock.Realtime().PendingCount(), 1u);
  source.Cancel();
  ASSERT_TRUE(seen.IsCompleted());
  EXPECT_EQ(seen.GetResult(), "TaskCanceledException");
  EXPECT_EQ(clock.Realtime().PendingCount(), 0u);
}

// Cancelled from a worker: the waiter on the main thread sees it at the next pump.
TEST_F(DelayTest, CancelledFromAWorkerResumesTheWaiterOnTheMainThread) {
  // Makes this thread the main thread before the wait begins. Resumptions caused by other threads
  // then queue up until Pump is called.
  Velmarin::Testing::ManualMainContext mainContext;
  CancellationTokenSource source;
  Task<std::string> seen = Outcome(Delay(10s, source.Token()));
  std::thread worker([&] { source.Cancel(); });
  // Joining first makes the next check certain: the cancellation has fully run, and the waiter
  // still has not resumed.
  worker.join();
  EXPECT_FALSE(seen.IsCompleted());
  mainContext.Pump();
  ASSERT_TRUE(seen.IsCompleted());
  EXPECT_EQ(seen.GetResult(), "TaskCanceledException");
  EXPECT_EQ(clock.Realtime().PendingCount(), 0u);
}

// A delay that ended is not affected by a later cancellation, and leaves no registration.
TEST_F(DelayTest, CancellationAfterTheEndChangesNothing) {
  CancellationTokenSource source;
  Task<void> delay = Delay(1s, source.Token());
  clock.Advance(1.0);
  source.Cancel();
  EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST_F(DelayTest, ZeroNegativeAndMissingClock) {
  EXPECT_TRUE(Delay(0s).IsCompletedSuccessfully());
  // A negative time is a caller's mistake and throws from the call itself, while the missing
  // scheduler below gives a faulted task that throws only when awaited.
  EXPECT_THROW((void)Delay(-1ms), System::ArgumentOutOfRangeException);
  auto previous = Timers::Set(TimeBase::Scaled, nullptr);
  Task<void> noClock = Delay(1s, TimeBase::Scaled);
  // Set hands back the scheduler it replaces. It is installed again before the checks, so scaled
  // time works for whatever runs next.
  Timers::Set(TimeBase::Scaled, previous);
  EXPECT_TRUE(noClock.IsFaulted());
  EXPECT_EQ(Outcome(noClock).GetResult(),
            "System.InvalidOperationException: No timer scheduler is installed for scaled time.");
}

// The clock goes away with the timer pending: the delay is cancelled, not left hanging.
TEST(Delay, PendingWhenItsSchedulerIsDestroyedIsCancelled) {
  // Declared outside the block so that the outcome can be read after the scheduler has gone.
  Task<std::string> seen;
  {
    auto timers = std::make_shared<ManualTimerScheduler>();
    auto previous = Timers::Set(TimeBase::Realtime, timers);
    seen = Outcome(Delay(1s));
    // Installing the previous scheduler again leaves `timers` as the owner here, so the scheduler
    // is destroyed at the end of this block with the delay still pending.
    Timers::Set(TimeBase::Realtime, previous);
  }
  ASSERT_TRUE(seen.IsCompleted());
  EXPECT_EQ(seen.GetResult(), "TaskCanceledException");
}

TEST(ManualTimerScheduler, RunsDueTimersInDueOrderOneStepAtATime) {
  ManualTimerScheduler timers;
  std::vector<std::string> fired;
  // "b" and "c" are both due at 2.0 and must fire in the order they were scheduled. "a" is
  // scheduled second but is due at 1.0, so it comes first.
  timers.Schedule(2.0, [&] { fired.push_back("b"); });
  timers.Schedule(1.0, [&] { fired.push_back("a"); });
  timers.Schedule(2.0, [&] { fired.push_back("c"); });
  const auto dropped = timers.Schedule(1.5, [&] { fired.push_back("dropped"); });
  EXPECT_TRUE(timers.Cancel(dropped));
  // The first call removed the timer, so a second one finds nothing and returns false.
  EXPECT_FALSE(timers.Cancel(dropped));
  timers.Advance(5.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_DOUBLE_EQ(timers.Now(), 5.0);
}

// A timer scheduled by a callback, even with no time, waits for the next step.
TEST(ManualTimerScheduler, TimersScheduledDuringAStepWaitForTheNext) {
  ManualTimerScheduler timers;
  int runs = 0;
  // A std::function, because the callback schedules itself and a lambda held by `auto` cannot name
  // itself. If a zero-delay timer ran within the same step, Advance would never return.
  std::function<void()> again = [&] {
    ++runs;
    timers.Schedule(0.0, again);
  };
  timers.Schedule(0.0, again);
  timers.Advance(0.0);
  EXPECT_EQ(runs, 1);
  timers.Advance(0.0);
  EXPECT_EQ(runs, 2);
  // The second run scheduled a third, which is now waiting for another step.
  EXPECT_EQ(timers.PendingCount(), 1u);
}

}  // namespace
