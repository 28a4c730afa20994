// Frame times on the virtual clock, the time scale, and the seeded random generator.

#include <gtest/gtest.h>

#include <set>

#include "Platform/Engine/Random.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::LogType;
using Engine::Player;
using Engine::Random;
using Engine::Time;

// Checks how frame counts, frame lengths and totals follow from the clock step and the time scale.
// The tests set the clock first, run frames through Player, then read the totals.
class Times : public EngineTest {};

TEST_F(Times, TheVirtualClockAdvancesOneStepPerFrame) {
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::ScaledTime(), 0.0f);
  EXPECT_DOUBLE_EQ(Time::FrameStep(), 1.0 / 60.0) << "the default step";
  Time::UseVirtualClock(0.25);
  Player::RunFrames(2);
  // Set between frames, so the finished frame keeps its length of 0.25 and the third frame is the
  // first to be halved.
  Time::SetTimeScale(0.5f);
  EXPECT_EQ(Time::DeltaTime(), 0.25f) << "a new scale applies from the next frame";
  Player::Tick();

  EXPECT_EQ(Time::FrameCount(), 3);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.25f);
  EXPECT_EQ(Time::DeltaTime(), 0.125f);
  EXPECT_EQ(Time::UnscaledTime(), 0.75f);
  // Two frames at scale 1 and one at 0.5: 0.25 + 0.25 + 0.125.
  EXPECT_EQ(Time::ScaledTime(), 0.625f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.75f);
  EXPECT_TRUE(Time::IsVirtualClock());
}

TEST_F(Times, RunForCountsUnscaledSeconds) {
  Time::UseVirtualClock(0.25);
  // At scale 0 the scaled time stands still, so a run that counted scaled seconds would never
  // reach its end.
  Time::SetTimeScale(0.0f);
  Player::RunFor(1.0);
  EXPECT_EQ(Time::FrameCount(), 4);
  // 0.1 s is shorter than the step of 0.25, yet it costs one whole frame; a length of zero runs
  // none.
  Player::RunFor(0.1);
  EXPECT_EQ(Time::FrameCount(), 5) << "at least one frame";
  Player::RunFor(0.0);
  EXPECT_EQ(Time::FrameCount(), 5);
}

TEST_F(Times, InvalidSettingsAreRefused) {
  // A negative scale is logged and the old scale stays, while a bad step or fixed delta throws.
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_THROW(Time::UseVirtualClock(0.0), System::ArgumentOutOfRangeException);
  EXPECT_THROW(Time::SetFixedDeltaTime(-0.02f), System::ArgumentOutOfRangeException);
}

TEST_F(Times, ResetReturnsToTheStart) {
  Time::UseVirtualClock(0.5);
  Time::SetTimeScale(2.0f);
  Player::RunFrames(3);
  Player::Reset();
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::UnscaledTimeAsDouble(), 0.0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_DOUBLE_EQ(Time::FrameStep(), 1.0 / 60.0);
}

class RandomNumbers : public EngineTest {};

TEST_F(RandomNumbers, ASeedGivesOneSequence) {
  // Nine draws, floats and then an integer, so a comparison covers both kinds. Integers below 1000
  // convert to float exactly.
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 8; ++i) values.push_back(Random::Value());
    values.push_back(static_cast<float>(Random::Range(0, 1000)));
    return values;
  };
  Random::InitState(7);
  const auto first = draw();
  Random::InitState(7);
  EXPECT_EQ(draw(), first);
  Random::InitState(8);
  EXPECT_NE(draw(), first);

  Random::InitState(7);
  (void)Random::Value();
  // Saved after one draw, so restoring has to return to the middle of a sequence, which a plain
  // reseed could not do.
  const Random::State saved = Random::GetState();
  const float next = Random::Value();
  Random::SetState(saved);
  EXPECT_EQ(Random::Value(), next);

  Player::Reset();
  const auto afterReset = draw();
  Random::InitState(Random::DefaultSeed);
  EXPECT_EQ(draw(), afterReset) << "the reset reseeds with the default seed";
}

TEST_F(RandomNumbers, RangesAndTheirEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3) << "the upper end is excluded";
    seen.insert(v);
    // The float overload may return its upper end, unlike the integer one, hence LE here and LT
    // above.
    const float f = Random::Range(0.9f, 1.1f);
    ASSERT_GE(f, 0.9f);
    ASSERT_LE(f, 1.1f);
    const auto p = Random::InsideUnitCircle();
    ASSERT_LE(p.SqrMagnitude(), 1.0f + 1e-6f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace Velmarin::Testing
