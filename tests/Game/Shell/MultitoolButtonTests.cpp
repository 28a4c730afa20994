// The kit's button: the action of each button type with its once-per-appearance guard, the
// win screen's restart with its design event, the pointer and submit paths with their
// animator states and sounds, and delivery through the event system.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/UiKit/Multitool/MultitoolButton.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/Shell/WidgetTestSupport.h"

namespace {

using Multitool::ButtonTypes;
using Multitool::MultitoolButton;

// Counts the raises of every event a button can raise, by name.
class HubCounter {
 public:
  // Seven events serve the button types: RestartLevel and RestartWhenWin raise the same one, and
  // None raises nothing.
  HubCounter() {
    Watch("OnNextLevelPressed", ActionManager::OnNextLevelPressed);
    Watch("OnRestartLevelPressed", ActionManager::OnRestartLevelPressed);
    Watch("OnShootButtonPressed", ActionManager::OnShootButtonPressed);
    Watch("OnToCityPressed", ActionManager::OnToCityPressed);
    Watch("OnToWinScreenPressed", ActionManager::OnToWinScreenPressed);
    Watch("OnCloseGameEndPressed", ActionManager::OnCloseGameEndPressed);
    Watch("OnRewardedAmmoPressed", ActionManager::OnRewardedAmmoPressed);
  }
  // Names stay in the order raised, with repeats, so comparing the whole vector checks the count
  // and also that no other watched event fired.
  const std::vector<std::string>& Raised() const { return raised_; }

 private:
  // The handler keeps a pointer to this counter, so the event must not be raised once the counter
  // is gone. Tests that make one counter per case therefore call RemoveAllHandlers before the case
  // ends.
  void Watch(std::string name, System::Event<>& event) {
    event.Add([this, name] { raised_.push_back(name); });
  }
  std::vector<std::string> raised_;
};

// Builds a button on the fixture's canvas and remembers its animator, so that tests can read the
// states and triggers the button sent.
class MultitoolButtonTest : public ShellTesting::WidgetTest {
 protected:
  MultitoolButton& Button(ButtonTypes type, bool withAnimator = true) {
    Engine::GameObject& obj = Element("Button");
    if (withAnimator) animator_ = &AnimatorOn(obj, false);
    MultitoolButton& button = obj.AddComponent<MultitoolButton>();
    // Set before the first frame runs, so the button already has its type when it starts.
    button.buttonType = type;
    Engine::Player::RunFrames(1);  // its first frame finds the animator and the rectangle
    return button;
  }
  // Belongs to the latest button made with an animator; it stays null in a test that makes none.
  Engine::Animator* animator_ = nullptr;
};

struct TypeCase {
  ButtonTypes type;
  const char* event;  // nullptr: none
  // True for a type that acts on each press instead of once per appearance; in the table below
  // that is CloseGameEnd alone.
  bool everyPress;
};

TEST_F(MultitoolButtonTest, EachTypeRaisesItsActionOncePerAppearance) {
  const TypeCase cases[] = {
      {ButtonTypes::None, nullptr, false},
      {ButtonTypes::NextLevel, "OnNextLevelPressed", false},
      {ButtonTypes::RestartLevel, "OnRestartLevelPressed", false},
      {ButtonTypes::Shoot, "OnShootButtonPressed", false},
      {ButtonTypes::ToCity, "OnToCityPressed", false},
      {ButtonTypes::ToWinScreen, "OnToWinScreenPressed", false},
      {ButtonTypes::CloseGameEnd, "OnCloseGameEndPressed", true},
      {ButtonTypes::RewardedAmmo, "OnRewardedAmmoPressed", false},
      {ButtonTypes::RestartWhenWin, "OnRestartLevelPressed", false},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(System::Format("{0}", c.type));
    HubCounter hub;
    MultitoolButton& button = Button(c.type);
    // Builds the full list expected so far: the event's name once per counted press, or an empty
    // list for a type without an event.
    auto expected = [&](int presses) {
      return c.event ? std::vector<std::string>(static_cast<std::size_t>(presses), c.event) : std::vector<std::string>{};
    };

    // Two presses in a row without hiding the button: the second is swallowed by the guard, except
    // for CloseGameEnd, which counts both.
    button.HandleObjectActivation();
    button.HandleObjectActivation();
    EXPECT_EQ(hub.Raised(), expected(c.everyPress ? 2 : 1));

    // The screen hides and shows again: one more action.
    button.GetGameObject().SetActive(false);
    // Becoming active again resets the guard. The counter is not cleared, so the totals below add
    // up: 1 + 1 = 2 for a guarded type, 2 + 1 = 3 for CloseGameEnd.
    button.GetGameObject().SetActive(true);
    button.HandleObjectActivation();
    EXPECT_EQ(hub.Raised(), expected(c.everyPress ? 3 : 2));

    Engine::Object::Destroy(button.GetGameObject());
    Engine::Player::RunFrames(1);
    // The next case makes a new counter, and the handlers of this one point to an object about to
    // go out of scope.
    ActionManager::RemoveAllHandlers();
  }
}

TEST_F(MultitoolButtonTest, RestartWhenWinSendsItsDesignEventBeforeTheRestart) {
  GameAnalyticsSDK::GameAnalytics::Initialize();
  // Empties the record after the initialisation, so the count below covers the button's own event.
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  // The index counts from 0 and the event names levels from 1, so 4 becomes "Level_5".
  GameInstance::currentLevelIndex = 4;
  std::size_t eventsAtRestart = 0;
  // Notes how many analytics events exist at the moment of the restart. A 1 proves that the design
  // event was sent first; sent afterwards, it would leave 0.
  ActionManager::OnRestartLevelPressed.Add(
      [&] { eventsAtRestart = GameAnalyticsSDK::GameAnalyticsSimulation::Events().size(); });
  MultitoolButton& button = Button(ButtonTypes::RestartWhenWin);

  button.HandleObjectActivation();
  button.HandleObjectActivation();
  const auto events = GameAnalyticsSDK::GameAnalyticsSimulation::Events();
  // Two activations give one event, so the guard covers the analytics as well as the restart.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, GameAnalyticsSDK::GameAnalyticsEvent::Kind::Design);
  EXPECT_EQ(events[0].eventId, "win_and_restart:Level_5");
  EXPECT_EQ(events[0].value, std::nullopt);
  EXPECT_EQ(eventsAtRestart, 1u);
}

TEST_F(MultitoolButtonTest, ShootTriggersCloseOnItsAnimator) {
  MultitoolButton& button = Button(ButtonTypes::Shoot);
  button.HandleObjectActivation();
  button.HandleObjectActivation();
  // One "Close" for two activations: the trigger sits behind the same guard as the action.
  EXPECT_EQ(animator_->TriggerHistory(), (std::vector<std::string>{"Close"}));
}

struct PointerCase {
  const char* name;
  bool playSound;
  bool triggerSound;
  bool releaseInside;
  std::vector<std::string> soundsAtDown;
  // Holds the sounds of the release alone, since the recorder is cleared between down and up.
  std::vector<std::string> soundsAtUp;
  const char* stateAtUp;
  int actions;
};

TEST_F(MultitoolButtonTest, PointerPlaysStatesAndSoundsAndActsOnlyWhenReleasedInside) {
  // The rows show how the two flags combine: triggerSound replaces the press sound with "Trigger"
  // and leaves the release silent, while playSound off mutes both. Releasing outside still plays
  // "ButtonUp" but cancels the action.
  const PointerCase cases[] = {
      {"inside", true, false, true, {"ButtonDown.wav"}, {"ButtonUp.wav"}, "Accepted", 1},
      {"outside", true, false, false, {"ButtonDown.wav"}, {"ButtonUp.wav"}, "Canceled", 0},
      {"trigger sound", true, true, true, {"Trigger.wav"}, {}, "Accepted", 1},
      {"trigger sound outside", true, true, false, {"Trigger.wav"}, {}, "Canceled", 0},
      {"silent", false, false, true, {}, {}, "Accepted", 1},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Player::Reset();
    GameTesting::ResetGameStatics();
    // The fixture's set-up ran once for the whole test, and the reset above removes what it built,
    // so each case runs it again before making its sounds and button.
    SetUp();
    KitSounds();
    HubCounter hub;
    MultitoolButton& button = Button(ButtonTypes::NextLevel);
    // Both flags are set after the button's first frame, so they must be read when the pointer
    // acts, not stored at the start.
    button.playSound = c.playSound;
    button.triggerSound = c.triggerSound;

    auto down = PointerAt(Inside);
    button.OnPointerDown(down);
    EXPECT_EQ(LastState(*animator_), "Pressed");
    EXPECT_EQ(Engine::AudioRecorder::PlayedClips(), c.soundsAtDown);
    Engine::AudioRecorder::Clear();

    // Each press begins inside; the place of the release alone decides between "Accepted" with an
    // action and "Canceled" without one.
    auto up = PointerAt(c.releaseInside ? Inside : Outside);
    button.OnPointerUp(up);
    EXPECT_EQ(LastState(*animator_), c.stateAtUp);
    EXPECT_EQ(Engine::AudioRecorder::PlayedClips(), c.soundsAtUp);
    EXPECT_EQ(hub.Raised().size(), static_cast<std::size_t>(c.actions));
    ActionManager::RemoveAllHandlers();
  }
}

TEST_F(MultitoolButtonTest, SubmitAcceptsAndActsWithoutSound) {
  KitSounds();
  HubCounter hub;
  MultitoolButton& button = Button(ButtonTypes::ToWinScreen);
  // A submit carries no pointer position, so there is no inside check and the button goes straight
  // to "Accepted", without a "Pressed" before it.
  Engine::UI::BaseEventData submit;
  button.OnSubmit(submit);
  EXPECT_EQ(LastState(*animator_), "Accepted");
  EXPECT_EQ(hub.Raised(), (std::vector<std::string>{"OnToWinScreenPressed"}));
  EXPECT_TRUE(Engine::AudioRecorder::Events().empty());
}

TEST_F(MultitoolButtonTest, WorksWithoutAnAnimatorOrSounds) {
  HubCounter hub;
  MultitoolButton& button = Button(ButtonTypes::Shoot, false);
  // One event serves for both down and up, so the release is inside. KitSounds is not called and
  // there is no animator, yet the action must still be raised without an error.
  auto data = PointerAt(Inside);
  button.OnPointerDown(data);
  button.OnPointerUp(data);
  EXPECT_EQ(hub.Raised(), (std::vector<std::string>{"OnShootButtonPressed"}));
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

// A real tap through the event system reaches the button's down and up handlers.
TEST_F(MultitoolButtonTest, ATapThroughTheEventSystemPressesTheButton) {
  // A tap needs the whole chain: a raycaster on the canvas, an event system that turns input into
  // pointer events, and a graphic on the button's object for the ray to hit.
  canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  Engine::GameObject::Create("EventSystem").AddComponent<Engine::UI::EventSystem>();
  KitSounds();
  HubCounter hub;
  Engine::GameObject& obj = Element("Button");
  obj.AddComponent<Engine::UI::Image>();
  // Made by hand instead of with Button, because the object also needs its image. It has no
  // animator, so the sounds and the event are what can be checked.
  obj.AddComponent<MultitoolButton>().buttonType = ButtonTypes::NextLevel;
  Engine::Player::RunFrames(1);

  Engine::InputScript::Press(0, Inside);
  Engine::InputScript::Release(0);
  // The scripted press and release reach the button only while frames run; three leave room for
  // both the down and the up.
  Engine::Player::RunFrames(3);
  EXPECT_EQ(hub.Raised(), (std::vector<std::string>{"OnNextLevelPressed"}));
  EXPECT_EQ(Engine::AudioRecorder::PlayedClips(), (std::vector<std::string>{"ButtonDown.wav", "ButtonUp.wav"}));
}

}  // namespace
