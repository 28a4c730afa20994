/*
 * Pins down when delayed calls run, on game time and on real time, and what cancelling, throwing,
 * stopping and destroying do to them. A test schedules through the host's contract, advances the
 * simulated player frame by frame and reads the journal, whose entries name the call and the frame
 * it ran in. The counts of pending calls and completions show whether anything was left behind. A
 * call is known by the handle it returned, and zero means that nothing was scheduled.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/BehaviourHost/BehaviourHostFixture.h"

namespace {

using Engine::LogType;
using Velmarin::Engine::BehaviourHostService;
using Velmarin::Engine::IBehaviourHostService;
using Velmarin::Testing::Lines;

// An owning string, so it can be compared directly with the captured log lines.
const std::string CancelWarning(BehaviourHostService::CancelNotFoundWarning);

class DelayedCallTest : public Velmarin::Testing::BehaviourHostTest {
 protected:
  // Lets one table cover both clocks; the callback is moved into whichever call is chosen.
  IBehaviourHostService::InvokeHandle Schedule(bool realtime, std::function<void()> callback, float time) {
    return realtime ? Host().InvokeAfterRealtime(std::move(callback), time) : Host().InvokeAfter(std::move(callback), time);
  }
};

// In which frame a delayed call made after frame 1 runs, at 60 frames per second.
TEST_F(DelayedCallTest, CallRunsInTheFirstFrameThatStartsWithItsTimeAccumulated) {
  struct Case {
    const char* name;
    bool realtime;
    float timeScale;
    float time;
    std::int32_t frame;  // 0: never
  };
  // A frame lasts 1/60 second and the call is made after frame 1. One second takes 60 frames, so
  // it runs in frame 61; at half speed it takes 120, so frame 121; half a second at double speed
  // takes 15, so frame 16. A zero delay still waits for the next frame.
  const Case cases[] = {
      {"zero: the next frame", false, 1.0f, 0.0f, 2},
      {"one second of game time", false, 1.0f, 1.0f, 61},
      {"one second of game time at half speed: two seconds", false, 0.5f, 1.0f, 121},
      {"half a second at double speed", false, 2.0f, 0.5f, 16},
      {"game time stands still at scale 0", false, 0.0f, 1.0f, 0},
      {"zero at scale 0: the next frame", false, 0.0f, 0.0f, 2},
      {"negative counts as zero", false, 1.0f, -3.0f, 2},
      {"not a number counts as zero", false, 1.0f, std::numeric_limits<float>::quiet_NaN(), 2},
      {"real time ignores the scale", true, 0.5f, 1.0f, 61},
      {"real time at scale 0", true, 0.0f, 1.0f, 61},
      {"real time zero", true, 1.0f, 0.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run by hand for each row, so the frame count, time scale and journal start afresh; the
    // framework does this only between tests.
    TearDown();
    SetUp();
    Engine::Time::SetTimeScale(c.timeScale);
    Engine::Player::Tick();
    Schedule(c.realtime, Note("call"), c.time);
    // Well past frame 121, the latest in the table, so a call missing from the journal counts as
    // never run. It must then still be pending, not lost.
    Engine::Player::RunFrames(300);
    EXPECT_EQ(journal, c.frame ? Lines{"call@" + std::to_string(c.frame)} : Lines{});
    EXPECT_EQ(service->PendingInvokeCount(), c.frame ? 0u : 1u);
  }
}

TEST_F(DelayedCallTest, HalfSpeedGameTimeTakesTwoSecondsOfRealTime) {
  Engine::Time::SetTimeScale(0.5f);
  Engine::Player::Tick();
  const double calledAt = Engine::Time::UnscaledTimeAsDouble();
  double ranAt = 0.0;
  // One second of game time at scale 0.5 takes 1 / 0.5 = 2 seconds of real time, within the three
  // seconds run below.
  Host().InvokeAfter([&] { ranAt = Engine::Time::UnscaledTimeAsDouble(); }, 1.0f);
  Engine::Player::RunFor(3.0);
  EXPECT_NEAR(ranAt - calledAt, 2.0, 1e-9);
}

TEST_F(DelayedCallTest, ZeroDelayFromAnUpdateHandlerRunsAfterTheNextFramesUpdates) {
  Host().Update().Add(Note("update"));
  Host().Update().Add([this] {
    // The condition schedules the call once, during the updates of frame 1. It does not run in
    // that same frame but in frame 2, after that frame's update handlers.
    if (Engine::Time::FrameCount() == 1) Host().InvokeAfter(Note("call"), 0.0f);
  });
  Engine::Player::RunFrames(3);
  EXPECT_EQ(journal, (Lines{"update@1", "update@2", "call@2", "update@3"}));
}

TEST_F(DelayedCallTest, CancelBeforeTheEndStopsTheCallAndASecondCancelWarns) {
  Engine::Player::Tick();
  const auto call = Host().InvokeAfter(Note("call"), 1.0f);
  EXPECT_NE(call, 0u);
  // Half of the 60 frames the call needs, so it is still pending when cancelled. The 100 frames
  // that follow pass the moment at which it would have run.
  Engine::Player::RunFrames(30);
  Host().CancelInvokeAfter(call);
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
  Engine::Player::RunFrames(100);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(service->PendingInvokeCount(), 0u);
  EXPECT_EQ(service->PendingCompletionCount(), 0u);

  // The handle stays known to the caller but no longer names a pending call, so this cancel only
  // warns.
  Host().CancelInvokeAfter(call);
  EXPECT_EQ(log.Messages(LogType::Warning), Lines{CancelWarning});
}

TEST_F(DelayedCallTest, CancellingWhatIsNotPendingWarns) {
  // Scheduled before the first frame, so a zero delay runs in frame 1.
  const auto ran = Host().InvokeAfter(Note("call"), 0.0f);
  Engine::Player::Tick();
  ASSERT_EQ(journal, Lines{"call@1"});
  Host().CancelInvokeAfter(ran);
  Host().CancelInvokeAfter(0);
  EXPECT_EQ(Host().InvokeAfter({}, 1.0f), 0u);  // an empty callback schedules nothing
  // Two warnings, one for each cancel above; the empty callback adds none. The parentheses build a
  // list of two equal lines.
  EXPECT_EQ(log.Messages(LogType::Warning), Lines(2, CancelWarning));
}

// The same callback scheduled twice makes two calls: each runs once, each is cancelled on its
// own (keyed by callback, the second would take the first's entry and the first run could
// neither be cancelled nor stop running).
TEST_F(DelayedCallTest, SameCallbackScheduledTwiceMakesTwoIndependentCalls) {
  const std::function<void()> callback = Note("call");
  Engine::Player::Tick();
  const auto first = Host().InvokeAfter(callback, 0.5f);   // due in frame 31
  Engine::Player::RunFrames(9);
  const auto second = Host().InvokeAfter(callback, 0.5f);  // due in frame 40
  EXPECT_NE(first, second);
  // Runs from frame 10 to frame 50, past both due frames.
  Engine::Player::RunFrames(40);
  EXPECT_EQ(journal, (Lines{"call@31", "call@40"}));

  journal.clear();
  // Both calls are made in frame 50 and due 30 frames later, in frame 80. A single entry for that
  // frame shows that cancelling one left the other alone.
  const auto keep = Host().InvokeAfter(callback, 0.5f);
  const auto drop = Host().InvokeAfter(callback, 0.5f);
  Host().CancelInvokeAfter(drop);
  Engine::Player::RunFrames(40);
  EXPECT_EQ(journal, Lines{"call@80"});
  Host().CancelInvokeAfter(keep);  // ran: nothing to cancel
  EXPECT_EQ(log.Messages(LogType::Warning), Lines{CancelWarning});
}

TEST_F(DelayedCallTest, ThrowingCallIsReportedAndTheOthersOfTheFrameStillRun) {
  // Scheduled before the other call, so the second one runs only if the exception does not end the
  // frame's work.
  Host().InvokeAfter([] { throw System::InvalidOperationException("call failed"); }, 0.0f);
  Host().InvokeAfter(Note("after"), 0.0f);
  Engine::Player::Tick();
  EXPECT_EQ(journal, Lines{"after@1"});
  EXPECT_EQ(log.Messages(LogType::Exception), Lines{"System.InvalidOperationException: call failed"});
  // A call that throws is finished all the same: neither count may keep an entry for it.
  EXPECT_EQ(service->PendingInvokeCount(), 0u);
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
}

TEST_F(DelayedCallTest, AfterDeinitializePendingCallsNeverRunAndNewOnesAreNotScheduled) {
  // Due in frame 30, so it is still pending when the service stops after frame 10.
  const auto pending = Host().InvokeAfter(Note("scaled"), 0.5f);
  Host().InvokeAfterRealtime(Note("realtime"), 0.5f);
  Engine::Player::RunFrames(10);
  Stop();
  EXPECT_EQ(service->PendingInvokeCount(), 0u);
  // A stopped service answers with the zero handle instead of keeping the call for a later start.
  EXPECT_EQ(Host().InvokeAfter(Note("late"), 0.0f), 0u);
  Engine::Player::RunFrames(100);
  EXPECT_TRUE(journal.empty());
  Host().CancelInvokeAfter(pending);  // dropped with the host: not pending any more
  EXPECT_EQ(log.Messages(LogType::Warning), Lines{CancelWarning});

  // A new start schedules again, on a new host.
  Start();
  // Restarting the service does not reset the engine's frame count: 10 and 100 frames have passed,
  // so the next one is 111.
  Host().InvokeAfter(Note("restarted"), 0.0f);
  Engine::Player::Tick();
  EXPECT_EQ(journal, Lines{"restarted@111"});
}

TEST_F(DelayedCallTest, StoppingTheServiceFromInsideACallDropsTheOthersDueInThatFrame) {
  // Scheduled first, so it stops the service before the second call of the same frame has its
  // turn. That call must be dropped too, not only the one due later.
  Host().InvokeAfter([this] { Stop(); }, 0.0f);
  Host().InvokeAfter(Note("same frame"), 0.0f);
  Host().InvokeAfter(Note("later"), 1.0f);
  Engine::Player::RunFrames(100);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(service->IsInitialized());
}

TEST_F(DelayedCallTest, DestroyingTheServiceWithPendingCallsLeavesNothingBehind) {
  // Taken while the service lives; the reference tests false once the object is destroyed, which
  // is how the check below sees that the host went with the service.
  Engine::Ref<Engine::GameObject> object = service->Behaviour()->GetGameObject();
  Host().InvokeAfter(Note("call"), 0.5f);
  Host().InvokeAfter([this] { service.reset(); }, 0.0f);  // the service goes inside its own call
  Host().InvokeAfter(Note("same frame"), 0.0f);
  Engine::Player::RunFrames(100);
  EXPECT_EQ(service, nullptr);
  EXPECT_FALSE(object);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
