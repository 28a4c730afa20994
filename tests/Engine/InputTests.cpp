// Scripted input: touch phases and deltas across frames, several fingers, the mouse and
// its simulation by touches, named buttons, and what reading outside the range does.

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Engine/Input/Input.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Input;
using Engine::InputScript;
using Engine::LogType;
using Engine::Player;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

class InputTest : public EngineTest {};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameEach) {
  // The four calls only queue steps for finger 3. A frame takes one step from a finger's queue, so
  // four ticks play them back.
  InputScript::Press(3, {100.0f, 200.0f});
  InputScript::MoveTo(3, {120.0f, 190.0f});
  InputScript::Hold(3);
  InputScript::Release(3, {125.0f, 190.0f});
  EXPECT_EQ(Input::TouchCount(), 0) << "nothing before the next frame";

  struct Seen {
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
  };
  // A delta is the position minus that of the frame before: (120, 190) - (100, 200) = (20, -10).
  // The release moves the finger too, so its Ended frame still carries a delta of (5, 0).
  const std::vector<Seen> expected{{TouchPhase::Began, {100, 200}, {0, 0}},
                                   {TouchPhase::Moved, {120, 190}, {20, -10}},
                                   {TouchPhase::Stationary, {120, 190}, {0, 0}},
                                   {TouchPhase::Ended, {125, 190}, {5, 0}}};
  for (const Seen& e : expected) {
    Player::Tick();
    // The count is asserted first because GetTouch(0) throws when there is no touch.
    ASSERT_EQ(Input::TouchCount(), 1);
    const auto t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, e.phase);
    EXPECT_EQ(t.position, e.position);
    EXPECT_EQ(t.deltaPosition, e.delta);
  }
  // An ended touch is listed for one frame and is gone in the next.
  Player::Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(InputScript::IsIdle());
}

TEST_F(InputTest, FingersMoveInParallelAndKeepTheirPressOrder) {
  InputScript::Press(1, {0.0f, 0.0f});
  // Finger 1 now has Began, two Stationary frames and Ended queued, so it is still down while the
  // second finger comes and goes.
  InputScript::Hold(1, 2);
  InputScript::Release(1);
  Player::Tick();
  // Without an id the script picks one; finger 1 is down, so 0 is free.
  const int second = InputScript::Press({50.0f, 50.0f});
  EXPECT_EQ(second, 0) << "the lowest id not in use";
  InputScript::Cancel(second);
  Player::Tick();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Touches are listed by press time and not by id, so finger 1 stays at index 0 ahead of finger
  // 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // Third frame: finger 1 is in its second Stationary frame while finger 0 is cancelled.
  Player::Tick();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Player::Tick();
  ASSERT_EQ(Input::TouchCount(), 1) << "the cancelled touch left";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseButtonsDownHeldUp) {
  // Mouse steps are played one per frame as well: press, move, release.
  InputScript::MousePress(0, {10.0f, 20.0f});
  InputScript::MouseMoveTo({30.0f, 20.0f});
  InputScript::MouseRelease(0);
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // In the frame of the press both the down edge and the held state are true; in the release frame
  // the up edge is true and the held state is already false.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), (Vector3{10.0f, 20.0f, 0.0f}));
  Player::Tick();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition().x, 30.0f);
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Player::Tick();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // Button 1 is merely not pressed and gives false, whereas 3 is no valid button and throws.
  EXPECT_THROW(Input::GetMouseButton(3), System::ArgumentException);
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouse) {
  // Two steps make four frames: the press at the start, two moves and the release.
  InputScript::Drag(0, {0.0f, 0.0f}, {40.0f, 0.0f}, 2);
  InputScript::MousePress(0, {500.0f, 500.0f});  // waits while a finger is down
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::MouseDrivenByTouch());
  // The second of these frames reaches the end point (40, 0), with the finger still down.
  Player::RunFrames(2);
  EXPECT_EQ(Input::MousePosition(), (Vector3{40.0f, 0.0f, 0.0f}));
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The finger left after its Ended frame, so the waiting mouse press gets its turn and takes the
  // position with it.
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the scripted press, now that no finger is down";
  EXPECT_EQ(Input::MousePosition(), (Vector3{500.0f, 500.0f, 0.0f}));
  EXPECT_FALSE(Input::MouseDrivenByTouch());

  Input::SetSimulateMouseWithTouches(false);
  InputScript::MouseRelease(0);
  // With the simulation off, the touch at (1, 1) neither moves the mouse nor holds back the
  // scripted release.
  InputScript::Press(0, {1.0f, 1.0f});
  Player::Tick();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), (Vector3{500.0f, 500.0f, 0.0f}));
}

TEST_F(InputTest, NamedButtonsLastOneFrame) {
  InputScript::PressButton("Submit");
  // Presses share one queue: Cancel waits for the frame after Submit, although both were scripted
  // at once.
  InputScript::PressButton("Cancel");
  Player::Tick();
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  Player::Tick();
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  Player::Tick();
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
}

TEST_F(InputTest, MisusesWarnOrThrow) {
  InputScript::MoveTo(7, {1.0f, 1.0f});
  InputScript::Press(8, {1.0f, 1.0f});
  Player::Tick();
  // Finger 8 went down in the first frame and was not released, so a second press is refused with
  // a warning.
  InputScript::Press(8, {2.0f, 2.0f});
  Player::Tick();
  // The whole list is compared, so an extra warning or a different order would fail as well.
  EXPECT_EQ(log.Messages(LogType::Warning), (std::vector<std::string>{"Scripted input: finger 7 is not down.",
                                                                      "Scripted input: finger 8 is already down."}));
  // Finger 8 is the one live touch, which leaves 0 as the only valid index.
  EXPECT_THROW(Input::GetTouch(1), System::ArgumentException);
  EXPECT_THROW(Input::GetTouch(-1), System::ArgumentException);
}

TEST_F(InputTest, AResetForgetsQueuedAndHeldInput) {
  InputScript::Press(0, {1.0f, 1.0f});
  InputScript::Release(0);
  Player::Tick();
  // At this point finger 0 is down and its release is still queued; the reset has to drop both.
  Player::Reset();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(InputScript::IsIdle());
  // A further frame shows that no leftover release is played after the reset.
  Player::Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace Velmarin::Testing
