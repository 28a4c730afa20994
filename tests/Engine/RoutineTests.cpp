// Routines: every wait on the virtual clock, waits for other routines, who stops them, and
// exceptions inside them.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/YieldInstructions.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Coroutine;
using Engine::GameObject;
using Engine::LogType;
using Engine::NextFrame;
using Engine::Object;
using Engine::Player;
using Engine::Routine;
using Engine::Time;
using Engine::WaitForEndOfFrame;
using Engine::WaitForSeconds;
using Engine::WaitForSecondsRealtime;
using Engine::WaitUntil;
using Engine::WaitWhile;

// Runs coroutines on a component and checks both the order and the frame in which each part
// executes. Routines are lambdas that append labelled lines to a shared list, Player moves the
// frames on, and the whole list is compared at the end, so a step that is extra, absent or late
// fails the test. Most routines take what they need as parameters, because parameters are stored
// in the coroutine frame while captures stay in the lambda object. A lambda that does capture is
// therefore a named local that outlives its routine.
class Runner : public Engine::ScriptBehaviour {};

// Sets a flag when the routine's frame is destroyed (its locals go).
struct Guard {
  // Not owned; the flag must outlive the coroutine frame, since the destructor writes through it.
  bool* gone;
  ~Guard() { *gone = true; }
};

// Adds the current frame to a label: "child ends" in frame 2 becomes "child ends@2".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

class Routines : public EngineTest {
 protected:
  Runner& MakeRunner(const std::string& name = "R") { return GameObject::Create(name).AddComponent<Runner>(); }
  // Routines hold a reference to this list across their waits, so it belongs to the fixture and
  // not to a shorter scope.
  Lines trace;
};

struct WaitCase {
  const char* name;
  // Real seconds per frame. Scaled time moves by this value times timeScale, so 0.25 at scale 0.5
  // gives 0.125 s a frame and a wait of 1 s takes 8 frames. Realtime waits leave the scale out and
  // take 4, even at scale 0.
  double step;
  float timeScale;
  std::function<Routine(int&)> routine;
  int resumedAtFrame;  // -1: not within 200 frames
};

TEST_F(Routines, EachWaitResumesAtItsFrame) {
  const std::vector<WaitCase> cases = {
      {"co_yield nullptr", 0.25, 1.0f, [](int& at) -> Routine { co_yield nullptr; at = Time::FrameCount(); }, 1},
      {"NextFrame", 0.25, 1.0f, [](int& at) -> Routine { co_await NextFrame{}; at = Time::FrameCount(); }, 1},
      {"WaitForSeconds 1", 0.25, 1.0f, [](int& at) -> Routine { co_await WaitForSeconds{1.0f}; at = Time::FrameCount(); }, 4},
      {"WaitForSeconds 1 at scale 0.5", 0.25, 0.5f,
       [](int& at) -> Routine { co_await WaitForSeconds{1.0f}; at = Time::FrameCount(); }, 8},
      {"WaitForSeconds 1 at 1/60 s", 1.0 / 60.0, 1.0f,
       [](int& at) -> Routine { co_await WaitForSeconds{1.0f}; at = Time::FrameCount(); }, 60},
      // Ten steps of 0.1 s sum to just under 1 s in binary; the wait still ends at frame 10.
      {"WaitForSeconds 1 at 0.1 s", 0.1, 1.0f,
       [](int& at) -> Routine { co_await WaitForSeconds{1.0f}; at = Time::FrameCount(); }, 10},
      {"WaitForSeconds 0 still waits a frame", 0.25, 1.0f,
       [](int& at) -> Routine { co_await WaitForSeconds{0.0f}; at = Time::FrameCount(); }, 1},
      {"WaitForSeconds at scale 0", 0.25, 0.0f,
       [](int& at) -> Routine { co_await WaitForSeconds{1.0f}; at = Time::FrameCount(); }, -1},
      {"WaitForSecondsRealtime 1 at scale 0.5", 0.25, 0.5f,
       [](int& at) -> Routine { co_await WaitForSecondsRealtime{1.0f}; at = Time::FrameCount(); }, 4},
      {"WaitForSecondsRealtime 1 at scale 0", 0.25, 0.0f,
       [](int& at) -> Routine { co_yield WaitForSecondsRealtime{1.0f}; at = Time::FrameCount(); }, 4},
      {"WaitForEndOfFrame", 0.25, 1.0f, [](int& at) -> Routine { co_await WaitForEndOfFrame{}; at = Time::FrameCount(); }, 1},
      {"WaitUntil", 0.25, 1.0f,
       [](int& at) -> Routine { co_await WaitUntil{[] { return Time::FrameCount() >= 3; }}; at = Time::FrameCount(); }, 3},
      {"WaitWhile", 0.25, 1.0f,
       [](int& at) -> Routine { co_await WaitWhile{[] { return Time::FrameCount() < 5; }}; at = Time::FrameCount(); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset engine so that its frame numbers count from 0. The clock and
    // the scale are set after the reset and before the routine starts, as its wait is measured
    // with them.
    Player::Reset();
    Time::UseVirtualClock(c.step);
    Time::SetTimeScale(c.timeScale);
    int at = -1;
    MakeRunner().StartCoroutine(c.routine(at));
    // Stops as soon as the routine has written its frame. The limit ends the case at scale 0,
    // where scaled time stands still and the value stays -1.
    for (int frame = 0; frame < 200 && at < 0; ++frame) Player::Tick();
    EXPECT_EQ(at, c.resumedAtFrame);
  }
}

TEST_F(Routines, TheFirstStepRunsInsideStartCoroutine) {
  auto routine = [](Lines& t) -> Routine {
    t.push_back(At("first"));
    co_yield nullptr;
    t.push_back(At("second"));
  };
  // The first part runs before StartCoroutine returns, hence frame 0 in the trace without any
  // tick.
  Coroutine handle = MakeRunner().StartCoroutine(routine(trace));
  EXPECT_EQ(trace, (Lines{"first@0"}));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(handle.IsRunning());
  Player::Tick();
  EXPECT_EQ(trace, (Lines{"first@0", "second@1"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(handle) << "a handle stays a handle after its routine ended";
}

TEST_F(Routines, PlaceInTheFrameWhenStartedDuringUpdate) {
  auto nextFrame = [](Lines& t) -> Routine {
    co_yield nullptr;
    t.push_back(At("next frame"));
  };
  auto endOfFrame = [](Lines& t) -> Routine {
    co_await WaitForEndOfFrame{};
    t.push_back(At("end of frame"));
    co_await WaitForEndOfFrame{};
    t.push_back(At("end of frame again"));
  };
  Runner& runner = MakeRunner();
  MakeProbe("A");
  Probe::On("A.Update", [&](Probe&) {
    // The callback runs on every Update, so this keeps the routines from being started again in
    // frame 2.
    if (Time::FrameCount() != 1) return;
    runner.StartCoroutine(nextFrame(Journal()));
    runner.StartCoroutine(endOfFrame(Journal()));
  });
  // The end-of-frame routine started in Update still resumes in frame 1, because that pass has yet
  // to come. The nullptr yield skips the rest of frame 1 and resumes in frame 2.
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "A.LateUpdate", "end of frame@1"}));
  EXPECT_EQ(Frame(), (Lines{"A.Update", "next frame@2", "A.LateUpdate", "end of frame again@2"}))
      << "resumed after Update, before LateUpdate; an end-of-frame wait set at the end of a frame waits for the next";
}

TEST_F(Routines, AWaitForAnotherRoutineResumesWhenItEnds) {
  Time::UseVirtualClock(0.25);
  auto child = [](Lines& t) -> Routine {
    t.push_back(At("child starts"));
    co_await WaitForSeconds{0.5f};
    t.push_back(At("child ends"));
  };
  auto parent = [&](Lines& t) -> Routine {
    t.push_back(At("parent starts"));
    // Awaiting a Routine directly also starts it, in the same frame. The child's 0.5 s take two
    // frames of 0.25 s, and the parent goes on in the frame where the child ends, with no extra
    // frame of delay.
    co_await child(t);
    t.push_back(At("parent resumes"));
  };
  MakeRunner().StartCoroutine(parent(trace));
  Player::RunFrames(3);
  EXPECT_EQ(trace, (Lines{"parent starts@0", "child starts@0", "child ends@2", "parent resumes@2"}));
}

TEST_F(Routines, AWaitOnAHandle) {
  auto slow = [](Lines& t) -> Routine {
    co_yield nullptr;
    co_yield nullptr;
    t.push_back(At("slow ends"));
  };
  auto quick = [](Lines& t) -> Routine {
    t.push_back(At("quick ends"));
    co_return;
  };
  // The name is taken by value so that it is copied into the coroutine frame; a reference to the
  // caller's temporary string would dangle after the first wait.
  auto waiter = [](Lines& t, Coroutine on, std::string name) -> Routine {
    co_await on;
    t.push_back(At(name + " resumes"));
  };
  Runner& a = MakeRunner("A");
  Runner& b = MakeRunner("B");
  Coroutine slowHandle = a.StartCoroutine(slow(trace));
  // This routine has no wait, so it runs to its end inside StartCoroutine and the returned handle
  // is already finished.
  Coroutine quickHandle = a.StartCoroutine(quick(trace));
  EXPECT_FALSE(quickHandle.IsRunning());
  // A routine of another component may wait too; an ended routine does not make it wait.
  b.StartCoroutine(waiter(trace, slowHandle, "waiter on slow"));
  // Awaiting the finished handle passes straight through, so this waiter resumes at frame 0, while
  // the one on the slow routine resumes in frame 2 after its two yields.
  b.StartCoroutine(waiter(trace, quickHandle, "waiter on quick"));
  Player::RunFrames(3);
  EXPECT_EQ(trace, (Lines{"quick ends@0", "waiter on quick resumes@0", "slow ends@2", "waiter on slow resumes@2"}));
}

TEST_F(Routines, AnEndOfFrameWaitSetDuringTheEndOfFrameWaitsForTheNextFrame) {
  auto first = [](Lines& t) -> Routine {
    co_await WaitForEndOfFrame{};
    t.push_back(At("first ends"));
  };
  // Started later, so it comes after the first in the end-of-frame pass.
  auto second = [](Lines& t, Coroutine on) -> Routine {
    co_await on;
    t.push_back(At("second resumes"));
    // The wait is set while the end-of-frame pass of frame 1 is still running, since the first
    // routine ended in that pass. It must be left for the next pass; a pass that also took new
    // entries would put the last line at frame 1.
    co_await WaitForEndOfFrame{};
    t.push_back(At("second at the end of a frame"));
  };
  Runner& runner = MakeRunner();
  Coroutine handle = runner.StartCoroutine(first(trace));
  runner.StartCoroutine(second(trace, handle));
  Player::RunFrames(2);
  EXPECT_EQ(trace, (Lines{"first ends@1", "second resumes@1", "second at the end of a frame@2"}));
}

TEST_F(Routines, DestroyingTheComponentStopsItsRoutines) {
  bool gone = false;
  auto routine = [](Lines& t, bool* flag) -> Routine {
    // The loop below never exits, so this local can be destroyed only together with the coroutine
    // frame. That makes the flag a direct sign that the frame was freed.
    Guard guard{flag};
    for (;;) {
      t.push_back(At("tick"));
      co_yield nullptr;
    }
  };
  Runner& runner = MakeRunner();
  Coroutine handle = runner.StartCoroutine(routine(trace, &gone));
  Player::Tick();
  // Takes effect at once, which is why the flag and the handle are checked before another frame
  // runs. The two later frames then show that nothing is resumed.
  Object::DestroyImmediate(runner);
  EXPECT_TRUE(gone) << "the frame and its locals are gone";
  EXPECT_FALSE(handle.IsRunning());
  Player::RunFrames(2);
  EXPECT_EQ(trace, (Lines{"tick@0", "tick@1"}));
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
  auto ticker = [](Lines& t, std::string name) -> Routine {
    for (;;) {
      // Yields before writing, so the start itself leaves no line and the trace begins with frame
      // 1.
      co_yield nullptr;
      t.push_back(At(name));
    }
  };
  Runner& disabled = MakeRunner("disabled");
  Runner& deactivated = MakeRunner("deactivated");
  disabled.StartCoroutine(ticker(trace, "disabled"));
  Coroutine handle = deactivated.StartCoroutine(ticker(trace, "deactivated"));
  disabled.SetEnabled(false);
  deactivated.GetGameObject().SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  // Activated again before any frame runs: the routine stays silent, which shows that deactivation
  // ends it for good and does not merely pause it.
  deactivated.GetGameObject().SetActive(true);
  Player::RunFrames(2);
  EXPECT_EQ(trace, (Lines{"disabled@1", "disabled@2"}));
}

TEST_F(Routines, StopByHandleByRoutineAndAll) {
  auto ticker = [](Lines& t, std::string name) -> Routine {
    for (;;) {
      co_yield nullptr;
      t.push_back(At(name));
    }
  };
  Runner& runner = MakeRunner();
  Runner& other = MakeRunner("other");
  Coroutine byHandle = runner.StartCoroutine(ticker(trace, "handle"));
  // Kept in a variable so the same Routine can be passed to StopCoroutine later and asked about
  // its state.
  Routine byRoutine = ticker(trace, "routine");
  runner.StartCoroutine(byRoutine);
  runner.StartCoroutine(ticker(trace, "rest"));
  Player::Tick();

  other.StopCoroutine(byHandle);  // not its routine: ignored
  runner.StopCoroutine(byHandle);
  runner.StopCoroutine(byRoutine);
  EXPECT_FALSE(byRoutine.IsRunning());
  EXPECT_FALSE(byRoutine.HasFinished()) << "stopped, not finished";
  Player::Tick();
  runner.StopAllCoroutines();
  Player::Tick();
  // All three tick in frame 1, only the unstopped one in frame 2, and none in frame 3 after
  // StopAllCoroutines.
  EXPECT_EQ(trace, (Lines{"handle@1", "routine@1", "rest@1", "rest@2"}));
}

TEST_F(Routines, AWaiterOfAStoppedRoutineKeepsWaiting) {
  auto forever = []() -> Routine {
    for (;;) co_yield nullptr;
  };
  auto waiter = [](Lines& t, Coroutine on) -> Routine {
    co_await on;
    t.push_back("resumed");
  };
  Runner& runner = MakeRunner();
  Coroutine target = runner.StartCoroutine(forever());
  Coroutine waiting = runner.StartCoroutine(waiter(trace, target));
  // Stopping is not finishing, so it does not wake those who wait. The waiter stays suspended and
  // still counts as running, whereas a normal end or an exception would resume it.
  runner.StopCoroutine(target);
  Player::RunFrames(3);
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(waiting.IsRunning());
}

TEST_F(Routines, ARoutineThatStopsItselfDoesNotResume) {
  auto routine = [](Lines& t, Runner& owner) -> Routine {
    // Called from the routine's own first step, inside StartCoroutine. Its coroutine frame has to
    // stay alive until the next suspension, because the code is still executing in it; only then
    // can it be dropped.
    owner.StopAllCoroutines();
    t.push_back("runs until its next wait");
    co_yield nullptr;
    t.push_back("never");
  };
  Runner& runner = MakeRunner();
  runner.StartCoroutine(routine(trace, runner));
  Player::RunFrames(2);
  EXPECT_EQ(trace, (Lines{"runs until its next wait"}));
}

TEST_F(Routines, RefusedStarts) {
  auto empty = []() -> Routine { co_return; };
  Runner& runner = MakeRunner("R");
  Routine once = empty();
  // The routine ends during the call, yet the handle is true: the result tells whether the start
  // was accepted, not whether the routine is still running.
  EXPECT_TRUE(runner.StartCoroutine(once));
  EXPECT_FALSE(runner.StartCoroutine(once)) << "a routine runs once";
  EXPECT_FALSE(runner.StartCoroutine(Routine{}));

  runner.GetGameObject().SetActive(false);
  EXPECT_FALSE(runner.StartCoroutine(empty()));
  EXPECT_TRUE(log.Contains(LogType::Error, "Coroutine couldn't be started because the game object 'R' is inactive."));
  // One error for each refusal so far: the second start of the same routine, the empty Routine and
  // the inactive object. The start on the destroyed component later adds none, so the count stays
  // at 3.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);

  runner.GetGameObject().SetActive(true);
  Object::DestroyImmediate(runner);
  EXPECT_FALSE(runner.StartCoroutine(empty())) << "destroyed: nothing, silently";
  EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsReported) {
  auto failing = [](Lines& t) -> Routine {
    co_yield nullptr;
    t.push_back("before the throw");
    throw std::runtime_error("routine failed");
  };
  auto waiter = [&](Lines& t) -> Routine {
    // The exception ends the inner routine and goes to the log; it is not rethrown here, so the
    // waiter resumes normally in the same frame.
    co_await failing(t);
    t.push_back(At("waiter resumes"));
  };
  auto badPredicate = [](Lines& t) -> Routine {
    co_await WaitUntil{[]() -> bool { throw std::logic_error("predicate failed"); }};
    t.push_back("never");
  };
  Runner& runner = MakeRunner();
  runner.StartCoroutine(waiter(trace));
  Routine predicateRoutine = badPredicate(trace);
  runner.StartCoroutine(predicateRoutine);
  Player::RunFrames(3);
  EXPECT_EQ(trace, (Lines{"before the throw", "waiter resumes@1"}));
  // The order matters: the predicate is not called while StartCoroutine runs the first step, or
  // its error would have been logged in frame 0, ahead of the throw in frame 1.
  EXPECT_EQ(log.Messages(LogType::Exception),
            (std::vector<std::string>{"std::runtime_error: routine failed", "std::logic_error: predicate failed"}));
  EXPECT_FALSE(predicateRoutine.IsRunning());
  // A routine ended by an exception counts as finished, unlike one that was stopped.
  EXPECT_TRUE(predicateRoutine.HasFinished());
}

}  // namespace
}  // namespace Velmarin::Testing
