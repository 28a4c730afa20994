/*
 * These tests start coroutines on the host through the service and check when they end, when their
 * completion callback runs and when neither happens. Frames makes a routine that writes to the
 * fixture's journal as it ends and, through Locals, as its frame is destroyed. Engine::Player
 * advances the frames, so the journal's order and its "@frame" suffixes show what happened when.
 * The pending completion count must fall back to zero however a routine finishes.
 */
#include <string>
#include <vector>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/BehaviourHost/BehaviourHostFixture.h"

namespace {

using Engine::LogType;
using Velmarin::Engine::IBehaviourHostService;
using Velmarin::Testing::Lines;
using Routine = IBehaviourHostService::Routine;

std::string At(const std::string& what) { return what + "@" + std::to_string(Engine::Time::FrameCount()); }

// Writes "<name> gone" when the routine's frame is destroyed (ended or stopped).
struct Locals {
  // Not owned: the journal must outlive the routines that write to it, since the destructor below
  // writes through this pointer.
  Lines* journal;
  std::string name;
  ~Locals() { journal->push_back(name + " gone"); }
};

// Waits `frames` frames, then writes "<name> ended@frame" (or throws when asked).
Routine Frames(Lines* journal, std::string name, int frames, bool fail = false) {
  // Made inside the coroutine body, so a routine whose body is never entered writes no "gone"
  // line; the refused starts after Stop rely on that.
  Locals locals{journal, name};
  // Each yield waits one frame: started in frame 0, 3 yields end in frame 3, and 0 yields end
  // inside the start itself.
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  if (fail) throw System::InvalidOperationException(name + " failed");
  // Written while locals is still alive, so "ended" precedes "gone" in the journal.
  journal->push_back(At(name + " ended"));
}

class HostRoutineTest : public Velmarin::Testing::BehaviourHostTest {
 protected:
  std::function<void(Routine)> Completion(const std::string& name) {
    return [this, name](Routine ended) {
      journal.push_back(At(name));
      completed.push_back(ended);
    };
  }
  std::vector<Routine> completed;
};

TEST_F(HostRoutineTest, RoutineRunsOnTheHostUntilStopped) {
  Routine routine = Frames(&journal, "r", 100);
  auto handle = Host().StartRoutine(routine);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(handle.IsRunning());
  Engine::Player::RunFrames(3);
  Host().StopRoutine(routine);
  EXPECT_FALSE(handle.IsRunning());
  // Only 3 of the 100 frames passed, so there is no "ended" line, yet stopping destroys the frame
  // at once.
  EXPECT_EQ(journal, Lines{"r gone"});
}

TEST_F(HostRoutineTest, CompletionIsCalledWithTheRoutineInTheFrameItEnds) {
  Routine routine = Frames(&journal, "r", 3);
  auto wrapper = Host().StartRoutine(routine, Completion("completed"));
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(service->PendingCompletionCount(), 1u);
  Engine::Player::RunFrames(5);
  // The two frames after the end add nothing: the callback runs once, after the routine's locals
  // are gone.
  EXPECT_EQ(journal, (Lines{"r ended@3", "r gone", "completed@3"}));
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0], routine);
  EXPECT_FALSE(wrapper.IsRunning());
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
}

TEST_F(HostRoutineTest, RoutineThatEndsAtOnceCompletesInsideTheStart) {
  Routine routine = Frames(&journal, "r", 0);
  auto wrapper = Host().StartRoutine(routine, Completion("completed"));
  // The result tells that the start was accepted, not that the routine is still running.
  EXPECT_TRUE(wrapper);
  EXPECT_EQ(journal, (Lines{"r ended@0", "r gone", "completed@0"}));
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
}

TEST_F(HostRoutineTest, RoutineEndingByAnExceptionHasEndedAllTheSame) {
  Host().StartRoutine(Frames(&journal, "r", 1, true), Completion("completed"));
  Engine::Player::Tick();
  // The throw skips the "ended" line, but unwinding destroys the locals before the completion is
  // called.
  EXPECT_EQ(journal, (Lines{"r gone", "completed@1"}));
  EXPECT_EQ(log.Messages(LogType::Exception), Lines{"System.InvalidOperationException: r failed"});
}

TEST_F(HostRoutineTest, StoppedRoutineNeverCompletes) {
  Routine routine = Frames(&journal, "r", 5);
  Host().StartRoutine(routine, Completion("completed"));
  Engine::Player::RunFrames(2);
  Host().StopRoutine(routine);
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
  // More frames than the routine had left, so a completion that had survived the stop would show
  // up here.
  Engine::Player::RunFrames(10);
  EXPECT_EQ(journal, Lines{"r gone"});
  EXPECT_TRUE(completed.empty());
}

TEST_F(HostRoutineTest, ThrowingCompletionIsReportedAndForgotten) {
  Host().StartRoutine(Frames(&journal, "r", 1), [](Routine) { throw System::InvalidOperationException("completion failed"); });
  Engine::Player::Tick();
  EXPECT_EQ(log.Messages(LogType::Exception), Lines{"System.InvalidOperationException: completion failed"});
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
}

// A routine that cannot start never ran, so it never ends: no wrapper, no completion.
TEST_F(HostRoutineTest, RefusedRoutineGetsNoCompletion) {
  Routine routine = Frames(&journal, "r", 5);
  ASSERT_TRUE(Host().StartRoutine(routine));
  // The same routine is already running, so a second start is refused and its callback dropped;
  // the first run goes on.
  EXPECT_FALSE(Host().StartRoutine(routine, Completion("again")));
  EXPECT_FALSE(Host().StartRoutine(Routine(), Completion("empty")));
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);  // the engine's refusals
  Engine::Player::RunFrames(10);
  // The first start does reach its end within these ten frames, but it was given no callback.
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(service->PendingCompletionCount(), 0u);

  // Without a callback the second form is the first.
  auto plain = Host().StartRoutine(Frames(&journal, "plain", 1), {});
  EXPECT_TRUE(plain.IsRunning());
  EXPECT_EQ(service->PendingCompletionCount(), 0u);
}

TEST_F(HostRoutineTest, AfterDeinitializeNothingStartsAndPendingCompletionsAreDropped) {
  Routine running = Frames(&journal, "r", 5);
  auto handle = Host().StartRoutine(running, Completion("completed"));
  Stop();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(journal, Lines{"r gone"});
  EXPECT_EQ(service->PendingCompletionCount(), 0u);

  EXPECT_FALSE(Host().StartRoutine(Frames(&journal, "late", 1)));
  EXPECT_FALSE(Host().StartRoutine(Frames(&journal, "late", 1), Completion("late completed")));
  Host().StopRoutine(running);  // nothing to stop: no host
  Engine::Player::RunFrames(10);
  // Neither late routine left a "gone" line, so their bodies were never entered.
  EXPECT_EQ(journal, Lines{"r gone"});
  EXPECT_TRUE(completed.empty());
}

}  // namespace
