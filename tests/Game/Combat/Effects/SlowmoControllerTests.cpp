// Slow motion: the game clock runs slow for a span of real time, measured on the unscaled
// clock while the scaled one crawls, and is restored by a timer that needs no live owner.

#include <gtest/gtest.h>

#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Time.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

class SlowmoTest : public PlayTest {
 protected:
  SlowmoController& Controller() {
    auto& controller = *Prefab("Prefabs/Effects/SlowmoController", Engine::Vector3::Zero()).GetComponent<SlowmoController>();
    Frames(1);  // its first frame takes the physics step in force
    return controller;
  }
};

TEST_F(SlowmoTest, LastsItsDurationInRealTimeWhileTheGameClockCrawls) {
  SlowmoController& slowmo = Controller();
  const float fixedStep = Engine::Time::FixedDeltaTime();
  const double realStart = Engine::Time::UnscaledTimeAsDouble();
  const double gameStart = Engine::Time::ScaledTimeAsDouble();

  slowmo.ActivateSlowmo(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep * 0.25f);

  // 0.25 s of real time is 15 frames of 1/60 s; the 14th still runs slow.
  Frames(14);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep);
  EXPECT_NEAR(Engine::Time::UnscaledTimeAsDouble() - realStart, 0.25, 1e-9);
  // About one sixteenth of a second of game time went by.
  EXPECT_NEAR(Engine::Time::ScaledTimeAsDouble() - gameStart, 0.0625, 1e-6);
}

TEST_F(SlowmoTest, SwitchedOffChangesNothing) {
  SlowmoController& slowmo = Controller();
  slowmo.isOn = false;
  const float fixedStep = Engine::Time::FixedDeltaTime();
  slowmo.ActivateSlowmo(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep);
}

TEST_F(SlowmoTest, DurationsBelowAMillisecondRestoreWithinTheCall) {
  SlowmoController& slowmo = Controller();
  const float fixedStep = Engine::Time::FixedDeltaTime();
  for (float duration : {0.0009f, 0.0f, -1.0f}) {
    slowmo.ActivateSlowmo(duration, 0.25f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f) << duration;
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep) << duration;
  }
}

TEST_F(SlowmoTest, RestoresAlsoWhenTheControllerIsGone) {
  SlowmoController& slowmo = Controller();
  const float fixedStep = Engine::Time::FixedDeltaTime();
  slowmo.ActivateSlowmo(0.5f, 0.1f);
  Engine::Object::Destroy(slowmo.GetGameObject());
  Frames(2);
  EXPECT_FALSE(SlowmoController::Instance);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.1f);
  Frames(30);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep);
}

TEST_F(SlowmoTest, OverlappingCallsAreRestoredByTheFirstToFinish) {
  SlowmoController& slowmo = Controller();
  slowmo.ActivateSlowmo(0.5f, 0.5f);  // 30 frames
  Frames(6);
  slowmo.ActivateSlowmo(0.25f, 0.25f);  // 15 frames from here
  Frames(15);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  // The first call's timer still runs out later and leaves normal speed as it is.
  Frames(20);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(SlowmoTest, APauseLeavesThePhysicsStepAlone) {
  SlowmoController& slowmo = Controller();
  const float fixedStep = Engine::Time::FixedDeltaTime();
  slowmo.ActivateSlowmo(0.1f, 0.0f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), fixedStep);
  Frames(7);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(SlowmoTest, OneControllerPerSceneAndTheNextTakesOverWhenItGoes) {
  SlowmoController& first = Controller();
  EXPECT_EQ(SlowmoController::Instance.Get(), &first);
  Engine::Ref<Engine::GameObject> second = Prefab("Prefabs/Effects/SlowmoController", Engine::Vector3::Zero());
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(SlowmoController::Instance.Get(), &first);

  Engine::Object::Destroy(first.GetGameObject());
  Frames(1);
  EXPECT_FALSE(SlowmoController::Instance);
  SlowmoController& third = Controller();
  EXPECT_EQ(SlowmoController::Instance.Get(), &third);
}

}  // namespace
}  // namespace CombatTesting
