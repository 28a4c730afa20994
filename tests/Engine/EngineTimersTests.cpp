/*
 * Checks timers on two levels. The first tests step a FrameTimerScheduler by hand with chosen
 * clock readings and look at which callbacks ran, in what order and on which thread. The later
 * ones install the engine's scaled and realtime schedulers, let the frame loop step them, and
 * await Delay tasks through a small coroutine that records the frame in which the wait ended.
 * Those tests compare absolute frame numbers, so the engine is reset first, then the timers are
 * installed, and then a delay is started.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/FrameTimerScheduler.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/Timers.h"
#include "tests/Engine/EngineTest.h"

namespace {

using namespace std::chrono_literals;
using Engine::EngineTimers;
using Engine::FrameTimerScheduler;
using Engine::LogType;
using System::Threading::TimeBase;
using System::Threading::Timers;
using System::Threading::Tasks::Delay;
using System::Threading::Tasks::Task;
using Velmarin::Testing::Lines;

// ---------------------------------------------------------------------------------------
// The scheduler, stepped by hand

class FrameTimerSchedulerTest : public ::testing::Test {
 protected:
  void At(double seconds, const std::string& name) {
    // The name is captured by value because the callback runs in a later Step, when the argument
    // may be gone.
    timers.Schedule(seconds, [this, name] { fired.push_back(name); });
  }

  FrameTimerScheduler timers;
  Lines fired;
  Velmarin::Testing::LogCapture log;
};

TEST_F(FrameTimerSchedulerTest, TimersRunInDueOrderTiesInSchedulingOrderNeverInline) {
  At(0.5, "a");
  At(0.2, "b");
  At(0.5, "c");
  At(0.0, "zero");
  At(-1.0, "negative");
  // Zero, negative and NaN delays all mean "due at the next step". They tie with each other, so
  // -1.0 does not overtake the 0.0 scheduled before it.
  At(std::numeric_limits<double>::quiet_NaN(), "nan");
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(timers.PendingCount(), 6u);

  timers.Step(0.1);
  EXPECT_EQ(fired, (Lines{"zero", "negative", "nan"}));
  // "b" was scheduled after "a" but is due at 0.2, so it runs first. "a" and "c" share 0.5 and
  // keep their scheduling order.
  timers.Step(0.5 - 5e-10);  // within a nanosecond counts as reached
  EXPECT_EQ(fired, (Lines{"zero", "negative", "nan", "b", "a", "c"}));
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST_F(FrameTimerSchedulerTest, DueTimeCountsFromTheLatestStepAndTheClockNeverGoesBack) {
  timers.Step(10.0);
  // Due at 10.0 + 1.0 = 11.0, so the step to 10.999 is still a millisecond short.
  At(1.0, "one");
  timers.Step(10.999);
  EXPECT_TRUE(fired.empty());
  timers.Step(3.0);  // ignored: the clock does not go back
  EXPECT_EQ(timers.Now(), 10.999);
  timers.Step(11.0);
  EXPECT_EQ(fired, Lines{"one"});
}

TEST_F(FrameTimerSchedulerTest, TimerScheduledByACallbackWaitsForTheNextStep) {
  timers.Schedule(0.0, [this] {
    fired.push_back("first");
    // Due at 1.0 + 0.0, the very time being stepped to, yet held back. Otherwise a callback that
    // reschedules itself with no delay would keep one Step running forever.
    At(0.0, "again");
  });
  timers.Step(1.0);
  EXPECT_EQ(fired, Lines{"first"});
  // Stepping to the same time again is not going back: it still runs what is due.
  timers.Step(1.0);
  EXPECT_EQ(fired, (Lines{"first", "again"}));
}

TEST_F(FrameTimerSchedulerTest, CancelDropsThePendingCallbackOnce) {
  auto owned = std::make_shared<int>(0);
  const auto id = timers.Schedule(1.0, [owned, this] { fired.push_back("ran"); });
  const auto other = timers.Schedule(1.0, [this] { fired.push_back("other"); });
  EXPECT_NE(id, 0u);
  // One owner is the local pointer, the other the copy inside the stored callback. The count
  // therefore shows when the scheduler lets go of the callback.
  EXPECT_EQ(owned.use_count(), 2);

  EXPECT_TRUE(timers.Cancel(id));
  EXPECT_EQ(owned.use_count(), 1);  // the callback is destroyed, not run
  EXPECT_FALSE(timers.Cancel(id));
  EXPECT_FALSE(timers.Cancel(12345));
  timers.Step(1.0);
  EXPECT_EQ(fired, Lines{"other"});
  EXPECT_FALSE(timers.Cancel(other));  // already ran
}

TEST_F(FrameTimerSchedulerTest, ThrowingCallbackIsReportedAndTheStepGoesOn) {
  At(0.1, "before");
  timers.Schedule(0.2, [] { throw System::InvalidOperationException("timer failed"); });
  At(0.3, "after");
  timers.Step(1.0);
  EXPECT_EQ(fired, (Lines{"before", "after"}));
  EXPECT_EQ(log.Messages(LogType::Exception), Lines{"System.InvalidOperationException: timer failed"});
}

TEST(FrameTimerSchedulerLifetime, DestructionDropsPendingCallbacksUnrun) {
  auto owned = std::make_shared<int>(0);
  // Declared outside the block, so the flag outlives the scheduler and can be checked after its
  // destruction.
  bool ran = false;
  {
    FrameTimerScheduler timers;
    timers.Schedule(1.0, [owned, &ran] { ran = true; });
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(owned.use_count(), 1);
}

// Each timer must add exactly one to the total, either by running or by being cancelled. A lost
// timer would leave the sum below 4 * 200 = 800, and one both cancelled and run would push it
// above.
TEST(FrameTimerSchedulerThreads, TimersFromManyThreadsRunOnceOnTheSteppingThread) {
  FrameTimerScheduler timers;
  constexpr int threads = 4;
  constexpr int perThread = 200;
  std::atomic<int> runs{0};
  std::atomic<int> offThread{0};
  const auto stepping = std::this_thread::get_id();
  std::atomic<bool> done{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) {
        // Delays spread from 0 to 6 ms against steps of 1 ms, so timers come due while other
        // threads are still scheduling and cancelling.
        const auto id = timers.Schedule(0.001 * (i % 7), [&] {
          if (std::this_thread::get_id() != stepping) ++offThread;
          ++runs;
        });
        // Cancel races with the stepping thread. When it returns false the callback has been taken
        // to run and does the counting itself.
        if ((i + t) % 5 == 0 && timers.Cancel(id)) ++runs;  // a cancelled timer counts as handled
      }
    });
  }
  double now = 0.0;
  // Joining happens on a thread of its own so that this one can go on stepping while the workers
  // are busy.
  std::thread joiner([&] {
    for (auto& w : workers) w.join();
    done = true;
  });
  while (!done) timers.Step(now += 0.001);
  joiner.join();
  // The last timers are due at most 0.006 s after the final clock reading, so one step of a whole
  // second drains them.
  timers.Step(now + 1.0);
  EXPECT_EQ(runs.load(), threads * perThread);
  EXPECT_EQ(offThread.load(), 0);
  EXPECT_EQ(timers.PendingCount(), 0u);
}

// ---------------------------------------------------------------------------------------
// The engine's timers, stepped by the frame loop

// Awaits `delay` and writes the frame in which the waiter resumed (-1 when it was cancelled).
Task<void> NoteFrame(Task<void> delay, std::int32_t* frame) {
  // The frame is written long after the caller has moved on, so the pointer's target must outlive
  // the wait.
  try {
    co_await delay;
    *frame = Engine::Time::FrameCount();
  } catch (const System::TaskCanceledException&) {
    *frame = -1;
  }
}

class EngineTimersTest : public Velmarin::Testing::EngineTest {
 protected:
  void SetUp() override {
    // The base resets the engine first, since a reset after the install would take the stepping
    // away. TearDown goes in the opposite order.
    EngineTest::SetUp();
    EngineTimers::Install();
  }
  void TearDown() override {
    EngineTimers::Uninstall();
    EngineTest::TearDown();
  }
};

TEST_F(EngineTimersTest, InstallPutsBothClocksIntoTimersAndUninstallTakesThemOut) {
  EXPECT_TRUE(EngineTimers::IsInstalled());
  EXPECT_EQ(Timers::Get(TimeBase::Scaled), EngineTimers::Scaled());
  EXPECT_EQ(Timers::Get(TimeBase::Realtime), EngineTimers::Realtime());
  // TearDown uninstalls once more after this, so a repeated Uninstall has to be harmless.
  EngineTimers::Uninstall();
  EXPECT_FALSE(EngineTimers::IsInstalled());
  EXPECT_EQ(Timers::Get(TimeBase::Scaled), nullptr);
  EXPECT_EQ(Timers::Get(TimeBase::Realtime), nullptr);
  // With no clock to wait on, the task is faulted at once instead of staying pending forever.
  Task<void> orphan = Delay(1s);
  EXPECT_TRUE(orphan.IsFaulted());
}

// At 60 frames per second: 1 s of real time is 60 frames whatever the time scale; 1 s of game
// time at a scale of 0.5 is 120.
TEST_F(EngineTimersTest, DelaysResumeAfterTheirNumberOfFrames) {
  struct Case {
    double seconds;
    TimeBase timeBase;
    float timeScale;
    std::int32_t frame;
  };
  // A wait that ends between two frames resumes in the later one: 0.25 s at scale 2 takes 0.125 s
  // of real time, which is 7.5 frames, so frame 8.
  const Case cases[] = {
      {1.0, TimeBase::Realtime, 1.0f, 60},
      {1.0, TimeBase::Realtime, 0.5f, 60},
      {1.0, TimeBase::Scaled, 1.0f, 60},
      {1.0, TimeBase::Scaled, 0.5f, 120},
      {0.25, TimeBase::Scaled, 2.0f, 8},
      {1.0 / 60.0, TimeBase::Realtime, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, scale " << c.timeScale);
    // Each case starts again from frame 0, so the recorded frame number equals the number of
    // frames waited.
    Engine::Player::Reset();
    EngineTimers::Install();
    Engine::Time::SetTimeScale(c.timeScale);
    std::int32_t frame = 0;
    NoteFrame(Delay(std::chrono::duration<double>(c.seconds), c.timeBase), &frame).Forget();
    // Stopping one frame short proves that the delay does not end early. The Tick below then has
    // to end it.
    Engine::Player::RunFrames(c.frame - 1);
    EXPECT_EQ(frame, 0);
    Engine::Player::Tick();
    EXPECT_EQ(frame, c.frame);
  }
}

TEST_F(EngineTimersTest, DelayStartedInAFrameCountsFromThatFrameAndResumesBeforeUpdates) {
  MakeProbe("P");
  std::int32_t frame = 0;
  Velmarin::Testing::Probe::On("P.Update", [&](Velmarin::Testing::Probe&) {
    // Started in frame 10, 0.5 s is 30 frames, so the waiter resumes in frame 40. Counted from the
    // engine's start it would be frame 30.
    if (Engine::Time::FrameCount() == 10) NoteFrame(Delay(0.5s), &frame).Forget();
  });
  Engine::Player::RunFrames(39);
  EXPECT_EQ(frame, 0);
  Journal().clear();
  // Scheduled between frames with no delay, so it is due in the next one, where the probe also
  // writes "P.Update". The first journal entry tells which came first.
  EngineTimers::Realtime()->Schedule(0.0, [] { Velmarin::Testing::Probe::Journal().push_back("timer"); });
  Engine::Player::Tick();
  EXPECT_EQ(frame, 40);
  // Timers run at the start of the frame, before the updates.
  ASSERT_FALSE(Journal().empty());
  EXPECT_EQ(Journal().front(), "timer");
}

TEST_F(EngineTimersTest, TimerScheduledOnAWorkerThreadFiresOnTheMainThread) {
  Engine::Player::RunFrames(3);
  const auto main = std::this_thread::get_id();
  std::thread::id firedOn;
  std::int32_t firedFrame = 0;
  std::thread worker([&] {
    Timers::Get(TimeBase::Realtime)->Schedule(0.05, [&] {
      firedOn = std::this_thread::get_id();
      firedFrame = Engine::Time::FrameCount();
    });
  });
  // Joining before the next frame fixes the start: the clock still stands at frame 3, so the timer
  // is due at frame 3 + 3 = 6.
  worker.join();
  Engine::Player::RunFrames(3);  // 3 frames of 1/60 s reach 0.05 s
  EXPECT_EQ(firedOn, main);
  EXPECT_EQ(firedFrame, 6);
}

TEST_F(EngineTimersTest, InstallAgainResetsTheTimersAndCancelsPendingDelays) {
  Engine::Player::RunFrames(5);
  std::int32_t dropped = 0;
  // Needs 60 frames and gets none after the reset, so the waiter can only end by cancellation,
  // which NoteFrame records as -1.
  NoteFrame(Delay(1s), &dropped).Forget();
  // An engine reset takes the stepping with it; installing again starts over from its clock.
  Engine::Player::Reset();
  EngineTimers::Install();
  EXPECT_EQ(dropped, -1);
  EXPECT_EQ(EngineTimers::Realtime()->Now(), 0.0);
  std::int32_t fresh = 0;
  NoteFrame(Delay(0.1s, TimeBase::Scaled), &fresh).Forget();
  // 0.1 s is 6 frames, and the frame count is 6 as well because the five frames before the reset
  // no longer count.
  Engine::Player::RunFrames(6);
  EXPECT_EQ(fresh, 6);
}

}  // namespace
