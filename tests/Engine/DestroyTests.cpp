// Destruction: at the end of the frame, after a delay, at once; handles that read as none
// afterwards; what goes with an object and what stays.

#include <gtest/gtest.h>

#include "Platform/Engine/MissingReferenceException.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Component;
using Engine::FrameStage;
using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::ObjectRef;
using Engine::Player;
using Engine::Ref;
using Engine::Time;

// An empty fixture on top of EngineTest: it gives these tests their suite name and is the base of
// the parameterised suite below.
class Destruction : public EngineTest {};

TEST_F(Destruction, DestroyTakesEffectAtTheEndOfTheFrame) {
  Ref<GameObject> obj = MakeProbe("A").GetGameObject();
  // One tick beforehand gets A.Start out of the way, so the frame compared below holds the update
  // and destroy calls alone.
  Player::Tick();
  // Both flags start at the opposite of what is expected, so a hook that never runs fails the test
  // too.
  bool aliveAfterRoutines = false;
  bool aliveAfterDestroys = true;
  Player::AddFrameHook(FrameStage::AfterRoutines, [&] { aliveAfterRoutines = static_cast<bool>(obj); });
  Player::AddFrameHook(FrameStage::PostFrame, [&] { aliveAfterDestroys = static_cast<bool>(obj); });

  Object::Destroy(obj.Get());
  EXPECT_TRUE(obj) << "still there right after the call";
  EXPECT_EQ(Frame(), (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_TRUE(aliveAfterRoutines);
  EXPECT_FALSE(aliveAfterDestroys);
  EXPECT_TRUE(Frame().empty());
}

// One row of the table below. The loop that counts the frames stops at 100, so 100 means the
// object was still there.
struct DelayCase {
  float delay;
  float timeScale;
  int framesUntilGone;  // at 0.25 s per frame
};

class DelayedDestruction : public Destruction, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestruction, CountsGameTime) {
  const DelayCase c = GetParam();
  // With the virtual clock each tick is worth exactly 0.25 s, whatever the speed of the machine.
  Time::UseVirtualClock(0.25);
  Time::SetTimeScale(c.timeScale);
  Ref<GameObject> obj = GameObject::Create("A");
  Object::Destroy(obj.Get(), c.delay);
  int frames = 0;
  // The handle itself ends the loop once it reads as none. The cap is needed for time scale 0,
  // where the delay never runs out.
  while (obj && frames < 100) {
    Player::Tick();
    ++frames;
  }
  EXPECT_EQ(frames, c.framesUntilGone);
}

// At 0.25 s per tick a delay of 1.0 takes 4 ticks. 0.3 is not reached by 0.25 but is by 0.5, hence
// 2. Time scale 0.5 leaves 0.125 s of game time per tick, hence 8. A zero delay still waits for
// the end of one tick.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestruction,
                         ::testing::Values(DelayCase{0.0f, 1.0f, 1}, DelayCase{1.0f, 1.0f, 4},
                                           DelayCase{0.3f, 1.0f, 2}, DelayCase{1.0f, 0.5f, 8},
                                           DelayCase{1.0f, 0.0f, 100}));

TEST_F(Destruction, AnObjectGoesWithItsChildrenParentsFirst) {
  GameObject& parent = GameObject::Create("P");
  parent.AddComponent<Probe>();
  GameObject& child = GameObject::Create("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Probe>();
  Ref<GameObject> childRef = child;
  Journal().clear();

  Object::DestroyImmediate(parent);
  // The tree is taken in two passes, parent first in each: everything is disabled before anything
  // gets OnDestroy.
  EXPECT_EQ(Journal(), (Lines{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(childRef);
  // The child went with its parent; had it been detached instead, it would count as a root here.
  EXPECT_EQ(Engine::SceneManager::GetActiveScene().RootCount(), 0u);
}

TEST_F(Destruction, DestroyingAChildLeavesItsParent) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  Object::DestroyImmediate(child);
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
  EXPECT_FALSE(parent.IsDestroyed());
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObjectAndSiblings) {
  GameObject& obj = GameObject::Create("A");
  Probe& first = obj.AddComponent<Probe>();
  Probe& second = obj.AddComponent<Probe>();
  Ref<Probe> firstRef = first;
  Player::Tick();
  Object::Destroy(first);
  Journal().clear();
  Player::Tick();
  // The destroy waits for the end of the tick, so both probes still update. The final pair of
  // lines comes from the first probe alone.
  EXPECT_EQ(Journal(), (Lines{"A.Update", "A.Update", "A.LateUpdate", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(obj.GetComponent<Probe>(), &second);
  EXPECT_EQ(obj.ComponentCount(), 2u) << "the transform and the second probe";
  EXPECT_EQ(Frame(), (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(Destruction, TheTransformCannotBeDestroyedAlone) {
  GameObject& obj = GameObject::Create("A");
  Object::DestroyImmediate(obj.GetTransform());
  EXPECT_FALSE(obj.GetTransform().IsDestroyed());
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

TEST_F(Destruction, DestroyImmediateOfItselfDuringUpdateKeepsItsMemoryForTheFrame) {
  // The action runs inside A's own Update, so the destroy callbacks nest in it and their lines
  // come before the one pushed here.
  Probe::On("A.Update", [](Probe& p) {
    Object::DestroyImmediate(p.GetGameObject());
    // Still readable (the engine frees it at the end of the frame).
    Journal().push_back(p.GetName() + " destroyed=" + (p.IsDestroyed() ? "yes" : "no"));
  });
  MakeProbe("A");
  MakeProbe("B");
  // A gets no LateUpdate, while B, which comes after it, still has its whole frame.
  EXPECT_EQ(Frame(), (Lines{"A.Start", "B.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "A destroyed=yes", "B.Update",
                            "B.LateUpdate"}));
  EXPECT_EQ(Frame(), (Lines{"B.Update", "B.LateUpdate"}));
}

TEST_F(Destruction, RepeatedAndAbsentDestroysAreIgnored) {
  Probe& probe = MakeProbe("A");
  Object::Destroy(probe.GetGameObject());
  Object::Destroy(probe.GetGameObject());
  // A typed null pointer and an empty handle are both accepted without a throw.
  Object::Destroy(static_cast<Object*>(nullptr));
  Object::Destroy(ObjectRef{});
  Journal().clear();
  Player::Tick();
  EXPECT_EQ(Probe::Calls("OnDestroy"), (Lines{"A"}));
}

TEST_F(Destruction, OnDestroyMayDestroyMoreInTheSamePass) {
  Ref<GameObject> other = MakeProbe("B").GetGameObject();
  // The request is made while the destroy pass is running; B must still go in that pass, as just
  // one tick follows.
  Probe::On("A.OnDestroy", [&](Probe&) { Object::Destroy(other.Get()); });
  Object::Destroy(MakeProbe("A").GetGameObject());
  Player::Tick();
  EXPECT_FALSE(other);
  EXPECT_EQ(Probe::Calls("OnDestroy"), (Lines{"A", "B"}));
}

TEST_F(Destruction, AddingToADestroyedObjectThrows) {
  GameObject& obj = GameObject::Create("A");
  Object::DestroyImmediate(obj);
  // No tick has passed, so the object is still in memory and the call can reach it and throw.
  EXPECT_THROW(obj.AddComponent<Probe>(), Engine::MissingReferenceException);
}

class Handles : public EngineTest {};

TEST_F(Handles, ReadAsNoneOnceTheObjectIsDestroyed) {
  Probe& probe = MakeProbe("A");
  Ref<Probe> typed = probe;
  Ref<Component> base = typed;
  ObjectRef weak = typed;
  Ref<Probe> copy = typed;
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed.Get(), &probe);
  EXPECT_EQ(base.Get(), &probe);
  EXPECT_TRUE(Engine::IsAlive(weak));

  Object::Destroy(probe.GetGameObject());
  Player::Tick();
  EXPECT_FALSE(typed);
  EXPECT_EQ(typed.Get(), nullptr);
  EXPECT_FALSE(base);
  EXPECT_FALSE(Engine::IsAlive(weak));
  // Equality has two sides: dead handles of one object still match each other, and each also
  // equals nullptr.
  EXPECT_TRUE(typed == copy) << "handles of one object stay equal after it is gone";
  EXPECT_TRUE(typed == nullptr);
  EXPECT_THROW((void)typed->GetName(), Engine::MissingReferenceException);
}

TEST_F(Handles, AnUnsetHandleIsANullReference) {
  Ref<GameObject> unset;
  EXPECT_FALSE(unset);
  // A handle that was never set throws a different exception from one whose object is gone.
  EXPECT_THROW((void)unset->GetName(), System::NullReferenceException);
  EXPECT_FALSE(unset == Ref<GameObject>(GameObject::Create("A")));
}

TEST_F(Handles, CastToTheDynamicType) {
  Ref<Component> base = MakeProbe("A");
  // As looks at the real type behind the base handle and gives null where it does not fit.
  EXPECT_NE(base.As<Probe>(), nullptr);
  EXPECT_EQ(base.As<Engine::Transform>(), nullptr);
}

}  // namespace
}  // namespace Velmarin::Testing
