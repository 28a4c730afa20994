// The opening gesture (touch and mouse, through the engine's scripted input and the frame
// host) and the open button.

#include <gtest/gtest.h>

#include "Core/Modules/TesterGUI/Launcher/OpenTesterGUIButton.h"
#include "Core/Modules/TesterGUI/Launcher/TesterGUILauncherService.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

using Launcher::ScreenCorner;
using Launcher::TesterGUILauncherService;
using ::Engine::InputScript;
using ::Engine::Vector2;

// A bare JSON member without outer braces, so that a test can append further members after a
// comma. TopRight stands twice in a row to cover the repeated corner, and the size 0.2 gives zones
// 200 wide and 400 high on the portrait screen.
constexpr const char* Sequence = R"("launcherConfiguration":{"sequence":["TopLeft","TopRight","TopRight","BottomLeft"],"cornerSize":0.2})";

// Points on a 1000 x 2000 screen (origin bottom left).
constexpr Vector2 TL{100, 1900}, TR{900, 1900}, BL{100, 100}, BR{900, 100}, Mid{500, 1000};

class LauncherTest : public TesterGUITest {
 protected:
  void SetUp() override {
    // The portrait screen is in place before any test starts the core, because the launcher
    // computes its zones in the first frames.
    TesterGUITest::SetUp();
    ::Engine::Screen::SetResolution(1000, 2000);
    ::Engine::Screen::SetOrientation(::Engine::ScreenOrientation::Portrait);
  }
  // Platform and screen are static engine state. The mouse tests change the platform and the
  // rotation tests the screen, so both are put back here for whatever runs next.
  void TearDown() override {
    ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
    ::Engine::Screen::SetResolution(::Engine::Screen::DefaultWidth, ::Engine::Screen::DefaultHeight);
    TesterGUITest::TearDown();
  }
  std::shared_ptr<TesterGUILauncherService> Launcher() const { return Core::GetService<TesterGUILauncherService>(); }
  // The frame host's first frames: the zones are computed.
  void Start(const std::string& node = Sequence) {
    StartCore(node);
    ::Engine::Player::RunFrames(3);
  }
  // One finger: down at the first point, moves through the others, up; then idle frames.
  void Drag(const std::vector<Vector2>& points) {
    // These calls only script the input; it is played while RunUntilIdle runs frames. At least one
    // point is needed, since the first is where the finger goes down.
    InputScript::Press(0, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) InputScript::MoveTo(0, points[i]);
    InputScript::Release(0);
    RunUntilIdle();
  }
  // The pointer is moved before the press, because a mouse press carries no position of its own.
  void MouseDrag(const std::vector<Vector2>& points) {
    InputScript::MouseMoveTo(points.front());
    InputScript::MousePress(0);
    for (std::size_t i = 1; i < points.size(); ++i) InputScript::MouseMoveTo(points[i]);
    InputScript::MouseRelease(0);
    RunUntilIdle();
  }
  static void RunUntilIdle() {
    // The limit of 100 frames keeps a script that never drains from hanging the test. The two
    // frames that follow let the launcher see the last event.
    for (int i = 0; i < 100 && !InputScript::IsIdle(); ++i) ::Engine::Player::RunFrames(1);
    ::Engine::Player::RunFrames(2);
  }
};

// One drag, and whether it should open the tool when played against the four-corner sequence.
struct DragCase {
  const char* name;
  std::vector<Vector2> points;
  bool opens;
};

class GestureTest : public LauncherTest, public ::testing::WithParamInterface<DragCase> {};

// For TL, TR, TR, BL the progress of the complete drag is 1, 2, 3, 4, with a visit to the middle
// between both TR. Resting in TL counts one step, TR the second, and BL is then wrong because the
// second TR is missing. After TL, BR the progress is 0, so TR cannot continue it, while another TL
// starts a new attempt. A press inside TL counts nothing, as only moves do.
const DragCase DragCases[] = {
    {"Complete", {Mid, TL, Mid, TR, Mid, TR, BL}, true},
    {"CornerToCornerWithoutTheMiddle", {Mid, TL, TR, Mid, TR, BL}, true},
    {"RestingInACornerCountsOnce", {Mid, TL, TL, TL, TR, BL}, false},
    {"DoubledCornerNeedsTheMiddleBetween", {Mid, TL, TR, BL}, false},
    {"WrongCornerStartsOver", {Mid, TL, BR, TR, Mid, TR, BL}, false},
    {"WrongCornerThenTheFirstCornerIsANewAttempt", {Mid, TL, BR, TL, TR, Mid, TR, BL}, true},
    {"PressInTheFirstCornerIsNotAMove", {TL, TR, Mid, TR, BL}, false},
    {"OnlyPartOfTheSequence", {Mid, TL, Mid, TR}, false},
};

TEST_P(GestureTest, AFingerDragOpensTheToolOnlyForTheWholeSequence) {
  Start();
  Drag(GetParam().points);
  EXPECT_EQ(Service()->IsVisible(), GetParam().opens);
}

TEST_P(GestureTest, TheMouseDoesTheSameOffMobilePlatforms) {
  ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::LinuxPlayer);
  // The platform is switched before the core starts, so the launcher meets the desktop platform
  // from its first frame.
  Start();
  MouseDrag(GetParam().points);
  EXPECT_EQ(Service()->IsVisible(), GetParam().opens);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Drags, GestureTest, ::testing::ValuesIn(DragCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The first drag reaches TL, TR, and the second would supply the missing TR, BL. The tool stays
// closed because lifting the finger drops the progress; the third drag succeeds by itself.
TEST_F(LauncherTest, ProgressLivesWithinOneDrag) {
  Start();
  Drag({Mid, TL, Mid, TR});
  Drag({Mid, TR, BL});
  EXPECT_FALSE(Service()->IsVisible());
  Drag({Mid, TL, Mid, TR, Mid, TR, BL});
  EXPECT_TRUE(Service()->IsVisible());
}

// The left zones reach to x = 0.2 x 1000 = 200 and the right ones start at 800; the lower zones
// reach to y = 400 and the upper ones start at 1600. The limits belong to the zones: 200 is
// inside, 201 is not.
TEST_F(LauncherTest, ZonesOfA1000By2000ScreenWithCornerSizeOneFifth) {
  Start();
  const auto launcher = Launcher();
  ASSERT_TRUE(launcher);
  struct Zone {
    Vector2 point;
    ScreenCorner corner;
  };
  const Zone zones[] = {{{200, 1600}, ScreenCorner::TopLeft},   {{201, 1600}, ScreenCorner::None},
                        {{200, 1599}, ScreenCorner::None},      {{0, 2000}, ScreenCorner::TopLeft},
                        {{200, 400}, ScreenCorner::BottomLeft}, {{800, 1600}, ScreenCorner::TopRight},
                        {{800, 400}, ScreenCorner::BottomRight}, {{500, 1000}, ScreenCorner::None}};
  for (const Zone& z : zones) {
    EXPECT_EQ(launcher->ZoneOf(z.point), z.corner) << z.point.x << ", " << z.point.y;
  }
}

TEST_F(LauncherTest, AfterARotationTheZonesFollowTheNewScreen) {
  Start();
  ::Engine::Screen::SetResolution(2000, 1000);
  ::Engine::Screen::SetOrientation(::Engine::ScreenOrientation::LandscapeLeft);
  ::Engine::Player::RunFrames(2);
  EXPECT_EQ(Launcher()->ZoneOf({1900, 900}), ScreenCorner::TopRight);
  // This was the top right corner in portrait. On the 2000 x 1000 screen x = 900 lies between the
  // left zone, ending at 400, and the right one, starting at 1600.
  EXPECT_EQ(Launcher()->ZoneOf({900, 1900}), ScreenCorner::None);
  Drag({{1000, 500}, {100, 900}, {1000, 500}, {1900, 900}, {1000, 500}, {1900, 900}, {100, 100}});
  EXPECT_TRUE(Service()->IsVisible());
}

TEST_F(LauncherTest, ARotationMidwayKeepsTheProgressAndJudgesNoPositionByTheFormerScreen) {
  Start();
  // No release is scripted yet, so the drag is still open when the screen turns.
  InputScript::Press(0, Mid);
  InputScript::MoveTo(0, TL);
  InputScript::MoveTo(0, Mid);
  RunUntilIdle();
  ASSERT_EQ(Launcher()->CurrentSequenceIndex(), 1);
  // The device turns; the finger moves to a point that the former screen's zones call bottom
  // left (a wrong corner, which would start over) and the new screen calls the middle.
  ::Engine::Screen::SetResolution(2000, 1000);
  ::Engine::Screen::SetOrientation(::Engine::ScreenOrientation::LandscapeLeft);
  // In portrait this point is inside bottom left (150 up to 200, 300 up to 400). In landscape that
  // zone is 400 wide but only 200 high, so 300 lies above it.
  InputScript::MoveTo(0, {150, 300});
  ::Engine::Player::RunFrames(1);
  EXPECT_EQ(Launcher()->CurrentSequenceIndex(), 1) << "the rotation frame tracks nothing";
  // With TL already counted, the rest of the sequence, TR, TR, BL, is given in landscape
  // coordinates. Lost progress would keep the tool closed.
  InputScript::MoveTo(0, {1000, 500});
  InputScript::MoveTo(0, {1900, 900});
  InputScript::MoveTo(0, {1000, 500});
  InputScript::MoveTo(0, {1900, 900});
  InputScript::MoveTo(0, {100, 100});
  InputScript::Release(0);
  RunUntilIdle();
  EXPECT_TRUE(Service()->IsVisible());
}

TEST_F(LauncherTest, ASequenceShorterThanThreeCornersLeavesTheGestureOff) {
  Start(R"("launcherConfiguration":{"sequence":["TopLeft","TopRight"]})");
  EXPECT_FALSE(Launcher()->IsWatching());
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log, "[TesterGUILauncherService] Not starting, sequence too short"));
}

// An empty configuration leaves the sequence empty, and there is no fallback gesture.
TEST_F(LauncherTest, NoSequenceIsBuiltIn) {
  Start("");
  EXPECT_FALSE(Launcher()->IsWatching());
}

TEST_F(LauncherTest, TheDisabledToolHasNoGesture) {
  // A second member is joined to the first by the comma. The gesture itself is valid, so only the
  // disabled flag can keep it off.
  Start(std::string(Sequence) + R"(,"generalConfiguration":{"disableTesterGUI":true})");
  EXPECT_FALSE(Launcher()->IsWatching());
  Drag({Mid, TL, Mid, TR, Mid, TR, BL});
  EXPECT_FALSE(Service()->IsVisible());
}

TEST_F(LauncherTest, TheOldCornerSizeNameStillCounts) {
  Start(R"("launcherConfiguration":{"sequence":["TopLeft","TopRight","BottomLeft"],"CornerSize":0.1})");
  // The size 0.1 makes the zone 100 wide, so 150 is outside. With the default of 0.2 it would
  // reach to 200 and include this point, which shows that the old name was read.
  EXPECT_EQ(Launcher()->ZoneOf({150, 1900}), ScreenCorner::None);
  EXPECT_EQ(Launcher()->ZoneOf({100, 1900}), ScreenCorner::TopLeft);
}

TEST_F(LauncherTest, TheOpenButtonShowsTheToolWhenPressed) {
  Start();
  ::Engine::GameObject& object = ::Engine::GameObject::Create("OpenButton");
  auto& button = object.AddComponent<::Engine::UI::Button>();
  ::Engine::GameObject& caption = ::Engine::GameObject::Create("Caption");
  caption.GetTransform().SetParent(&object.GetTransform());
  auto& text = caption.AddComponent<::Engine::UI::Text>();
  auto& open = object.AddComponent<Launcher::OpenTesterGUIButton>();
  // Reset is called by hand here and writes the caption into the text it finds on the child
  // object, so the child must be attached before.
  open.Reset();
  EXPECT_EQ(text.GetText(), "Open Tester GUI");
  ::Engine::Player::RunFrames(1);
  EXPECT_FALSE(Service()->IsVisible());
  button.OnClick().Invoke();
  EXPECT_TRUE(Service()->IsVisible());
}

TEST_F(LauncherTest, TheOpenButtonOpensAtStartWhenAsked) {
  Start();
  ::Engine::GameObject& object = ::Engine::GameObject::Create("OpenButton");
  object.AddComponent<::Engine::UI::Button>();
  // The flag has to be set before the first frame, in which the component opens the tool.
  object.AddComponent<Launcher::OpenTesterGUIButton>().openOnStart = true;
  ::Engine::Player::RunFrames(1);
  EXPECT_TRUE(Service()->IsVisible());
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
