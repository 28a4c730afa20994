// Aiming by scripted drags, with a finger and with the mouse: the character turns away from
// the drag, releases beyond the strict 3-pixel threshold fire, shorter ones do not; the
// indicator follows the finger; cut-scenes and the walk to the exit block input.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/AimController.h"
#include "Game/Game/Level/Character/JoystickView.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Game/Game/Level/Character/ShootTutorialBehaviour.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Every drag begins here and its offsets are added to this point, so an offset's length is the
// distance that gets compared with the 3-pixel threshold.
constexpr Engine::Vector2 Start{540.0f, 960.0f};

// Fixture with a camera, a spawned character and the touch indicator. Tests script input, run
// frames, then compare the event trace with the state of the character.
class AimTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    MainCamera();
    player_ = &SpawnPlayer();
    aim_ = player_->GetComponent<AimController>();
    joystick_ = Prefab("Prefabs/Character/JoystickView", Engine::Vector3::Zero()).GetComponent<JoystickView>();
    Frames(1);
    // The 5 is the bullet count from which the drag cases subtract their shots.
    Settings(1.0f, 1.0f, 5, 2);
  }

  // A finger (or the mouse) goes down at Start, moves through the offsets, lifts at the last.
  static void Drag(bool mouse, const std::vector<Engine::Vector2>& offsets) {
    if (mouse) {
      Engine::InputScript::MousePress(0, Start);
      // Offsets are measured from Start, not from the previous point: {1, 0}, {2, 0}, {10, 0} ends
      // 10 pixels to the right, not 13.
      for (const auto& o : offsets) Engine::InputScript::MouseMoveTo({Start.x + o.x, Start.y + o.y});
      Engine::InputScript::MouseRelease(0);
    } else {
      Engine::InputScript::Press(0, Start);
      for (const auto& o : offsets) Engine::InputScript::MoveTo(0, {Start.x + o.x, Start.y + o.y});
      Engine::InputScript::Release(0);
    }
    // The script holds a press, one move per offset and a release. The frame count is one more
    // than that: a single offset makes 3 events and runs 4 frames.
    Frames(static_cast<std::int32_t>(offsets.size()) + 3);
  }

  Engine::Vector3 ModelForward() const { return player_->model->GetTransform().Forward(); }

  // Set again in SetUp for each test. The last two come from component lookups that can yield
  // null, hence the ASSERT_NE checks before some uses.
  PlayerController* player_ = nullptr;
  AimController* aim_ = nullptr;
  JoystickView* joystick_ = nullptr;
};

// One drag and what it must leave behind. An empty aiming list means the drag did not get far
// enough to start aiming. Without a facing, the heading and bullet checks are skipped.
struct DragCase {
  const char* name;
  bool mouse;
  std::vector<Engine::Vector2> path;
  // Compared with both the shots fired and the shoot presses, since no case here runs out of
  // bullets or is blocked.
  std::int32_t shots;
  std::vector<bool> aiming;
  std::optional<Engine::Vector3> facing;
};

class AimDragTest : public AimTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AimDragTest, TurnsAwayFromTheDragAndFiresOnlyBeyondTheThreshold) {
  const DragCase& c = GetParam();
  ASSERT_NE(aim_, nullptr);
  Drag(c.mouse, c.path);
  EXPECT_EQ(trace->shots, c.shots);
  EXPECT_EQ(trace->shootPressed, c.shots);
  EXPECT_EQ(player_->bulletCount, 5 - c.shots);
  EXPECT_EQ(trace->aiming, c.aiming);
  // One down and one up are expected even from drags too short to aim; the threshold affects
  // aiming and firing, not the finger events.
  EXPECT_EQ(trace->fingerDown, (std::vector<bool>{true, false}));
  EXPECT_FALSE(aim_->isDragging);
  EXPECT_FALSE(aim_->isAiming);
  EXPECT_FLOAT_EQ(player_->animator->GetFloat("Aim"), 0.0f);
  if (c.facing) {
    ExpectNear(ModelForward(), *c.facing, 1e-4f);
    auto bullets = Engine::Object::FindObjectsOfType<BulletController>();
    // Stops the test on a wrong count. The fired bullet must still exist when the drag's frames
    // are over, because its heading is read next.
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.shots));
    if (!bullets.empty()) ExpectNear(HeadingOf(*bullets[0]), *c.facing, 1e-4f);
  }
}

// The distance at release decides the shot: 3.0 gives none, 3.01 gives one, and {1, 1} is only
// about 1.41 long. TouchOutAndBack passes the threshold at 10 and lifts at 1, so aiming starts and
// ends but nothing is fired.
INSTANTIATE_TEST_SUITE_P(
    Drags, AimDragTest,
    ::testing::Values(
        // The camera looks along +z: a drag to the right turns the character to yaw 270 (-x).
        DragCase{"TouchRight", false, {{20.0f, 0.0f}}, 1, {true, false}, Engine::Vector3{-1.0f, 0.0f, 0.0f}},
        DragCase{"TouchDown", false, {{0.0f, -50.0f}}, 1, {true, false}, Engine::Vector3{0.0f, 0.0f, 1.0f}},
        DragCase{"TouchUp", false, {{0.0f, 30.0f}}, 1, {true, false}, Engine::Vector3{0.0f, 0.0f, -1.0f}},
        DragCase{"TouchInSteps", false, {{1.0f, 0.0f}, {2.0f, 0.0f}, {10.0f, 0.0f}}, 1, {true, false},
                 Engine::Vector3{-1.0f, 0.0f, 0.0f}},
        DragCase{"TouchShort", false, {{2.0f, 0.0f}}, 0, {}, std::nullopt},
        DragCase{"TouchExactlyAtTheThreshold", false, {{3.0f, 0.0f}}, 0, {}, std::nullopt},
        DragCase{"TouchJustBeyond", false, {{3.01f, 0.0f}}, 1, {true, false}, Engine::Vector3{-1.0f, 0.0f, 0.0f}},
        DragCase{"TouchOutAndBack", false, {{10.0f, 0.0f}, {1.0f, 0.0f}}, 0, {true, false}, std::nullopt},
        DragCase{"MouseLeft", true, {{-40.0f, 0.0f}}, 1, {true, false}, Engine::Vector3{1.0f, 0.0f, 0.0f}},
        DragCase{"MouseShort", true, {{1.0f, 1.0f}}, 0, {}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// The blend is the drag length divided by the threshold, capped at 1: 1.5 / 3 gives 0.5, while 30
// / 3 would be 10 and gives 1.
TEST_F(AimTest, TheAimBlendFollowsTheDragUpToTheThreshold) {
  Engine::InputScript::Press(0, Start);
  Engine::InputScript::MoveTo(0, {Start.x + 1.5f, Start.y});
  Frames(3);
  EXPECT_TRUE(aim_->isDragging);
  EXPECT_FLOAT_EQ(player_->animator->GetFloat("Aim"), 0.5f);
  Engine::InputScript::MoveTo(0, {Start.x + 30.0f, Start.y});
  Frames(1);
  EXPECT_FLOAT_EQ(player_->animator->GetFloat("Aim"), 1.0f);
  // Aiming beyond the threshold switches the trajectory preview on.
  EXPECT_TRUE(player_->ricochetLineController->isLineRendererEnabled);
  Engine::InputScript::Release(0);
  Frames(2);
  EXPECT_FALSE(player_->ricochetLineController->isLineRendererEnabled);
}

TEST_F(AimTest, AFingerDownWithoutBulletsStartsNothing) {
  player_->bulletCount = 0;
  Drag(false, {{40.0f, 0.0f}});
  // With no bullets the press is not announced, so the trace holds just the false from the
  // release.
  EXPECT_EQ(trace->fingerDown, (std::vector<bool>{false}));
  EXPECT_TRUE(trace->aiming.empty());
  EXPECT_EQ(trace->shootPressed, 0);
  ExpectNear(ModelForward(), {0.0f, 0.0f, 1.0f});
}

TEST_F(AimTest, TheIndicatorFollowsTheFingerOnTheGroundAndHidesOnRelease) {
  ASSERT_NE(joystick_, nullptr);
  EXPECT_FALSE(joystick_->finger->ActiveSelf());
  Engine::InputScript::Press(0, Start);
  Engine::InputScript::MoveTo(0, {Start.x + 100.0f, Start.y});
  Frames(3);
  EXPECT_TRUE(joystick_->finger->ActiveSelf());
  EXPECT_TRUE(joystick_->resetArea->ActiveSelf());
  const Engine::Vector3 marker = joystick_->finger->GetTransform().Position();
  EXPECT_FLOAT_EQ(marker.y, 1.0f);
  EXPECT_GT(marker.x, 0.0f);  // screen right is world +x for this camera
  EXPECT_NEAR(marker.z, 0.0f, 1e-3f);
  Engine::InputScript::Release(0);
  Frames(2);
  EXPECT_FALSE(joystick_->finger->ActiveSelf());
  // The finger marker is gone two frames after the release; the reset area is checked only after
  // this further wait.
  RunSeconds(0.3f);
  EXPECT_FALSE(joystick_->resetArea->ActiveSelf());
}

TEST_F(AimTest, TheIndicatorsSettersSizeTheResetAreaAndStretchTheFinger) {
  joystick_->SetResetAreaSize(240.0f);
  const auto* rect = joystick_->resetArea->GetComponent<Engine::UI::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->GetRect().width, 240.0f);
  EXPECT_FLOAT_EQ(rect->GetRect().height, 240.0f);
  struct Case {
    float scale;
    float y;
  };
  // The scale is clamped to 0..1 and then mapped to y = 0.5 + 4.5 * scale, so 0.5 gives 2.75, -3
  // counts as 0 and 7 counts as 1. No frame runs in between: the setter must take effect at once.
  for (const Case c : {Case{0.0f, 0.5f}, Case{0.5f, 2.75f}, Case{1.0f, 5.0f}, Case{-3.0f, 0.5f}, Case{7.0f, 5.0f}}) {
    joystick_->SetFingerScale(c.scale);
    const Engine::Vector3 s = joystick_->fingerImageObject->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f) << c.scale;
    EXPECT_FLOAT_EQ(s.y, c.y) << c.scale;
    EXPECT_FLOAT_EQ(s.z, 1.0f) << c.scale;
  }
}

TEST_F(AimTest, ACutsceneBlocksAimingUntilItEnds) {
  // This shot leaves the model facing -x, so the return to +z during the cut-scene is a visible
  // change.
  Drag(false, {{20.0f, 0.0f}});
  ASSERT_EQ(trace->shots, 1);
  ActionManager::OnCutsceneStarted();
  RunSeconds(0.6f);
  // The model rests at its neutral local rotation.
  ExpectNear(player_->model->GetTransform().Forward(), {0.0f, 0.0f, 1.0f}, 1e-3f);
  // Drops the events of the first drag, so the emptiness check below covers just the blocked one.
  // The shot counter is not reset and stays cumulative.
  trace->fingerDown.clear();
  Drag(false, {{20.0f, 0.0f}});
  EXPECT_EQ(trace->shots, 1);
  EXPECT_TRUE(trace->fingerDown.empty());
  ExpectNear(player_->model->GetTransform().Forward(), {0.0f, 0.0f, 1.0f}, 1e-3f);

  ActionManager::OnCutsceneEnded();
  Drag(false, {{0.0f, -20.0f}});
  EXPECT_EQ(trace->shots, 2);
}

TEST_F(AimTest, TheWalkToTheExitBlocksAimingForGood) {
  ActionManager::OnMovingStarted();
  Drag(false, {{20.0f, 0.0f}});
  // Repeated with the mouse because touch and mouse are scripted as separate inputs, and both have
  // to be blocked.
  Drag(true, {{20.0f, 0.0f}});
  EXPECT_EQ(trace->shootPressed, 0);
  EXPECT_TRUE(aim_->isBlocked);
}

TEST_F(AimTest, ADeadCharacterStillFiresWhatItAims) {
  player_->TakeDamage(100.0f, Engine::Vector3::Zero());
  Drag(false, {{20.0f, 0.0f}});
  EXPECT_EQ(trace->shootPressed, 1);
  EXPECT_EQ(trace->shots, 1);  // shooting does not depend on the character's state
  EXPECT_EQ(player_->bulletCount, 4);
}

// The idle hint.
class TutorialTest : public AimTest {
 protected:
  void SetUp() override {
    AimTest::SetUp();
    // Published before the hint is created, so the player is already in place on the hint's first
    // frame.
    CurrentLevelInstance::player = player_;
    tutorial_ = Prefab("Prefabs/Character/ShootTutorial", Engine::Vector3::Zero()).GetComponent<ShootTutorialBehaviour>();
    Frames(1);
  }
  bool Shown() const { return tutorial_->tutorialCanvas->ActiveSelf(); }

  ShootTutorialBehaviour* tutorial_ = nullptr;
};

// The checks sit on both sides of the 2-second limit: about 1.92 s with the setup frame, then
// about 2.07 s. The 3 seconds of holding do not count, and the wait starts over at the release.
TEST_F(TutorialTest, ShowsAfterTwoIdleSecondsAndHidesWhileAFingerIsDown) {
  EXPECT_FALSE(Shown());
  RunSeconds(1.9f);
  EXPECT_FALSE(Shown());
  RunSeconds(0.15f);
  EXPECT_TRUE(Shown());

  Engine::InputScript::Press(0, Start);
  Frames(2);
  EXPECT_FALSE(Shown());
  RunSeconds(3.0f);
  EXPECT_FALSE(Shown());
  Engine::InputScript::Release(0);
  Frames(2);
  RunSeconds(1.9f);
  EXPECT_FALSE(Shown());
  RunSeconds(0.15f);
  EXPECT_TRUE(Shown());
}

TEST_F(TutorialTest, DoesNotComeBackOnceTheWalkToTheExitStarted) {
  RunSeconds(2.1f);
  ASSERT_TRUE(Shown());
  ActionManager::OnMovingStarted();
  EXPECT_FALSE(Shown());
  // In the test above, a lifted finger restarts the idle wait. Raising that event by hand, then
  // waiting well past 2 seconds, shows that the walk has ended this for the hint.
  ActionManager::OnFingerDown(false);
  RunSeconds(5.0f);
  EXPECT_FALSE(Shown());
}

TEST_F(TutorialTest, OutOfAmmoWithNoBulletInFlightSwitchesItOff) {
  player_->bulletCount = 0;
  // Raised with a null bullet, so handlers of this event must cope with one. Nothing was fired in
  // this test, so no bullet is in flight.
  ActionManager::OnBulletDestroy(nullptr);
  RunSeconds(3.0f);
  EXPECT_FALSE(Shown());
  // Being hidden is not enough: the hint must also have disabled itself, not merely still be
  // waiting.
  EXPECT_FALSE(tutorial_->isEnabled);
}

}  // namespace
}  // namespace CombatTesting
