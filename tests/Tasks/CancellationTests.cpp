/*
 * Checks the cancellation types from the token's side and the source's side: registration and
 * removal of callbacks, linked sources, delayed cancellation, moves, and unregistering while a
 * callback runs. Most tests take a token from a source, register a callback that leaves a trace in
 * a local variable, cancel, and then compare the trace. Delays run on a ManualClock that the test
 * advances by hand, so no test sleeps. The clock is not passed to the sources; it only has to
 * exist while a delay is set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Threading/ManualClock.h"

namespace {

using namespace std::chrono_literals;
using System::OperationCanceledException;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenRegistration;
using System::Threading::CancellationTokenSource;
using System::Threading::ManualClock;
using System::Threading::TimeBase;

TEST(CancellationToken, NoneIsNeverCancelled) {
  CancellationToken none = CancellationToken::None();
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
  bool ran = false;
  auto registration = none.Register([&] { ran = true; });
  // False because there was nothing to remove, and the flag below shows that registering did not
  // run the callback either.
  EXPECT_FALSE(registration.Unregister());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(none == CancellationToken());
}

TEST(CancellationTokenSource, CancelRunsCallbacksInRegistrationOrderOnce) {
  CancellationTokenSource source;
  CancellationToken token = source.Token();
  std::vector<std::string> calls;
  // The registrations are kept in named variables because destroying one removes its callback
  // before Cancel could run it.
  auto a = token.Register([&] { calls.push_back("a"); });
  auto b = token.Register([&] { calls.push_back("b"); });
  auto c = token.Register([&] { calls.push_back("c"); });
  // Only the first call removes the callback and returns true; the repeat finds nothing. That is
  // why "b" is missing from the expected calls.
  EXPECT_TRUE(b.Unregister());
  EXPECT_FALSE(b.Unregister());
  source.Cancel();
  // A repeated Cancel must add no further entries to the list.
  source.Cancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
  // After the run, unregistering says the callback was not removed in time.
  EXPECT_FALSE(a.Unregister());
  // Registering once cancelled runs the callback at once.
  token.Register([&] { calls.push_back("late"); }).Unregister();
  EXPECT_EQ(calls.back(), "late");
}

TEST(CancellationTokenSource, DestroyedRegistrationDoesNotRun) {
  CancellationTokenSource source;
  bool ran = false;
  { auto registration = source.Token().Register([&] { ran = true; }); }
  // The registration went out of scope in the block above, which already removed its callback.
  source.Cancel();
  EXPECT_FALSE(ran);
}

// Every callback runs even when one throws; the first failure reaches the canceller.
TEST(CancellationTokenSource, ThrowingCallbackDoesNotStopTheOthers) {
  CancellationTokenSource source;
  std::vector<int> calls;
  auto a = source.Token().Register([&] {
    calls.push_back(1);
    throw std::runtime_error("first");
  });
  auto b = source.Token().Register([&] {
    calls.push_back(2);
    // A different type from the first exception, so if this one were rethrown it would miss the
    // catch below and fail the test.
    throw std::logic_error("second");
  });
  auto c = source.Token().Register([&] { calls.push_back(3); });
  try {
    source.Cancel();
    ADD_FAILURE() << "Cancel did not rethrow";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(CancellationTokenSource, LinkedSourceFollowsAnyParent) {
  // Pass 0 cancels the first parent and pass 1 the second, each with fresh sources, so either
  // parent alone is shown to be enough.
  for (int cancelled = 0; cancelled < 2; ++cancelled) {
    SCOPED_TRACE(cancelled);
    CancellationTokenSource first;
    CancellationTokenSource second;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({first.Token(), second.Token()});
    bool ran = false;
    auto registration = linked.Token().Register([&] { ran = true; });
    (cancelled == 0 ? first : second).Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(ran);
  }
  // Cancelling the linked source leaves its parents alone; a parent already cancelled
  // cancels the linked source at once.
  CancellationTokenSource parent;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
  linked.Cancel();
  EXPECT_FALSE(parent.IsCancellationRequested());
  parent.Cancel();
  // The None token among the parents adds nothing and does no harm; the cancelled parent decides
  // the result.
  auto late = CancellationTokenSource::CreateLinkedTokenSource({parent.Token(), CancellationToken::None()});
  EXPECT_TRUE(late.IsCancellationRequested());
}

TEST(CancellationTokenSource, DestroyedLinkedSourceLeavesItsParent) {
  CancellationTokenSource parent;
  // Declared outside the block so that the token outlives the linked source it comes from.
  CancellationToken orphan;
  {
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    orphan = linked.Token();
  }
  // Must neither reach the destroyed source nor change the state its surviving token reports.
  parent.Cancel();
  EXPECT_FALSE(orphan.IsCancellationRequested());
}

TEST(CancellationTokenSource, CancelAfterRunsOnTheChosenClock) {
  ManualClock clock;
  // Scaled time runs at half speed: after 1.9 real seconds it stands at 0.95, after 2.0 at 1.0,
  // and after 4.0 at 2.0. The real source therefore cancels at the second step and the scaled one
  // at the third.
  clock.SetTimeScale(0.5);
  CancellationTokenSource real(2s);
  CancellationTokenSource scaled(2s, TimeBase::Scaled);
  clock.Advance(1.9);
  EXPECT_FALSE(real.IsCancellationRequested());
  clock.Advance(0.1);
  EXPECT_TRUE(real.IsCancellationRequested());
  EXPECT_FALSE(scaled.IsCancellationRequested());
  clock.Advance(2.0);
  EXPECT_TRUE(scaled.IsCancellationRequested());
}

TEST(CancellationTokenSource, CancelAfterIsReplacedAndDroppedWithTheSource) {
  ManualClock clock;
  CancellationTokenSource source;
  source.CancelAfter(1s);
  source.CancelAfter(3s);
  // The second delay replaced the first rather than joining it, so one timer is pending. At 2
  // seconds the old 1-second delay would have fired; cancellation comes at 3.
  EXPECT_EQ(clock.Realtime().PendingCount(), 1u);
  clock.Advance(2.0);
  EXPECT_FALSE(source.IsCancellationRequested());
  clock.Advance(1.0);
  EXPECT_TRUE(source.IsCancellationRequested());

  CancellationToken token;
  {
    CancellationTokenSource dropped(1s);
    token = dropped.Token();
  }
  // Destroying the source withdrew its timer, so advancing past the delay finds nothing to fire.
  EXPECT_EQ(clock.Realtime().PendingCount(), 0u);
  clock.Advance(5.0);
  EXPECT_FALSE(token.IsCancellationRequested());

  CancellationTokenSource now;
  // A zero delay cancels within the call, without the clock being advanced.
  now.CancelAfter(0s);
  EXPECT_TRUE(now.IsCancellationRequested());
}

TEST(CancellationTokenSource, CancelAfterNeedsAClock) {
  CancellationTokenSource source;
  // No ManualClock exists in this test, so there is nothing to schedule the delay on and the call
  // throws.
  EXPECT_THROW(source.CancelAfter(1s), System::InvalidOperationException);
}

TEST(CancellationTokenSource, MovedFromSourceHandsOutNoneTokens) {
  CancellationTokenSource source;
  CancellationToken token = source.Token();
  CancellationTokenSource moved = std::move(source);
  // The cancellation state went with the move: the old source now hands out tokens that cannot be
  // cancelled, while the token taken earlier follows the new owner.
  EXPECT_FALSE(source.Token().CanBeCanceled());  // NOLINT(bugprone-use-after-move)
  moved.Cancel();
  EXPECT_TRUE(token.IsCancellationRequested());
}

// A callback running on a cancelling worker: unregistering on this thread waits for it to
// return, so what it uses may be destroyed right after.
TEST(CancellationTokenRegistration, UnregisterWaitsForTheCallbackRunningElsewhere) {
  CancellationTokenSource source;
  std::latch entered(1);
  std::atomic<bool> release{false};
  std::atomic<bool> returned{false};
  // The callback stays inside its loop until released and sets its last flag just before
  // returning, so a true flag proves that it ran to its end.
  auto registration = source.Token().Register([&] {
    entered.count_down();
    while (!release.load()) std::this_thread::yield();
    returned = true;
  });
  std::thread canceller([&] { source.Cancel(); });
  // Without this wait, Unregister could come before the cancelling thread and simply remove the
  // callback.
  entered.wait();
  // The release comes from a third thread because this one may be blocked in Unregister, which
  // waits for the callback.
  std::thread releaser([&] { release = true; });
  EXPECT_FALSE(registration.Unregister());
  EXPECT_TRUE(returned.load());
  releaser.join();
  canceller.join();
}

// From inside its own callback, unregistering does not wait (it would wait for itself).
TEST(CancellationTokenRegistration, UnregisterFromItsOwnCallbackReturns) {
  CancellationTokenSource source;
  // Declared before it is assigned so the callback can capture it by reference; the assignment is
  // complete by the time Cancel runs the callback.
  CancellationTokenRegistration registration;
  bool ran = false;
  registration = source.Token().Register([&] {
    EXPECT_FALSE(registration.Unregister());
    ran = true;
  });
  source.Cancel();
  EXPECT_TRUE(ran);
}

}  // namespace
