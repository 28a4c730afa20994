// The activity service as the core starts it: counted entries, the activity window of the
// UI service, the plugin system's touch events and the state-machine path.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CoreServices/Activity/ActivityService.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "tests/Core/CoreServices/CoreServicesFixture.h"

namespace Velmarin::Tests {
namespace {

using Mode = TestActivityWindow::Mode;

// Callback results in the order they came, written as "name:True".
struct Results {
  // One shared list for all callbacks, so the tests can check their order across Enter and Exit
  // calls.
  Lines calls;
  // Makes a callback that records its name and result, for example "enter:True". It captures this
  // object, so the Results must outlive any service that still holds the callback.
  IActivityService::Callback Note(const std::string& name) {
    return [this, name](bool result) { calls.push_back(name + (result ? ":True" : ":False")); };
  }
};

class ActivityTest : public CoreServicesTest {
 protected:
  // Casts to the concrete class, because the tests also look at its state, such as EnteredCount.
  // Gives null when the slot is empty or holds another kind of service.
  std::shared_ptr<ActivityService> Activity() { return std::dynamic_pointer_cast<ActivityService>(Core::Activity()); }
  Results results;
};

TEST_F(ActivityTest, TheCoreBindsTheDefaultServiceToItsSlot) {
  StartCore();
  ASSERT_NE(Activity(), nullptr);
  EXPECT_EQ(Core::Activity(), Core::GetService<IActivityService>());
  EXPECT_TRUE(Activity()->IsInitialized());
  EXPECT_FALSE(Activity()->IsEntered());
}

// The slots of this module and the logger configurator's are bound to their locator
// properties, in the start order their declarations give.
TEST_F(ActivityTest, TheSlotServicesAreBoundToTheirLocatorProperties) {
  StartCore();
  EXPECT_NE(Core::LoggerConfigurator(), nullptr);
  EXPECT_EQ(Core::LoggerConfigurator(), Core::GetService<Logging::ILoggerConfiguratorService>());
  EXPECT_NE(Core::BehaviourHost(), nullptr);
  EXPECT_NE(Core::Input(), nullptr);
  EXPECT_NE(Core::Activity(), nullptr);
  // No UI slot was asked for in StartCore, so this property stays null while the others are bound.
  EXPECT_EQ(Core::UI(), nullptr);
  // Stopping the core has to empty the properties again, or callers would go on using a stopped
  // service.
  Core::Deinitialize();
  EXPECT_EQ(Core::Activity(), nullptr);
  EXPECT_EQ(Core::Input(), nullptr);
  EXPECT_EQ(Core::LoggerConfigurator(), nullptr);
}

// With no window to wait for, showing and hiding count as successful at once. Both callbacks
// therefore run inside the Enter and Exit calls, and the log shows each step in order.
TEST_F(ActivityTest, WithoutUiServiceEnterAndExitCallBackBeforeReturning) {
  StartCore();
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(results.calls, Lines{"enter:True"});
  EXPECT_TRUE(Activity()->IsEntered());
  Activity()->Exit(results.Note("exit"));
  EXPECT_EQ(results.calls, (Lines{"enter:True", "exit:True"}));
  EXPECT_FALSE(Activity()->IsEntered());
  EXPECT_EQ(Infos(), (Lines{
                         "Activity Enter",
                         "Activity cannot show ActivityWindow. Reporting successful show anyways.",
                         "Activity finish entering with result 'True'",
                         "Activity Exit",
                         "Activity cannot hide ActivityWindow. Reporting successful hide anyways.",
                         "Hide Activity Window Success. Leaving ActivityState ''",
                         "Activity call exit callback with result 'True'",
                     }));
}

// Entries are counted: two Enter calls give 2, the first Exit brings it to 1 and only keeps its
// callback. The second Exit brings it to 0, leaves the activity and then runs both kept exit
// callbacks in the order they were given.
TEST_F(ActivityTest, NestedEntriesOnlyCountAndTheLastExitCallsEveryExitBack) {
  StartCore();
  Activity()->Enter(results.Note("enter1"));
  Activity()->Enter(results.Note("enter2"));
  EXPECT_EQ(Activity()->EnteredCount(), 2);
  // Drops the lines of the two entries, so the next check sees only what the first Exit logs.
  log.Clear();
  Activity()->Exit(results.Note("exit1"));
  EXPECT_TRUE(Activity()->IsEntered());
  EXPECT_EQ(Infos(), (Lines{"Activity Exit", "Activity entered state released. Current entered state is '1'"}));
  EXPECT_EQ(results.calls, (Lines{"enter1:True", "enter2:True"}));
  Activity()->Exit(results.Note("exit2"));
  EXPECT_FALSE(Activity()->IsEntered());
  EXPECT_EQ(results.calls, (Lines{"enter1:True", "enter2:True", "exit1:True", "exit2:True"}));
}

// An exit without an entry, with the diagnostics switch on and off.
TEST_F(ActivityTest, ExitWithoutEnterFollowsTheDiagnosticsSwitch) {
  // One run of the same scenario, with what the callback and the error log must show for that
  // setting.
  struct Case {
    bool throwExceptions;
    Lines callbacks;
    // The error expected when exceptions are on; nullopt marks the case in which the semaphore
    // only logs that it has not thrown.
    std::optional<std::string> notEnteredError;
  };
  const Case cases[] = {
      {true,
       {"exit:False"},
       "Trying to exit Activity when it was not entered.\n Semaphore exception: Value is 0 when trying to release"},
      {false, {"exit:True"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throwExceptions);
    // Each case needs a newly started core, as the switch is handed over in StartCore.
    Core::ResetForTests();
    results.calls.clear();
    StartCore("", "", c.throwExceptions);
    Activity()->Exit(results.Note("exit"));
    // With exceptions on, the failed release is caught and the exit reports False. With them off,
    // nothing interrupts the exit and it reports True. The count does not go below 0 in either
    // case.
    EXPECT_EQ(results.calls, c.callbacks);
    EXPECT_EQ(Activity()->EnteredCount(), 0);
    EXPECT_FALSE(Activity()->IsEntered());
    const Lines errors = Errors();
    if (c.notEnteredError) {
      EXPECT_EQ(errors, Lines{*c.notEnteredError});
    } else {
      EXPECT_EQ(errors, Lines{"Exception has not been thrown! Semaphore exception: Value is 0 when trying to release"});
    }
    // The count stayed 0: one entry is enough to leave again.
    Activity()->Enter();
    Activity()->Exit();
    EXPECT_FALSE(Activity()->IsEntered());
  }
}

TEST_F(ActivityTest, AWindowThatIsShownLaterJoinsEveryEntryOfThatShow) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  ASSERT_NE(ui, nullptr);
  // Deferred mode keeps a show or hide pending until Complete is called, which opens the time
  // between request and result to the checks.
  ui->window->mode = Mode::Defer;

  Activity()->Enter(results.Note("enter1"));
  Activity()->Enter(results.Note("enter2"));
  EXPECT_TRUE(results.calls.empty());
  EXPECT_TRUE(Activity()->IsEntering());
  // The second entry joins the show that is already pending; the window gets one Show for both.
  EXPECT_EQ(ui->window->calls, Lines{"Show"});

  // Finishing the one show answers both waiting entries in the order they came.
  ui->window->Complete();
  EXPECT_EQ(results.calls, (Lines{"enter1:True", "enter2:True"}));
  EXPECT_FALSE(Activity()->IsEntering());
  // Entered and shown: a further entry calls back at once.
  Activity()->Enter(results.Note("enter3"));
  EXPECT_EQ(results.calls.back(), "enter3:True");

  // Three entries need three exits. The first two only lower the count, and the third sends the
  // single Hide.
  Activity()->Exit();
  Activity()->Exit();
  Activity()->Exit(results.Note("exit"));
  EXPECT_EQ(ui->window->calls, (Lines{"Show", "Hide"}));
  // The last result is still the one of the third entry, because the exit callback waits until the
  // hide is finished.
  EXPECT_EQ(results.calls.back(), "enter3:True");
  ui->window->Complete();
  EXPECT_EQ(results.calls.back(), "exit:True");
}

// The flag belongs to each call, so one activity can appear without a transition and the next with
// one.
TEST_F(ActivityTest, TheTransitionFlagPicksTheWindowsShowAndHide) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  Activity()->Enter(false);
  Activity()->Exit(false);
  Activity()->Enter(true);
  Activity()->Exit(true);
  EXPECT_EQ(ui->window->calls, (Lines{"ShowWithoutTransition", "HideWithoutTransition", "Show", "Hide"}));
}

TEST_F(ActivityTest, AnAlreadyVisibleWindowCountsAsShown) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  // Set before the entry, so the service finds the window already on screen and sends it no Show.
  ui->window->visible = true;
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(results.calls, Lines{"enter:True"});
  EXPECT_TRUE(ui->window->calls.empty());
  // Index 1 is the line after "Activity Enter"; an already visible window takes the same path as a
  // missing one.
  EXPECT_EQ(Infos().at(1), "Activity cannot show ActivityWindow. Reporting successful show anyways.");
}

TEST_F(ActivityTest, AFailedShowIsAnErrorAndEndsTheEnteringWithFalse) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  // Failure mode applies to both the show and the later hide.
  ui->window->mode = Mode::Fail;
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(results.calls, Lines{"enter:False"});
  EXPECT_EQ(
      Errors(),
      Lines{"Something is interfering with ActivityWindow while Activity is using it. This should never happen!"});
  // Still entered: the exit hides (and fails to) and reports false.
  EXPECT_TRUE(Activity()->IsEntered());
  Activity()->Exit(results.Note("exit"));
  EXPECT_EQ(results.calls.back(), "exit:False");
  EXPECT_FALSE(Activity()->IsEntered());
}

// The order of steps makes the old show end late: it is left pending, the activity is left, and
// only then does the show fail. By that time nobody is entering, so the failure is neither logged
// as an error nor reported to the entry's callback.
TEST_F(ActivityTest, AShowCancelledAfterTheActivityWasLeftIsNoError) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  ui->window->mode = Mode::Defer;
  Activity()->Enter(results.Note("enter"));
  // Switched before the Exit so that the hide finishes at once, while the earlier show is still
  // pending.
  ui->window->mode = Mode::Succeed;
  Activity()->Exit(results.Note("exit"));
  EXPECT_EQ(results.calls, Lines{"exit:True"});
  ui->window->FailPending();
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(results.calls, Lines{"exit:True"});
}

TEST_F(ActivityTest, ThePluginTouchEventsEnterAndExit) {
  StartCore(PluginsSlot);
  auto plugins = std::dynamic_pointer_cast<TestPluginsService>(Core::Plugins());
  ASSERT_NE(plugins, nullptr);
  // The events are about touch input, so their direction is reversed: disabling touch enters the
  // activity and enabling it exits.
  plugins->system->disable.Invoke();
  EXPECT_TRUE(Activity()->IsEntered());
  plugins->system->enable.Invoke();
  EXPECT_FALSE(Activity()->IsEntered());

  // After the stop the service has left the events.
  auto system = plugins->system;
  // The test still holds the plugin service, so its events can be looked at after the core has
  // stopped. A handler left on them would call into a stopped service.
  Core::Deinitialize();
  EXPECT_FALSE(system->disable.HasHandlers());
  EXPECT_FALSE(system->enable.HasHandlers());
}

TEST_F(ActivityTest, AServiceThatIsNotStartedRefusesWithAnError) {
  // Made directly and not by the core, so it was never initialized. Each call answers its callback
  // with False and logs one error, and the entry is not counted.
  ActivityService service;
  service.Enter(results.Note("enter"));
  service.Exit(results.Note("exit"));
  EXPECT_EQ(results.calls, (Lines{"enter:False", "exit:False"}));
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_FALSE(service.IsEntered());
}

// ---- The state-machine path

class ActivityStatesTest : public ActivityTest {
 protected:
  // Starts the core with a UI service and a state service, and with "busy" as the activity's state
  // key. The base SetUp has to run before StartCore is called.
  void SetUp() override {
    ActivityTest::SetUp();
    StartCore(std::string(UiSlot) + "," + StatesSlot, R"("activityConfig":{"activityStateKey":"busy"})");
    states = std::dynamic_pointer_cast<TestStateService>(Core::States());
    ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
    ASSERT_NE(states, nullptr);
    // Forgets the calls made during the start, so each test sees only those it causes itself.
    states->calls.clear();
  }
  std::shared_ptr<TestStateService> states;
  std::shared_ptr<TestUIService> ui;
  // Its name equals the configured key, so a switch to it means that the activity's state has
  // become active; menu stands for a different state.
  std::shared_ptr<TestState> busy = std::make_shared<TestState>("busy");
  std::shared_ptr<TestState> menu = std::make_shared<TestState>("menu");
};

// Follows a full round: wait for the machine's start, request the state, wait for the switch, show
// the window, then leave the state on exit. The request alone is not enough for the callback,
// which comes after the switch to busy.
TEST_F(ActivityStatesTest, EnteringWaitsForTheStartUpThenEntersTheConfiguredState) {
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(Infos().at(1), "Activity awaiting for state machine startup.");
  EXPECT_TRUE(states->calls.empty());
  states->FinishStartUp();
  EXPECT_EQ(states->calls, Lines{"EnterState busy"});
  EXPECT_TRUE(results.calls.empty());

  // Reports the requested state as active; the service now shows the window and answers the entry.
  states->SwitchTo(busy);
  EXPECT_EQ(results.calls, Lines{"enter:True"});
  EXPECT_EQ(ui->window->calls, Lines{"Show"});

  Activity()->Exit(results.Note("exit"));
  // Leaving goes through the state machine too, with one ExitState for the one EnterState.
  EXPECT_EQ(states->calls, (Lines{"EnterState busy", "ExitState busy"}));
  EXPECT_EQ(results.calls.back(), "exit:True");
}

// A state is not requested while the machine is switching. The service waits for a change that is
// reported with the switching flag off, requests busy then, and answers the entry once busy is
// active.
TEST_F(ActivityStatesTest, EnteringDuringASwitchWaitsForItsEnd) {
  states->started = true;
  states->switching = true;
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(Infos().at(1), "Activity awaiting for end of state transition.");
  // Changes while still switching are ignored.
  states->SwitchTo(menu);
  EXPECT_TRUE(states->calls.empty());
  // The flag must be cleared before the next SwitchTo, since the service looks at it when the
  // change is reported.
  states->switching = false;
  states->SwitchTo(menu);
  EXPECT_EQ(states->calls, Lines{"EnterState busy"});
  states->SwitchTo(busy);
  EXPECT_EQ(results.calls, Lines{"enter:True"});
}

TEST_F(ActivityStatesTest, AnExitDuringTheWaitEndsTheEnteringWithFalse) {
  Activity()->Enter(results.Note("enter"));
  Activity()->Exit(results.Note("exit"));
  // The waiting entry is answered first, with False because the activity was never shown, and the
  // exit follows with True.
  EXPECT_EQ(results.calls, (Lines{"enter:False", "exit:True"}));
  EXPECT_NE(std::find(Infos().begin(), Infos().end(), "Exit Activity during state during state machine startup wait"),
            Infos().end());
  // The machine's later start no longer enters the state.
  states->FinishStartUp();
  // The exit also ended the wait, so a start that comes afterwards requests nothing.
  EXPECT_TRUE(states->calls.empty());
}

// The activity was left before its state became active: the state is reported without an
// entry, which is only a warning; nothing is shown.
TEST_F(ActivityStatesTest, TheActivityStateBecomingActiveWithoutAnEntryOnlyWarns) {
  // With the machine already started, the entry goes straight to its request and does not wait.
  states->started = true;
  Activity()->Enter();
  Activity()->Exit();
  // Window calls and log lines from the entry and exit are dropped here, so the checks below see
  // only the effect of the late switch.
  ui->window->calls.clear();
  log.Clear();
  states->SwitchTo(busy);
  EXPECT_EQ(Warnings(), Lines{"Activity State became active without use of Core.Activity service. This is not "
                              "recommended.Use 'Core.Activity.Enter' instead of manipulating ActivityState yourself."});
  EXPECT_TRUE(ui->window->calls.empty());
  // The service does not start to watch for the state's exit, since it has no entry that it would
  // need to resume.
  EXPECT_FALSE(busy->Exited().HasHandlers());
}

// Exited is raised while the activity is still entered, which means that something else ended the
// state. The window is hidden at once without a transition. The next switch, here to menu, shows
// it again and requests busy a second time, and the entry count is kept throughout.
TEST_F(ActivityStatesTest, AnAbortedActivityStateIsResumedAfterTheNextSwitch) {
  states->started = true;
  Activity()->Enter(results.Note("enter"));
  states->SwitchTo(busy);
  ASSERT_EQ(results.calls, Lines{"enter:True"});
  // Raised by hand, without an Exit on the service, to play the part of an outside abort.
  busy->Exited().Invoke(busy);
  EXPECT_EQ(ui->window->calls, (Lines{"Show", "HideWithoutTransition"}));
  states->SwitchTo(menu);
  EXPECT_EQ(ui->window->calls, (Lines{"Show", "HideWithoutTransition", "ShowWithoutTransition"}));
  EXPECT_EQ(states->calls, (Lines{"EnterState busy", "EnterState busy"}));
  EXPECT_TRUE(Activity()->IsEntered());
}

TEST_F(ActivityStatesTest, AnEmptyStateKeyIsAConfigurationError) {
  // SetUp has already started a core with the key "busy", so it must be reset before one with
  // another configuration can start.
  Core::ResetForTests();
  StartCore(std::string(UiSlot) + "," + StatesSlot, R"("activityConfig":{"activityStateKey":""})");
  // Fetched again because the fixture's states and ui members still point to the services of the
  // core that was reset.
  auto s = std::dynamic_pointer_cast<TestStateService>(Core::States());
  // Skips the wait for the machine's start, so the key is looked at within the Enter call.
  s->started = true;
  Activity()->Enter(results.Note("enter"));
  EXPECT_EQ(Errors(), Lines{"Activity State in activity config is not configured. Check ActivityConfig."});
  EXPECT_TRUE(results.calls.empty());
  // The error does not end the entering: the callback has not been called and the service still
  // counts as entering.
  EXPECT_TRUE(Activity()->IsEntering());
}

}  // namespace
}  // namespace Velmarin::Tests
