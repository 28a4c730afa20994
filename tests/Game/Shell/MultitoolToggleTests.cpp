// The kit's toggles and their radio group, and the window controller that opens and closes
// their linked windows with "Appear" and "Disappear".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UiKit/Multitool/MultitoolToggle.h"
#include "Game/UiKit/Multitool/MultitoolToggleGroup.h"
#include "Game/UiKit/Multitool/MultitoolWindowController.h"
#include "tests/Game/Shell/WidgetTestSupport.h"

namespace {

using Engine::LogType;
using Multitool::MultitoolToggle;
using Multitool::MultitoolToggleGroup;
using Multitool::MultitoolWindowController;

// Two fixtures test the window controller alone and then the toggles that use it. A pointer
// release inside flips a toggle, sends its animator a trigger, opens and closes the linked windows
// through the controller and raises onToggleOn or onToggleOff, which a group hears to turn the
// others off. SetToggled changes just the state and the trigger, and the tests use it to prepare
// states the group does not react to. A window with clips closes when its clip ends, so those
// tests run the player for half a second before checking that it is hidden.
class WindowControllerTest : public ShellTesting::WidgetTest {};

struct WindowCase {
  const char* name;
  bool animator;
  // Whether the animator has the "Appear" and "Disappear" clips. An animator without them must
  // behave like no animator at all.
  bool clips;
};

TEST_F(WindowControllerTest, OpensAndClosesWithTheirClipsOrAtOnce) {
  const WindowCase cases[] = {
      {"with clips", true, true},
      {"animator without clips", true, false},
      {"no animator", false, false},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Engine::GameObject& window = Element(c.name);
    // Null in the last case. It is used below only where clips is true, and no row has clips
    // without an animator.
    Engine::Animator* animator = c.animator ? &AnimatorOn(window, c.clips) : nullptr;
    window.SetActive(false);

    MultitoolWindowController::OpenWindow(&window);
    EXPECT_TRUE(window.ActiveSelf());
    const std::string appearWarning = std::string("Animator not found or 'Appear' animation missing: ") + c.name;
    // The warning comes exactly when there is no clip to play; the window has been opened in any
    // case.
    EXPECT_EQ(log.Contains(LogType::Warning, appearWarning), !c.clips);
    if (c.clips) {
      EXPECT_EQ(LastState(*animator), "Appear");
    }

    MultitoolWindowController::CloseWindow(&window);
    const std::string disappearWarning = std::string("Animator not found or 'Disappear' animation missing: ") + c.name;
    EXPECT_EQ(log.Contains(LogType::Warning, disappearWarning), !c.clips);
    if (c.clips) {
      // The clip hides the window at its end.
      EXPECT_EQ(LastState(*animator), "Disappear");
      // With a clip the window is still active when CloseWindow returns, so the player has to run
      // before the final check. Without one it is already hidden, and no time passes in those
      // cases.
      EXPECT_TRUE(window.ActiveSelf());
      Engine::Player::RunFor(0.5);
    }
    EXPECT_FALSE(window.ActiveSelf());
  }
}

TEST_F(WindowControllerTest, HasAnimationMatchesClipNamesExactly) {
  Engine::GameObject& window = Element("Window");
  Engine::Animator& animator = AnimatorOn(window, true);
  EXPECT_TRUE(MultitoolWindowController::HasAnimation(&animator, "Appear"));
  EXPECT_TRUE(MultitoolWindowController::HasAnimation(&animator, "Disappear"));
  EXPECT_FALSE(MultitoolWindowController::HasAnimation(&animator, "appear"));
  EXPECT_FALSE(MultitoolWindowController::HasAnimation(&animator, "Pressed"));  // a state without a clip
  EXPECT_FALSE(MultitoolWindowController::HasAnimation(nullptr, "Appear"));
  // An animator that was given no clips answers false, just like a null one, instead of failing.
  Engine::Animator& bare = Element("Bare").AddComponent<Engine::Animator>();
  EXPECT_FALSE(MultitoolWindowController::HasAnimation(&bare, "Appear"));
}

TEST_F(WindowControllerTest, AMissingWindowIsAnError) {
  MultitoolWindowController::OpenWindow(nullptr);
  MultitoolWindowController::CloseWindow(nullptr);
  // One error from each call, after which both return without touching a window.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

// Gives the toggle tests two windows of different kinds and a record of the callbacks their
// toggles raise.
class MultitoolToggleTest : public ShellTesting::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    panel_ = &Element("Panel");
    // The panel has clips and starts hidden, so it opens with "Appear" and closes after its clip.
    // The other window starts visible without an animator, so it opens and closes at once.
    panelAnimator_ = &AnimatorOn(*panel_, true);
    panel_->SetActive(false);
    other_ = &Element("Other");
  }

  MultitoolToggle& Toggle(const std::string& name = "Toggle", Engine::GameObject* parent = nullptr) {
    Engine::GameObject& obj = Element(name, parent);
    AnimatorOn(obj, false, false);
    MultitoolToggle& toggle = obj.AddComponent<MultitoolToggle>();
    // Records "on:" and the name when the callback passes the toggle that raised it, and "on?:"
    // when it passes a different one, so a wrong argument shows up in the compared lists.
    toggle.onToggleOn.Add([this, &toggle](MultitoolToggle* t) { raised_.push_back((t == &toggle ? "on:" : "on?:") + t->GetGameObject().GetName()); });
    toggle.onToggleOff.Add([this, &toggle](MultitoolToggle* t) { raised_.push_back((t == &toggle ? "off:" : "off?:") + t->GetGameObject().GetName()); });
    return toggle;
  }
  // Returns the triggers sent since the animator was made, oldest first, so each check sees the
  // earlier ones too.
  static const std::vector<std::string>& Triggers(const MultitoolToggle& toggle) {
    return toggle.GetGameObject().GetComponent<Engine::Animator>()->TriggerHistory();
  }
  // Presses and releases at the same point by calling the handlers directly, so with Outside the
  // press lies outside as well.
  static void Release(MultitoolToggle& toggle, Engine::Vector2 at) {
    auto data = PointerAt(at);
    toggle.OnPointerDown(data);
    toggle.OnPointerUp(data);
  }

  Engine::GameObject* panel_ = nullptr;
  Engine::Animator* panelAnimator_ = nullptr;
  Engine::GameObject* other_ = nullptr;
  std::vector<std::string> raised_;
};

TEST_F(MultitoolToggleTest, ReleasingInsideFlipsItAndSwitchesItsWindows) {
  MultitoolToggle& toggle = Toggle();
  toggle.objectToEnable = panel_;
  toggle.objectToDisable = other_;
  Engine::Player::RunFrames(1);
  // Becoming active sends the idle trigger of the current state; the press below adds "Pressed"
  // and then the state's own trigger.
  EXPECT_EQ(Triggers(toggle), (std::vector<std::string>{"OffIdle"}));

  Release(toggle, Inside);
  EXPECT_TRUE(toggle.isToggled);
  EXPECT_EQ(Triggers(toggle), (std::vector<std::string>{"OffIdle", "Pressed", "On"}));
  EXPECT_TRUE(panel_->ActiveSelf());
  EXPECT_EQ(LastState(*panelAnimator_), "Appear");
  EXPECT_FALSE(other_->ActiveSelf());  // no clip: closed at once
  EXPECT_TRUE(log.Contains(LogType::Warning, "Animator not found or 'Disappear' animation missing: Other"));
  EXPECT_EQ(raised_, (std::vector<std::string>{"on:Toggle"}));

  Release(toggle, Inside);
  EXPECT_FALSE(toggle.isToggled);
  EXPECT_EQ(Triggers(toggle).back(), "Off");
  EXPECT_EQ(LastState(*panelAnimator_), "Disappear");
  // Turning off swaps the roles: the other window opens at once, while the panel stays until its
  // clip has ended.
  EXPECT_TRUE(other_->ActiveSelf());
  EXPECT_EQ(raised_, (std::vector<std::string>{"on:Toggle", "off:Toggle"}));
  Engine::Player::RunFor(0.5);
  EXPECT_FALSE(panel_->ActiveSelf());
}

TEST_F(MultitoolToggleTest, ReleasingOutsideKeepsTheStateAndReplaysIt) {
  MultitoolToggle& toggle = Toggle();
  toggle.objectToEnable = panel_;
  // Sets the field directly, which sends no trigger. Hiding and showing the object then makes the
  // toggle play "OnIdle"; the "OffIdle" before it comes from the first enabling, when the flag was
  // still false.
  toggle.isToggled = true;
  toggle.GetGameObject().SetActive(false);
  toggle.GetGameObject().SetActive(true);
  Engine::Player::RunFrames(1);
  EXPECT_EQ(Triggers(toggle), (std::vector<std::string>{"OffIdle", "OnIdle"}));
  // Hides the panel by hand, so that finding it active later can only be the work of the release.
  panel_->SetActive(false);

  Release(toggle, Outside);
  EXPECT_TRUE(toggle.isToggled);
  EXPECT_EQ(Triggers(toggle), (std::vector<std::string>{"OffIdle", "OnIdle", "Pressed", "On"}));
  EXPECT_TRUE(panel_->ActiveSelf());  // the linked window follows the state again
  // The trigger and the window are replayed, but nothing changed, so no callback is raised and a
  // group would not react.
  EXPECT_TRUE(raised_.empty());
}

TEST_F(MultitoolToggleTest, SetToggledChangesOnlyTheStateAndItsTrigger) {
  MultitoolToggle& toggle = Toggle();
  toggle.objectToEnable = panel_;
  Engine::Player::RunFrames(1);
  toggle.SetToggled(false);  // no change: nothing
  toggle.SetToggled(true);
  toggle.SetToggled(true);
  EXPECT_TRUE(toggle.isToggled);
  // Three calls, one change, one "On": setting the state it already has sends nothing.
  EXPECT_EQ(Triggers(toggle), (std::vector<std::string>{"OffIdle", "On"}));
  // Windows and callbacks belong to the pointer path; setting the state from code leaves both
  // alone.
  EXPECT_FALSE(panel_->ActiveSelf());
  EXPECT_TRUE(raised_.empty());
}

TEST_F(MultitoolToggleTest, ItsOwnObjectAsTheWindowToDisableIsNotClosed) {
  MultitoolToggle& toggle = Toggle();
  // Turning on closes objectToDisable, as the first test shows with the other window. Here that
  // would hide the toggle being pressed, so the toggle leaves its own object out.
  toggle.objectToDisable = &toggle.GetGameObject();
  Engine::Player::RunFrames(1);
  Release(toggle, Inside);
  EXPECT_TRUE(toggle.GetGameObject().ActiveSelf());
  EXPECT_TRUE(toggle.isToggled);
}

TEST_F(MultitoolToggleTest, EnablingAgainReplaysTheIdleOfItsState) {
  MultitoolToggle& toggle = Toggle();
  Engine::Player::RunFrames(1);
  toggle.SetToggled(true);
  toggle.GetGameObject().SetActive(false);
  toggle.GetGameObject().SetActive(true);
  // Showing it again plays the resting "OnIdle", not the "On" that goes with a change.
  EXPECT_EQ(Triggers(toggle).back(), "OnIdle");
}

TEST_F(MultitoolToggleTest, InAGroupTurningOneOnTurnsTheOthersOff) {
  Engine::GameObject& row = Element("Row");
  MultitoolToggleGroup& group = row.AddComponent<MultitoolToggleGroup>();
  EXPECT_TRUE(group.toggles.empty());  // it lists its toggles when enabled, they come after it
  MultitoolToggle& a = Toggle("A", &row);
  MultitoolToggle& b = Toggle("B", &row);
  MultitoolToggle& c = Toggle("C", &row);
  Element("Label", &row);  // a child without a toggle
  // Hiding and showing the row enables the group again, now that its children exist. It lists the
  // three toggles and passes over the label.
  row.SetActive(false);
  row.SetActive(true);
  ASSERT_EQ(group.toggles.size(), 3u);
  Engine::Player::RunFrames(1);
  // SetToggled raises no callback, so the group does not step in and B and C can be on together
  // before A is pressed.
  b.SetToggled(true);
  c.SetToggled(true);
  log.Clear();

  Release(a, Inside);
  EXPECT_TRUE(a.isToggled);
  EXPECT_FALSE(b.isToggled);
  EXPECT_FALSE(c.isToggled);
  // The others are turned off in the order listed, and the toggle that was pressed is left out.
  EXPECT_EQ(log.Messages(LogType::Log), (std::vector<std::string>{"Disabling B", "Disabling C"}));

  // Turning a toggle off leaves the others alone.
  b.SetToggled(true);
  log.Clear();
  Release(a, Inside);
  EXPECT_FALSE(a.isToggled);
  EXPECT_TRUE(b.isToggled);
  EXPECT_TRUE(log.Messages(LogType::Log).empty());
}

TEST_F(MultitoolToggleTest, AGroupEnabledAgainListsItsTogglesAgain) {
  Engine::GameObject& row = Element("Row");
  MultitoolToggle& a = Toggle("A", &row);
  Toggle("B", &row);
  MultitoolToggleGroup& group = row.AddComponent<MultitoolToggleGroup>();
  // Added to an active row that already has its toggles, the group lists them at once, without
  // waiting for a frame.
  ASSERT_EQ(group.toggles.size(), 2u);
  row.SetActive(false);
  row.SetActive(true);
  ASSERT_EQ(group.toggles.size(), 4u);
  Engine::Player::RunFrames(1);
  log.Clear();
  Release(a, Inside);
  // The list holds A, B, A, B and the group hears A three times (once per enable per
  // listing): every call disables both listings of B.
  EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>(6, "Disabling B"));
}

TEST_F(MultitoolToggleTest, AGroupThatIsGoneNoLongerListens) {
  Engine::GameObject& holder = Element("Holder");
  Engine::GameObject& row = Element("Row");
  MultitoolToggle& a = Toggle("A", &row);
  MultitoolToggle& b = Toggle("B", &row);
  // The group starts listening to A and B as soon as it is added.
  row.AddComponent<MultitoolToggleGroup>();
  // The toggles outlive their group: they move away and the group's object goes.
  a.GetTransform().SetParent(&holder.GetTransform(), false);
  // Destroying an object takes its children with it, so both toggles must have moved before the
  // row goes.
  b.GetTransform().SetParent(&holder.GetTransform(), false);
  Engine::Object::Destroy(row);
  Engine::Player::RunFrames(1);
  // B is on so that a group still listening would give itself away by turning it off when A is
  // pressed.
  b.SetToggled(true);
  log.Clear();
  Release(a, Inside);
  EXPECT_TRUE(a.isToggled);
  EXPECT_TRUE(b.isToggled);
  EXPECT_TRUE(log.Messages(LogType::Log).empty());
}

}  // namespace
