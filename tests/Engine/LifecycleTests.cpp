// Lifecycle callbacks: their order over frames, with components added, destroyed, disabled
// and deactivated along the way, and exceptions leaving them.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Ref;
using Engine::Time;

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, OrderOverFramesWithAComponentAddedAndOneDestroyedDuringUpdate) {
  MakeProbe("A");
  // The Ref turns false once its object is destroyed, so it can be tested at the end, when a plain
  // pointer could not.
  Ref<GameObject> b = MakeProbe("B").GetGameObject();
  Probe::On("A.Update", [&](Probe&) {
    // The hook runs in each of A's updates; the guard limits the changes to the second frame.
    if (Time::FrameCount() != 2) return;
    MakeProbe("C");
    Object::Destroy(b.Get());
  });

  // Awake and OnEnable run while the component is being added, before any frame.
  EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  const std::vector<Lines> frames = {
      {"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
      // C wakes inside A's Update but waits for its Start; B, destroyed during Update, still
      // takes part in the rest of the frame and goes at its end.
      {"A.Update", "C.Awake", "C.OnEnable", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"},
      {"C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"},
      {"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Frame() runs one frame and returns its callbacks; the label counts from 1, as FrameCount
    // does in the hook.
    EXPECT_EQ(Frame(), frames[i]) << "frame " << i + 1;
  }
  EXPECT_FALSE(b);
}

TEST_F(Lifecycle, AComponentAddedDuringStartStartsInTheSameFrame) {
  MakeProbe("A");
  // A is already awake here, but its Start is still pending, so the hook is in time.
  Probe::On("A.Start", [](Probe&) { MakeProbe("D"); });
  Journal().clear();
  // D joins the round of Starts that is under way, so it also takes part in the updates of this
  // frame.
  EXPECT_EQ(Frame(), (Lines{"A.Start", "D.Awake", "D.OnEnable", "D.Start", "A.Update", "D.Update", "A.LateUpdate",
                            "D.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationToWake) {
  GameObject& obj = GameObject::Create("A");
  // The object has to be inactive before the Probe is added, or Awake would run at once.
  obj.SetActive(false);
  obj.AddComponent<Probe>();
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());

  Journal().clear();
  obj.SetActive(true);
  // The first activation runs Awake and OnEnable immediately; Start waits for the next frame.
  EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable"}));
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));

  Journal().clear();
  // Going off and on again repeats the OnDisable and OnEnable pair, while Awake and Start stay
  // one-time calls.
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"A.OnDisable", "A.OnEnable"})) << "no second Awake";
  EXPECT_EQ(Frame(), (Lines{"A.Update", "A.LateUpdate"})) << "no second Start";
}

TEST_F(Lifecycle, ADisabledComponentAwakesButNeitherStartsNorUpdates) {
  Probe& probe = MakeProbe("A");
  // MakeProbe returns a component that is already awake and enabled, so disabling it adds an
  // OnDisable after those two calls.
  probe.SetEnabled(false);
  EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  EXPECT_TRUE(Frame().empty());
  // The skipped Start stays pending and is made up for once the component is enabled again.
  EXPECT_FALSE(probe.HasStarted());

  Journal().clear();
  probe.SetEnabled(true);
  EXPECT_EQ(Journal(), (Lines{"A.OnEnable"}));
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentEnabledDuringUpdateStartsBeforeItsFirstUpdate) {
  MakeProbe("A");
  Probe& b = MakeProbe("B");
  b.SetEnabled(false);
  Probe::On("A.Update", [&](Probe&) { b.SetEnabled(true); });
  Journal().clear();
  // B gets OnEnable at once, but the Starts of this frame are over, so both its Start and its
  // Update wait.
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "B.OnEnable", "A.LateUpdate"}));
  // The hook enables B again in this frame; as B is already enabled, no second OnEnable appears.
  EXPECT_EQ(Frame(), (Lines{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDisabledInItsAwakeGetsNoOnEnable) {
  // The hook must be in place before MakeProbe, because Awake runs inside that call.
  Probe::On("A.Awake", [](Probe& p) { p.SetEnabled(false); });
  Probe& probe = MakeProbe("A");
  // Enabling is decided after Awake returns, so there is neither an OnEnable nor a matching
  // OnDisable.
  EXPECT_EQ(Journal(), (Lines{"A.Awake"}));
  EXPECT_FALSE(probe.IsActiveAndEnabled());
  EXPECT_TRUE(Frame().empty());
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsChildren) {
  GameObject& parent = GameObject::Create("P");
  parent.AddComponent<Probe>();
  GameObject& child = GameObject::Create("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Probe>();
  // This frame gets the Starts out of the way, so the frames checked later hold updates alone.
  Player::Tick();

  Journal().clear();
  parent.SetActive(false);
  EXPECT_EQ(Journal(), (Lines{"P.OnDisable", "C.OnDisable"}));
  // Only the parent's flag changes; the child is inactive because an object above it is.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(Frame().empty());

  // A child that is inactive itself stays out when its parent comes back.
  child.SetActive(false);
  Journal().clear();
  parent.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"P.OnEnable"}));
  EXPECT_EQ(Frame(), (Lines{"P.Update", "P.LateUpdate"}));
}

TEST_F(Lifecycle, AThrowingUpdateIsReportedAndCalledAgainNextFrame) {
  Probe& thrower = MakeProbe("A");
  MakeProbe("B");
  // The Probe writes its line before running the hook, so A.Update is in the journal although it
  // throws.
  Probe::On("A.Update", [](Probe&) { throw System::InvalidOperationException("boom"); });
  // The first frame throws too, which makes two exceptions together with the frame below.
  Player::Tick();
  EXPECT_EQ(Frame(), (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}))
      << "the frame goes on past the exception";

  const auto lines = log.Lines();
  std::vector<Engine::ConsoleLine> exceptions;
  for (const auto& line : lines) {
    if (line.type == LogType::Exception) exceptions.push_back(line);
  }
  ASSERT_EQ(exceptions.size(), 2u) << "one line per frame";
  EXPECT_EQ(exceptions[0].message, "System.InvalidOperationException: boom");
  ASSERT_TRUE(exceptions[0].hasContext);
  // The console line holds a weak reference to its component, so it has to be locked before
  // comparing.
  EXPECT_EQ(exceptions[0].context.lock().get(), &thrower);
}

TEST_F(Lifecycle, ExceptionsInAwakeAndStartDoNotSkipTheLaterCallbacks) {
  // An exception leaving Awake is logged and does not escape from MakeProbe; the component goes on
  // to Start and Update.
  Probe::On("A.Awake", [](Probe&) { throw std::runtime_error("awake failed"); });
  Probe::On("A.Start", [](Probe&) { throw std::runtime_error("start failed"); });
  MakeProbe("A");
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
  EXPECT_EQ(Frame(), (Lines{"A.Update", "A.LateUpdate"})) << "Start runs once even when it threw";
  // Two messages for two frames: the Start that threw is not tried again. A standard exception is
  // logged with its type name in front.
  EXPECT_EQ(log.Messages(LogType::Exception),
            (std::vector<std::string>{"std::runtime_error: awake failed", "std::runtime_error: start failed"}));
}

TEST_F(Lifecycle, AComponentReenabledBeforeItsStartStartsOnce) {
  Probe& probe = MakeProbe("A");
  probe.SetEnabled(false);
  // Two OnEnable calls come before the first frame, yet they must not lead to two Starts.
  probe.SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
}

}  // namespace
}  // namespace Velmarin::Testing
