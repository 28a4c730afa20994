// Sequences: placing tweens, intervals and callbacks on a timeline, start values read when
// the sequence reaches a tween, loops of a whole sequence, a sequence-level ease, and the
// rules for what may be added.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Time;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Tweening;

// Runs sequences on frames of a quarter second, a step that binary floats hold exactly, so the
// ends of tweens fall exactly on frames. The tests build a sequence before the first frame, step
// the player, and read the targets at known times. MoveX is linear, which makes a position
// directly readable as progress: a move to 1 over 0.5 s stands at 0.5 after one frame.
class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set after the base's set-up, so nothing done there can replace the step.
    Time::UseVirtualClock(0.25);
  }
  static Transform& Make(const std::string& name) { return GameObject::Create(name).GetTransform(); }
  // The ease is named because a tween without one follows OutQuad, and the positions would no
  // longer be proportional to time.
  static Tween MoveX(Transform& t, float x, float seconds) { return DOLocalMoveX(t, x, seconds).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendIntervalJoinAndCallbackOnOneTimeline) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  std::vector<int> callbackFrames;
  int completes = 0;
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(a, 1.0f, 0.5f))                                              // 0 .. 0.5
      .AppendInterval(0.25f)                                                  // .. 0.75
      .Append(MoveX(b, 2.0f, 0.5f))                                           // 0.75 .. 1.25
      .Join(DOScale(b, 3.0f, 0.25f).SetEase(Ease::Linear))                    // 0.75 .. 1.0
      .AppendCallback([&] { callbackFrames.push_back(Time::FrameCount()); })  // 1.25
      .OnComplete([&] { ++completes; });
  // 0.5 + 0.25 + 0.5. The joined scale lies inside the second move and the callback has no length,
  // so neither adds to it.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

  Player::Tick();
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.5f);
  Player::RunFrames(2);  // 0.75: b starts
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
  // The move begins exactly at 0.75, so in this frame it has started but covered no distance.
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 0.0f);
  EXPECT_EQ(b.LocalScale(), Vector3::One());
  Player::Tick();  // 1.0
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 1.0f);
  EXPECT_EQ(b.LocalScale(), (Vector3{3.0f, 3.0f, 3.0f}));
  EXPECT_TRUE(callbackFrames.empty());
  Player::Tick();  // 1.25
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 2.0f);
  // The callback at 1.25 s fires in frame 5, as 5 * 0.25 = 1.25, the same frame that completes the
  // sequence.
  EXPECT_EQ(callbackFrames, (std::vector<int>{5}));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenStartsFromWhereTheSequenceLeftItsTarget) {
  Transform& coin = Make("Coin");
  coin.SetLocalPosition({1.0f, 0.0f, 0.0f});
  Sequence s = DOTween::Sequence();
  // Relative, so the coin goes from 1 to 1 + 2 = 3.
  s.Append(DOLocalMove(coin, {2.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).SetRelative())
      .Append(MoveX(coin, 10.0f, 0.5f));
  Player::RunFrames(2);
  EXPECT_FLOAT_EQ(coin.LocalPosition().x, 3.0f);
  Player::Tick();
  // Halfway from 3 to 10 is 6.5. A start value read when the tween was appended would have been 1,
  // giving 5.5.
  EXPECT_FLOAT_EQ(coin.LocalPosition().x, 6.5f) << "the second move started at 3";
}

TEST_F(SequenceTest, InsertAndPrependPlaceByTime) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Sequence s = DOTween::Sequence();
  // Prepending pushes what is already placed back by the new tween's length: A was inserted at 0.5
  // and now starts at 0.5 + 0.25 = 0.75.
  s.Insert(0.5f, MoveX(a, 1.0f, 0.25f)).Prepend(MoveX(b, 1.0f, 0.25f));  // b 0 .. 0.25, a 0.75 .. 1.0
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Player::Tick();
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 1.0f);
  Player::RunFrames(2);
  // At 0.75 A is only at its start, which shows that the shift took place; unshifted it would have
  // been finished.
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.0f);
  Player::Tick();
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndFireCallbacksEachLoop) {
  Transform& t = Make("A");
  int starts = 0;
  int steps = 0;
  Sequence s = DOTween::Sequence();
  // The callback sits at time 0 of the timeline, so it fires again whenever a loop starts over.
  s.AppendCallback([&] { ++starts; }).Append(MoveX(t, 1.0f, 0.5f)).SetLoops(3).OnStepComplete([&] { ++steps; });
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    Player::Tick();
    xs.push_back(t.LocalPosition().x);
  }
  // A frame that lands on the end of a loop already shows the start of the next, hence 0 at 0.5 s
  // and 1.0 s. The third loop has no successor and stays at 1.
  EXPECT_EQ(xs, (std::vector<float>{0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheSequenceBack) {
  Transform& t = Make("A");
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(t, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    Player::Tick();
    xs.push_back(t.LocalPosition().x);
  }
  // The second loop runs the timeline backwards, so the sequence ends where it began.
  EXPECT_EQ(xs, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
}

TEST_F(SequenceTest, NestedLoopsCountInTheLength) {
  // The question-mark pattern: a yoyo of 4 loops, then a last tween.
  Transform& mark = Make("Mark");
  mark.SetLocalScale({1.25f, 1.25f, 1.25f});
  bool hidden = false;
  Sequence s = DOTween::Sequence();
  s.Append(DOScale(mark, 1.0f, 0.25f).SetLoops(4, LoopType::Yoyo)).Append(DOScale(mark, 0.0f, 0.25f)).OnComplete([&] {
    hidden = true;
  });
  // The looped tween fills 4 * 0.25 = 1 s of the timeline, and the last tween adds 0.25.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Player::RunFrames(4);
  // Out and back twice: an even number of yoyo loops returns to the starting scale, and the shrink
  // to 0 then begins from 1.25.
  EXPECT_FLOAT_EQ(mark.LocalScale().x, 1.25f) << "four yoyo loops end where they began";
  Player::Tick();
  EXPECT_FLOAT_EQ(mark.LocalScale().x, 0.0f);
  EXPECT_TRUE(hidden);
}

TEST_F(SequenceTest, TheSequenceEaseMapsItsWholeTimeline) {
  Transform& t = Make("A");
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(t, 4.0f, 1.0f)).SetEase(Ease::OutQuad);
  Player::RunFrames(2);
  // The ease bends the sequence's time: halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the linear
  // move inside is at 0.75 * 4 = 3.
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
}

TEST_F(SequenceTest, AChildWhoseTargetDiesKillsTheSequence) {
  Transform& a = Make("A");
  GameObject& bObj = GameObject::Create("B");
  bool killed = false;
  bool completed = false;
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(a, 1.0f, 0.5f))
      .Append(MoveX(bObj.GetTransform(), 1.0f, 0.5f))
      .OnKill([&] { killed = true; })
      .OnComplete([&] { completed = true; });
  Player::Tick();
  // B is destroyed while A's move is still running. A finishes at 0.5 s, and the sequence dies in
  // the following frame, when B's move is due. That end counts as a kill, so OnComplete stays
  // silent.
  Object::Destroy(bObj);
  Player::RunFrames(2);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsChildren) {
  Transform& t = Make("A");
  Tween child = MoveX(t, 1.0f, 1.0f);
  Sequence s = DOTween::Sequence();
  s.Append(child);
  Player::Tick();
  child.Kill();  // refused: the sequence owns it
  EXPECT_TRUE(child.IsActive());
  EXPECT_FALSE(log.Messages(LogType::Warning).empty());
  // Ending the owner is what ends the child; the handle kept from before nesting reports it.
  s.Kill();
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, RefusesWhatCannotBeAdded) {
  Transform& t = Make("A");
  Tween running = MoveX(t, 1.0f, 1.0f);
  Player::Tick();  // started
  Sequence s = DOTween::Sequence();
  // A tween that has already run a frame on its own is refused with an error, and the sequence
  // stays empty.
  s.Append(running);
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);

  Tween endless = MoveX(t, 2.0f, 0.5f).SetLoops(-1);
  // An endless tween would give the timeline no end, so it is cut to a single loop of 0.5 s. No
  // error is logged for this: the count at the end of the test is 2, one for each refused Append.
  s.Append(endless);
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f) << "endless inside a sequence plays once";
  // This frame starts the sequence, and from then on its timeline is fixed.
  Player::Tick();
  s.Append(MoveX(t, 3.0f, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f) << "a started sequence does not change";
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

TEST_F(SequenceTest, KillByTargetLeavesSequencesAlone) {
  Transform& t = Make("A");
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(t, 1.0f, 1.0f));
  // The child drives the transform but belongs to the sequence, and the sequence has no target of
  // its own yet, so nothing matches. After SetTarget the same call finds the sequence and reports
  // one kill.
  EXPECT_EQ(DOTween::Kill(t), 0);
  EXPECT_TRUE(s.IsActive());
  s.SetTarget(t);
  EXPECT_EQ(DOTween::Kill(t), 1);
}

}  // namespace
}  // namespace Velmarin::Testing
