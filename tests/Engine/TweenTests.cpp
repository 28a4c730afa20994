// Tweens: easing values, timing on the virtual clock, loops, delays, relative and from
// values, callbacks, ending (kill, complete, target death, links), unscaled time, punches,
// shakes and the engine objects the shortcuts drive.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/Tweening/TweenMath.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/Image.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Quaternion;
using Engine::Time;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Tweening;

// Frames of a quarter second: tween times land exactly on frames.
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set after the base's set-up, so the quarter-second step is the one in force when the test
    // body starts.
    Time::UseVirtualClock(0.25);
  }
  static Transform& Make(const std::string& name) { return GameObject::Create(name).GetTransform(); }
  // x after each of `frames` frames.
  static std::vector<float> XOverFrames(Transform& t, int frames) {
    // The first entry is the value after one frame; the start value is not in the list.
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      Player::Tick();
      xs.push_back(t.LocalPosition().x);
    }
    return xs;
  }
};

// ---------------------------------------------------------------------------------------
// Easing curves

struct EaseCase {
  // A row gives a curve, the progress fed into it and the value it should return.
  Ease ease;
  // Progress through the tween, from 0 at its start to 1 at its end.
  float t;
  // The eased value; back curves leave the range 0 to 1 on the way, as the rows for OutBack and
  // InBack show.
  float expected;
};

class TweenEaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseValues, MatchHandComputedPoints) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    TweenCurves, TweenEaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::Unset, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InOutQuint, 0.5f, 0.5f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.14644661f}, EaseCase{Ease::InExpo, 0.9f, 0.5f},
                      EaseCase{Ease::OutExpo, 0.1f, 0.5f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutElastic, 0.075f, 1.0f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254f}));

TEST(TweenEaseEnds, EveryCurveRunsFromZeroToOne) {
  // Walks the enumerators by number, so it relies on the curves lying between Linear and
  // InOutBounce without gaps. A curve declared outside that span would not be tested.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << "ease " << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << "ease " << e;
  }
}

// The third argument replaces the default overshoot: the same point gives 1.0876975 in the table
// above and 1.125 with an overshoot of 2.
TEST(TweenEaseEnds, BackTakesItsOvershoot) {
  // a = -0.5: 0.25 * (3 * -0.5 + 2) + 1
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 2.0f), 1.125f, 1e-6f);
}

// ---------------------------------------------------------------------------------------
// Timing and loops

TEST_F(TweenTest, MovesOnTheFrameClockAndEndsInactive) {
  Transform& t = Make("A");
  Tween tween = DOLocalMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(t.LocalPosition().x, 0.0f) << "nothing before the first frame";
  // Four frames of 0.25 s cover the one second, a quarter of the way to 4 in each. The values are
  // exact in binary, so whole lists can be compared for equality.
  EXPECT_EQ(XOverFrames(t, 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Transform& t = Make("A");
  DOLocalMoveX(t, 4.0f, 1.0f);
  Player::RunFrames(2);
  // Half the time under OutQuad is 0.75 of the way, and 0.75 * 4 = 3; a linear tween would be at
  // 2.
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
}

struct LoopCase {
  LoopType type;
  // The x expected after each of nine frames. Two loops take eight, and the ninth shows that the
  // end value holds.
  std::vector<float> xs;
};

// Adds only the parameter interface, because TweenTest already derives from the framework's Test;
// TestWithParam would bring in a second Test base.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, TwoLoopsOfOneSecond) {
  Transform& t = Make("A");
  int steps = 0;
  int completes = 0;
  DOLocalMoveX(t, 4.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(2, GetParam().type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  EXPECT_EQ(XOverFrames(t, 9), GetParam().xs);
  // The step callback also fires for the final loop, so two loops give two steps but one
  // completion.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 1);
}

// The types differ from the fourth frame on. Restart shows 0 there, the start of loop two, and not
// 4; Yoyo turns round at 4 and ends at 0; Incremental starts its second loop from 4 and ends at 8.
INSTANTIATE_TEST_SUITE_P(TweenLoopTypes, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}},
                                           LoopCase{LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}},
                                           LoopCase{LoopType::Incremental, {1, 2, 3, 4, 5, 6, 7, 8, 8}}));

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
  Transform& t = Make("A");
  Tween tween = DOLocalMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Player::RunFrames(6);  // 1.5 s: halfway back
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
  Player::RunFrames(400);
  EXPECT_TRUE(tween.IsActive());
  // 406 frames of 0.25 s are 101.5 s, so 101 loops of one second are complete and one is half
  // done.
  EXPECT_EQ(tween.CompletedLoops(), 101);
  // A tween without an end reports an infinite length, which callers must expect when they
  // calculate with it.
  EXPECT_TRUE(std::isinf(tween.Duration()));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Transform& t = Make("A");
  DOLocalMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Player::Tick();
  // Moved during the delay to show which start is used. From 10 to 4 a quarter of the way is 10 -
  // 1.5 = 8.5; a start read at creation would have led to 1.
  t.SetLocalPosition({10.0f, 0.0f, 0.0f});
  Player::Tick();  // 0.5 s: the tween starts from 10
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 10.0f);
  Player::Tick();
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 8.5f);
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromJumpsAtOnce) {
  Transform& a = Make("A");
  a.SetLocalPosition({1.0f, 1.0f, 1.0f});
  // The values are offsets here: (1, 1, 1) plus (1, 2, 0) ends at (2, 3, 1).
  DOLocalMove(a, {1.0f, 2.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).SetRelative();
  Transform& b = Make("B");
  // From swaps the ends: the given 2 becomes the start and the present scale of 1 the goal, so
  // halfway it is 1.5.
  DOScale(b, 2.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(b.LocalScale(), (Vector3{2.0f, 2.0f, 2.0f})) << "From applies the start at once";
  Player::RunFrames(2);
  EXPECT_EQ(a.LocalPosition(), (Vector3{2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(b.LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
  Player::RunFrames(2);
  EXPECT_EQ(b.LocalScale(), Vector3::One());
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOthers) {
  Transform& t = Make("A");
  DOMoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
  Player::Tick();
  // Another writer changes x and z between two frames. The tween has to write y alone, or these
  // values would be lost in the next step.
  t.SetPosition({7.0f, t.Position().y, 3.0f});
  Player::Tick();
  EXPECT_EQ(t.Position(), (Vector3{7.0f, 2.0f, 3.0f}));
}

TEST_F(TweenTest, CallbacksFireInOrder) {
  Transform& t = Make("A");
  std::vector<std::string> calls;
  // The list is captured by reference and the text pointer by value, because the parameter is gone
  // once this lambda returns while the callback runs frames later. The frame number in front lets
  // one comparison check both order and timing.
  auto note = [&](const char* what) {
    return [&calls, what] { calls.push_back(std::to_string(Time::FrameCount()) + what); };
  };
  DOLocalMoveX(t, 1.0f, 0.5f)
      .OnStart(note("Start"))
      .OnUpdate(note("Update"))
      .OnStepComplete(note("Step"))
      .OnComplete(note("Complete"))
      .OnKill(note("Kill"));
  // One frame more than the tween needs, so a callback that fired after the kill would show up in
  // the list.
  Player::RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"1Start", "1Update", "2Update", "2Step", "2Complete", "2Kill"}));
}

TEST_F(TweenTest, ATweenMadeInACallbackStartsNextFrame) {
  Transform& t = Make("A");
  Tween second;
  DOLocalMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    // Created during the tween step of frame 1, with x already at 1. It takes its first step in
    // frame 2 and reaches 2, halfway to 3; stepping at once would have put x at 2 a frame early.
    second = DOLocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear);
  });
  Player::Tick();
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
  Player::Tick();
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
  EXPECT_TRUE(second.IsActive());
}

TEST_F(TweenTest, AThrowingCallbackIsReportedAndTheTweenGoesOn) {
  Transform& t = Make("A");
  DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnUpdate([] { throw std::runtime_error("boom"); });
  Player::RunFrames(2);
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
  // The callback throws in both frames and is reported both times. An exception neither stops the
  // tween nor removes the callback.
  EXPECT_EQ(log.Messages(LogType::Exception).size(), 2u);
}

// Adds nothing of its own; a coroutine needs a script component to run on.
class Host : public Engine::ScriptBehaviour {};

TEST_F(TweenTest, WaitForCompletionResumesARoutine) {
  Host& host = GameObject::Create("H").AddComponent<Host>();
  Transform& t = Make("A");
  int resumedAt = 0;
  // The lambda captures nothing and takes references as parameters. Parameters are kept in the
  // coroutine's frame, but captures would live in the temporary lambda, which is gone after this
  // statement while the routine is still waiting.
  host.StartCoroutine([](Transform& target, int& at) -> Engine::Routine {
    co_await DOLocalMoveX(target, 1.0f, 0.5f).WaitForCompletion();
    at = Time::FrameCount();
  }(t, resumedAt));
  Player::RunFrames(4);
  // Two frames finish the tween, but routines run before tweens within a frame, so the waiting
  // routine goes on in the next one.
  EXPECT_EQ(resumedAt, 3) << "the tween ends in frame 2, after that frame's routines";
}

// ---------------------------------------------------------------------------------------
// Ending

TEST_F(TweenTest, KillStopsWhereItIsKillCompleteJumpsToTheEnd) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  int completes = 0;
  Tween ta = DOLocalMoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Tween tb = DOLocalMoveX(b, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Player::Tick();
  ta.Kill();
  // With true the tween is first completed: B jumps to 4 and its OnComplete runs. The plain kill
  // leaves A at 1 and calls no completion, so the counter ends at 1.
  tb.Kill(true);
  Player::Tick();
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(ta.IsActive());
  ta.Kill();  // a dead handle does nothing
}

TEST_F(TweenTest, KillByTargetAndAll) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  DOLocalMoveX(a, 1.0f, 1.0f);
  DOScale(a, 2.0f, 1.0f);
  Tween other = DOLocalMoveX(b, 1.0f, 1.0f);
  EXPECT_TRUE(DOTween::IsTweening(a));
  // The result is the number of tweens ended: the move and the scale on A. The tween on B is
  // untouched and is the one KillAll finds.
  EXPECT_EQ(DOKill(a), 2);
  EXPECT_FALSE(DOTween::IsTweening(a));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(DOTween::KillAll(), 1);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DiesWithItsTarget) {
  GameObject& obj = GameObject::Create("A");
  bool killed = false;
  bool completed = false;
  Tween tween =
      DOLocalMoveX(obj.GetTransform(), 1.0f, 1.0f).OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
  Player::Tick();
  // The object goes at the end of the next frame, so the tween still steps once more and finds its
  // target missing in the frame after. It then ends through OnKill without counting as complete.
  Object::Destroy(obj);
  Player::Tick();  // still there during this frame's step; gone at its end
  EXPECT_FALSE(killed);
  Player::Tick();
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LinkedTweensEndWithTheirObject) {
  GameObject& owner = GameObject::Create("Owner");
  float value = 0.0f;
  // This tween drives a local float and has no engine object as target, so the link is the only
  // thing that ties its life to the owner.
  Tween tween =
      DOTween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f).SetEase(Ease::Linear).SetLink(owner);
  Player::Tick();
  Object::Destroy(owner);
  Player::RunFrames(2);
  EXPECT_FLOAT_EQ(value, 2.0f) << "it ran in the frame of the destruction, then died";
  EXPECT_FALSE(tween.IsActive());
}

struct LinkCase {
  // What the tween does when the linked object is switched off or destroyed.
  LinkBehaviour behaviour;
  // Whether the handle is still alive at the end; a paused tween counts as active.
  bool activeAfter;
  float valueAfterReenable;  // after 1 frame inactive and 1 frame active again
};

class TweenLinks : public TweenTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(TweenLinks, ByBehaviourWhileTheObjectIsInactive) {
  GameObject& owner = GameObject::Create("Owner");
  float value = 0.0f;
  Tween tween = DOTween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .SetLink(owner, GetParam().behaviour);
  Player::Tick();  // 1
  // The tween has made one step to 1. The owner stays inactive for a whole frame, so the tween
  // step runs once in that state before the owner returns.
  owner.SetActive(false);
  Player::Tick();
  owner.SetActive(true);
  Player::Tick();
  EXPECT_EQ(tween.IsActive(), GetParam().activeAfter);
  EXPECT_FLOAT_EQ(value, GetParam().valueAfterReenable);
}

// A full step adds 1 per frame. KillOnDestroy ignores the switch-off and reaches 3; KillOnDisable
// ends at 1; PauseOnDisable stays paused at 1 even after the owner returns; with PlayOnEnable the
// tween misses one frame and gets to 2; CompleteAndKillOnDisable jumps to the end value 4.
INSTANTIATE_TEST_SUITE_P(TweenLinkBehaviours, TweenLinks,
                         ::testing::Values(LinkCase{LinkBehaviour::KillOnDestroy, true, 3.0f},
                                           LinkCase{LinkBehaviour::KillOnDisable, false, 1.0f},
                                           LinkCase{LinkBehaviour::PauseOnDisable, true, 1.0f},
                                           LinkCase{LinkBehaviour::PauseOnDisablePlayOnEnable, true, 2.0f},
                                           LinkCase{LinkBehaviour::CompleteAndKillOnDisable, false, 4.0f}));

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZero) {
  Transform& scaled = Make("S");
  Transform& unscaled = Make("U");
  Time::SetTimeScale(0.0f);
  DOLocalMoveX(scaled, 1.0f, 0.5f).SetEase(Ease::Linear);
  // SetUpdate(true) puts the tween on unscaled time. One frame of 0.25 s is then half of its 0.5
  // s, while the scaled tween gets a delta of 0.
  DOLocalMoveX(unscaled, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Player::Tick();
  EXPECT_EQ(scaled.LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, HandlesFromBeforeAResetStayDead) {
  Transform& t = Make("A");
  Tween old = DOLocalMoveX(t, 1.0f, 1.0f);
  Player::Reset();
  // The reset brings back the default step, so the quarter second has to be set again.
  Time::UseVirtualClock(0.25);
  Transform& fresh = Make("B");
  Tween now = DOLocalMoveX(fresh, 1.0f, 1.0f);
  // A tween made after the reset must not bring the old handle back to life: the two are told
  // apart, and only the new one is counted.
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(now.IsActive());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, PauseAndPlay) {
  Transform& t = Make("A");
  Tween tween = DOLocalMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
  Player::Tick();
  tween.Pause();
  Player::Tick();
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  Player::Tick();
  // Of three frames the paused one does not count, so the tween is at 2 of 4 and goes on from
  // where it stopped.
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
}

// ---------------------------------------------------------------------------------------
// Punches, shakes, rotations

TEST_F(TweenTest, PunchScaleSwingsOnceAndReturns) {
  // Half the usual step, because the swing peaks at 0.125 s; frames of 0.25 s would step over the
  // peak and see only the return.
  Time::UseVirtualClock(0.125);
  Transform& t = Make("A");
  // 10 swings per second over 0.25 s: 2 segments, out to +0.1 and back.
  DOPunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.0f);
  Player::Tick();
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.1f);
  Player::Tick();
  EXPECT_EQ(t.LocalScale(), Vector3::One());
}

TEST_F(TweenTest, PunchSwingsDecayWithElasticityAndEndAtTheStart) {
  Transform& t = Make("A");
  t.SetLocalPosition({2.0f, 0.0f, 0.0f});
  // 4 segments: +1, -0.5 * 3/4, +2/4, back to 0.
  DOPunchPosition(t, {1.0f, 0.0f, 0.0f}, 1.0f, 4, 0.5f);
  // Around the start of 2: 2 + 1, 2 - 0.375, 2 + 0.5 and back to 2. Elasticity scales the backward
  // swings, and the factors 3/4 and 2/4 are the decay over the four segments.
  EXPECT_EQ(XOverFrames(t, 4), (std::vector<float>{3.0f, 1.625f, 2.5f, 2.0f}));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
  // Finer steps sample the shake at many points. 0.05 has no exact binary form, so the loop below
  // asks the tween whether it is done and does not count frames.
  Time::UseVirtualClock(0.05);
  Transform& t = Make("A");
  t.SetLocalPosition({1.0f, 1.0f, 1.0f});
  Tween shake = DOShakePosition(t, 1.0f, 0.5f, 10);
  bool moved = false;
  while (shake.IsActive()) {
    Player::Tick();
    const Vector3 d = t.LocalPosition() - Vector3::One();
    // The strength limits each axis by itself, so the distance from the start may be longer than
    // 0.5.
    EXPECT_LE(std::fabs(d.x), 0.5f + 1e-6f);
    EXPECT_LE(std::fabs(d.y), 0.5f + 1e-6f);
    // Guards against a shake that never moves, which would pass the limits above.
    moved = moved || d.SqrMagnitude() > 0.0f;
  }
  EXPECT_TRUE(moved);
  // Compared exactly: the end must put back the start value itself, with no rounding left over.
  EXPECT_EQ(t.LocalPosition(), Vector3::One());
}

TEST_F(TweenTest, RotationsGoTheShortWayUnlessBeyond360) {
  Transform& fast = Make("F");
  Transform& beyond = Make("B");
  // From 0 to 350 is 10 degrees backwards, so halfway it reads as -5, that is 355.
  DOLocalRotate(fast, {0.0f, 0.0f, 350.0f}, 1.0f).SetEase(Ease::Linear);
  // A turn of 360 ends where it starts, so the short way would not move at all. FastBeyond360
  // keeps the full angle and stands at 180 halfway.
  DOLocalRotate(beyond, {0.0f, 360.0f, 0.0f}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Player::RunFrames(2);
  const Vector3 f = Detail::ToEuler(fast.LocalRotation());
  const Vector3 b = Detail::ToEuler(beyond.LocalRotation());
  EXPECT_NEAR(f.z, 355.0f, 1e-3f) << "-10 degrees the short way, half done";
  EXPECT_NEAR(b.y, 180.0f, 1e-3f);
}

TEST(TweenMath, EulerAnglesRoundTrip) {
  // The angles stay within 0 to 360 and keep x away from 90 and 270, where different pairs of y
  // and z describe the same rotation and a round trip could not return the original numbers.
  for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 0}, Vector3{0, 270, 5}, Vector3{80, 0, 190}}) {
    const Vector3 back = Detail::ToEuler(Quaternion::Euler(e.x, e.y, e.z));
    EXPECT_NEAR(back.x, e.x, 1e-3f);
    EXPECT_NEAR(back.y, e.y, 1e-3f);
    EXPECT_NEAR(back.z, e.z, 1e-3f);
  }
}

// ---------------------------------------------------------------------------------------
// Other targets

TEST_F(TweenTest, FadesChangeAlphaOnly) {
  auto& image = GameObject::Create("I").AddComponent<Engine::UI::Image>();
  image.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  auto& sprite = GameObject::Create("S").AddComponent<Engine::SpriteRenderer>();
  auto& group = GameObject::Create("G").AddComponent<Engine::UI::CanvasGroup>();
  // Three kinds of target go through the same shortcut name. The fill tween shares the image with
  // a fade, so the test also shows that two tweens on one object do not disturb each other.
  DOFade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
  DOFade(sprite, 0.0f, 0.5f).SetEase(Ease::Linear);
  DOFade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  DOFillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Player::Tick();
  // Red must survive the fade, as only alpha goes halfway to 0. The fill takes twice as long and
  // has lost just a quarter.
  EXPECT_EQ(image.GetColor(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(sprite.GetColor(), (Color{1.0f, 1.0f, 1.0f, 0.5f}));
  EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
}

TEST_F(TweenTest, MaterialFloatChangesAreRecorded) {
  auto material = Engine::Material::Create("Dissolve");
  material->SetFloat("_DissolveAmount", 0.0f);
  // Removes the entry written by the line above, so the history holds only what the tween writes.
  material->ClearHistory();
  DOFloat(*material, 1.0f, "_DissolveAmount", 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  Player::RunFrames(4);
  const auto history = material->History("_DissolveAmount");
  // The delay ends in frame 1 and the tween runs through frames 2 and 3, one entry for each. The
  // fourth frame adds none, since the tween is over.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].frame, 1);
  EXPECT_EQ(history[0].value, 0.0f) << "the start, at the end of the delay";
  EXPECT_EQ(history[1].value, 0.5f);
  EXPECT_EQ(history[2].frame, 3);
  EXPECT_EQ(history[2].value, 1.0f);
}

TEST_F(TweenTest, AReleasedMaterialEndsItsTween) {
  auto material = Engine::Material::Create("M");
  Tween tween = DOFloat(*material, 1.0f, "_Amount", 1.0f);
  // Gives up the test's hold on the material. The tween does not keep it alive, and the next step
  // notices that it is gone and ends the tween.
  material.reset();
  Player::Tick();
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace Velmarin::Testing
