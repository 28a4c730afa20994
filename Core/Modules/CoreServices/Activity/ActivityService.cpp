/*
 * Counts nested Enter and Exit calls and shows the activity window on the first Enter and hides it
 * on the last Exit. Without a state service Enter shows the window directly; with one it first
 * requests the configured state, if need be after the state machine has started or ended a switch,
 * and shows the window once that state is active. Flags record what is being waited for, and the
 * state events pick the work up again. Callers wait in enterCallback_ and exitCallback_ until a
 * result is known. Initialize must come first, since a null entered_ means not started.
 */
#include "Core/Modules/CoreServices/Activity/ActivityService.h"

#include <string>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Activity/IActivityWindow.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin {

namespace {

// Calls every callback of a multicast list that was taken out of its field.
void CallAll(const std::vector<IActivityService::Callback>& callbacks, bool result) {
  for (const auto& callback : callbacks) callback(result);
}

// Gives log lines an empty identifier when there is no state.
std::string IdentifierOf(const std::shared_ptr<States::IState>& state) {
  return state ? state->Identifier() : std::string();
}

constexpr const char* NotStartedMessage = "Activity service is not initialized. Start it through Core before using it.";

}  // namespace

// The shared pointer serves as a sign of life for Guarded; this object is its only lasting owner.
ActivityService::ActivityService() : lifetime_(std::make_shared<ActivityService*>(this)) {}

ActivityService::~ActivityService() {
  // Windows and states that still hold a continuation find the service gone.
  lifetime_.reset();
  // Deinitialize leaves these pointers null, so this only acts when the service is destroyed
  // without having been stopped.
  if (subscribedTouches_) {
    subscribedTouches_->DisableAllTouches().Remove(this, &ActivityService::OnDisableAllTouches);
    subscribedTouches_->EnableAllTouches().Remove(this, &ActivityService::OnEnableAllTouches);
  }
  if (subscribedStates_) {
    subscribedStates_->ActiveStateChanged().Remove(this, &ActivityService::StatesOnActiveStateChanged);
    subscribedStates_->StartSucceeded().Remove(this, &ActivityService::StatesOnStartSucceeded);
  }
  if (activityState_) activityState_->Exited().Remove(this, &ActivityService::ActivityStateExited);
}

template <class F>
ActivityService::Action ActivityService::Guarded(F body) {
  // A weak pointer lets a window hold the action for as long as it likes without keeping lifetime_
  // alive.
  std::weak_ptr<ActivityService*> alive = lifetime_;
  return [alive, body = std::move(body)] {
    // When the lock fails the service is destroyed and the body, which uses this, must not run.
    if (alive.lock()) body();
  };
}

ActivityService::Action ActivityService::Guarded(void (ActivityService::*member)()) {
  // The member is called inside the guarded body, so this is not used before the check.
  return Guarded([this, member] { (this->*member)(); });
}

// ---- Start and stop

void ActivityService::Initialize(InitializeCallback callback) {
  if (const auto& config = Core::Config()) {
    config_ = config->GetDeserializedPropertyTree<ActivityConfig>(ActivityConfig::ConfigKey);
  }
  if (!config_) {
    Log::Warning("Activity service started without a loaded configuration. Using the defaults of 'activityConfig'.");
    // Later code can then read activityStateKey, which defaults to "activity".
    config_ = std::make_shared<ActivityConfig>();
  }
  // From here on Enter and Exit accept calls.
  entered_ = std::make_shared<Semaphore>();
  if (const auto states = Core::States()) {
    states->ActiveStateChanged().Add(this, &ActivityService::StatesOnActiveStateChanged);
    states->StartSucceeded().Add(this, &ActivityService::StatesOnStartSucceeded);
    // Remembers the object subscribed to, so that the handlers are later removed from that same
    // one, whatever Core::States() returns by then.
    subscribedStates_ = states;
  }
  if (const auto plugins = Core::Plugins()) {
    if (const auto touches = plugins->System()) {
      touches->DisableAllTouches().Add(this, &ActivityService::OnDisableAllTouches);
      touches->EnableAllTouches().Add(this, &ActivityService::OnEnableAllTouches);
      subscribedTouches_ = touches;
    }
  }
  callback(true);
}

void ActivityService::Deinitialize(DeinitializeCallback callback) {
  // The exchange clears the member as it is read, so the destructor does not remove the handlers a
  // second time.
  if (const auto touches = std::exchange(subscribedTouches_, nullptr)) {
    touches->DisableAllTouches().Remove(this, &ActivityService::OnDisableAllTouches);
    touches->EnableAllTouches().Remove(this, &ActivityService::OnEnableAllTouches);
  }
  if (const auto states = std::exchange(subscribedStates_, nullptr)) {
    states->ActiveStateChanged().Remove(this, &ActivityService::StatesOnActiveStateChanged);
    states->StartSucceeded().Remove(this, &ActivityService::StatesOnStartSucceeded);
  }
  // Enter and Exit now report that the service is not started, and a late failure from the window
  // is ignored.
  entered_.reset();
  config_.reset();
  callback();
}

// ---- Enter

void ActivityService::Enter(bool withTransition, Callback callback) {
  if (!entered_) {
    Log::Error(NotStartedMessage);
    if (callback) callback(false);
    return;
  }
  Log::Info("Activity Enter");
  // Stored because the window may be shown only after a state switch, when this argument is gone.
  // A nested Enter replaces the value.
  enterWithTransition_ = withTransition;
  // Raised ahead of all branches, so a value of 1 below means the first Enter and 2 or more a
  // nested one.
  entered_->Raise();

  if (isAwaitingStateTransitionDuringExit_) {
    // An exit was waiting for a state switch: it is cancelled, the activity stays entered.
    isAwaitingStateTransitionDuringExit_ = false;
    // The flag is cleared first, so an exit callback that calls Exit again can set it anew.
    CallExitCallback(false);
    if (callback) callback(true);
    return;
  }

  // With one Enter active a second makes the value 2: the window is not requested again. Its
  // callback joins the queue while the first is still entering, otherwise it hears true at once.
  if (entered_->Value() >= 2) {
    Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered_->Value());
    if (isEntering_) {
      if (callback) enterCallback_.push_back(std::move(callback));
    } else if (callback) {
      callback(true);
    }
    return;
  }

  // The flag and the callback must be in place before the show starts, because ShowActivityWindow
  // can report success within the call, and FinishEntering then clears the flag and empties the
  // queue.
  isEntering_ = true;
  if (callback) enterCallback_.push_back(std::move(callback));
  if (Core::States()) {
    // The window is not shown here; that follows when the state becomes active.
    EnterActivityState();
  } else {
    ShowActivityWindow(enterWithTransition_, Guarded([this] { FinishEntering(true); }),
                       Guarded(&ActivityService::HandleCanceledActivityWindowShow));
  }
}

void ActivityService::ShowActivityWindow(bool withTransition, Action success, Action failure) {
  const auto ui = Core::UI();
  const auto window = ui ? ui->GetWindow<UI::IActivityWindow>() : nullptr;
  // A missing window, or one already visible, counts as shown, so success runs before this method
  // returns.
  if (!window || window->IsVisible()) {
    Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
    success();
    return;
  }
  Log::Info("Activity show ActivityWindow");
  if (withTransition) {
    window->Show(std::move(success), std::move(failure));
  } else {
    window->ShowWithoutTransition(std::move(success), std::move(failure));
  }
}

void ActivityService::HandleCanceledActivityWindowShow() {
  if (!entered_ || entered_->IsUnlocked()) return;  // left meanwhile
  Log::Error("Something is interfering with ActivityWindow while Activity is using it. This should never happen!");
  FinishEntering(false);
}

void ActivityService::FinishEntering(bool result) {
  // Cleared before the callbacks run: a callback that calls Enter while the activity is entered is
  // then answered directly instead of being queued.
  isEntering_ = false;
  Log::InfoFormat("Activity finish entering with result '{0}'", result);
  // Taking the list out of the field lets a callback add new ones without disturbing the loop, and
  // keeps a callback from being called twice.
  const std::vector<Callback> callbacks = std::exchange(enterCallback_, {});
  CallAll(callbacks, result);
}

// ---- Exit

void ActivityService::Exit(bool withTransition, Callback callback) {
  if (!entered_) {
    Log::Error(NotStartedMessage);
    if (callback) callback(false);
    return;
  }
  Log::Info("Activity Exit");
  // Queued before the release, so the callback of a nested Exit waits for the last one. From 2 the
  // first Exit goes to 1 and returns; the second reaches 0, and both callbacks get its result.
  if (callback) exitCallback_.push_back(std::move(callback));

  try {
    // Throws when there is no Enter to release; the exit callbacks then hear false.
    entered_->Release();
  } catch (const System::Exception& error) {
    CallExitCallback(false);
    Log::ErrorFormat("Trying to exit Activity when it was not entered.\n {0}", error.Message());
    return;
  }

  if (entered_->IsLocked()) {
    Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered_->Value());
    return;
  }

  // Kept because the hide may have to wait for a state switch, beyond this call.
  lastExitStateWithTransition_ = withTransition;
  // Clearing the flag is enough to end the wait, since the later state event then finds nothing
  // pending. Queued enter callers hear false before the exit callers hear true.
  if (isAwaitingStateMachineStartup_ || isAwaitingStateTransition_) {
    if (isAwaitingStateMachineStartup_) {
      Log::Info("Exit Activity during state during state machine startup wait");
      isAwaitingStateMachineStartup_ = false;
    } else {
      Log::Info("Exit Activity during state transition wait");
      isAwaitingStateTransition_ = false;
    }
    if (isEntering_) FinishEntering(false);
    CallExitCallback(true);
    return;
  }

  const auto states = Core::States();
  // While a switch is running and no activity state is known, there is no state to leave yet, so
  // nothing is hidden here.
  if (!activityState_ && states && states->IsSwitchingState()) {
    // A later Enter cancels this exit; the state-machine path completes it.
    isAwaitingStateTransitionDuringExit_ = true;
    return;
  }
  HideActivityAndExitState(withTransition);
}

void ActivityService::HideActivityAndExitState(bool withTransition) {
  // The window goes first and the state is left only once it is hidden; the exit callbacks come
  // last.
  HideActivityWindow(withTransition, Guarded([this] {
                       Log::InfoFormat("Hide Activity Window Success. Leaving ActivityState '{0}'",
                                       IdentifierOf(activityState_));
                       const auto states = Core::States();
                       if (states && activityState_) states->ExitState(activityState_);
                       CallExitCallback(true);
                     }),
                     Guarded([this] {
                       Log::Info("Hide Activity Window Fail.");
                       const auto states = Core::States();
                       // An Enter may have arrived while the window was hiding. The state is left
                       // only if the count is still zero; otherwise the activity needs it.
                       if (entered_ && entered_->IsUnlocked() && activityState_) {
                         Log::Info("Leaving ActivityState on exit cancel");
                         if (states) states->ExitState(activityState_);
                       }
                       CallExitCallback(false);
                     }));
}

void ActivityService::HideActivityWindow(bool withTransition, Action success, Action failure) {
  const auto ui = Core::UI();
  const auto window = ui ? ui->GetWindow<UI::IActivityWindow>() : nullptr;
  // Without a window there is nothing to hide, and reporting success lets the exit go on to leave
  // the state.
  if (!window) {
    Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
    success();
    return;
  }
  Log::Info("Activity hide ActivityWindow");
  if (withTransition) {
    window->Hide(std::move(success), std::move(failure));
  } else {
    window->HideWithoutTransition(std::move(success), std::move(failure));
  }
}

void ActivityService::CallExitCallback(bool result) {
  Log::InfoFormat("Activity call exit callback with result '{0}'", result);
  // Emptied before the calls for the same reason as in FinishEntering.
  const std::vector<Callback> callbacks = std::exchange(exitCallback_, {});
  CallAll(callbacks, result);
}

// ---- The state-machine path

void ActivityService::EnterActivityState() {
  const auto states = Core::States();
  if (!states) return;
  if (states->IsShuttingDown()) {
    Log::Warning(
        "Activity attempting to enter activity state while state machine is shutting down. This is a prohibited "
        "action.");
    // Uses the startup flag, so entering resumes when the state service next reports a successful
    // start.
    isAwaitingStateMachineStartup_ = true;
    return;
  }
  if (!states->IsStarted()) {
    Log::Info("Activity awaiting for state machine startup.");
    isAwaitingStateMachineStartup_ = true;
    return;
  }
  // The request is put off until StatesOnActiveStateChanged sees that no switch is running.
  if (states->IsSwitchingState()) {
    Log::Info("Activity awaiting for end of state transition.");
    isAwaitingStateTransition_ = true;
    return;
  }
  EnterState();
}

void ActivityService::StatesOnStartSucceeded() {
  if (!isAwaitingStateMachineStartup_) return;
  isAwaitingStateMachineStartup_ = false;
  // Goes through all checks again, because a state machine that has just started may already be
  // switching.
  EnterActivityState();
}

void ActivityService::EnterState() {
  const auto states = Core::States();
  if (!states || !config_) return;
  if (config_->activityStateKey.empty()) {
    Log::Error("Activity State in activity config is not configured. Check ActivityConfig.");
    return;
  }
  Log::InfoFormat("Enter ActivityState '{0}'", config_->activityStateKey);
  // Only requests the state; the window follows from the change event.
  states->EnterState(config_->activityStateKey);
}

void ActivityService::StatesOnActiveStateChanged(std::shared_ptr<States::IState> previous,
                                                 std::shared_ptr<States::IState> current) {
  const auto states = Core::States();
  // Changes reported in the middle of a switch are skipped, so a waiting request is made only once
  // the state machine has settled.
  if (!states || states->IsSwitchingState() || !config_) return;
  if (isAwaitingStateTransition_) {
    isAwaitingStateTransition_ = false;
    if (wasActivityStateAborted_) {
      wasActivityStateAborted_ = false;
      // Brings back the window hidden by ActivityStateExited, likewise without a transition. The
      // empty callbacks mean that this show answers no enter caller.
      ShowActivityWindow(
          false, [] {}, [] {});
    }
    EnterState();
    return;
  }
  // With the key "activity", a change to a state with another identifier does not continue the
  // enter.
  if (isEntering_ && current && current->Identifier() == config_->activityStateKey) {
    Log::InfoFormat("ActivityState became active over '{0}'", IdentifierOf(previous));
    OnActivityStateBecameActive(current);
  }
}

void ActivityService::OnActivityStateBecameActive(const std::shared_ptr<States::IState>& state) {
  if (!IsEntered()) {
    Log::Warning(
        "Activity State became active without use of Core.Activity service. This is not recommended.Use "
        "'Core.Activity.Enter' instead of manipulating ActivityState yourself.");
    return;
  }
  // Drops the handler on a state held before, so that Exited is watched on one state at a time.
  ForgetActivityState();
  activityState_ = state;
  activityState_->Exited().Add(this, &ActivityService::ActivityStateExited);
  if (isAwaitingStateTransitionDuringExit_) {
    isAwaitingStateTransitionDuringExit_ = false;
    isAwaitingStateTransition_ = false;
    isAwaitingStateMachineStartup_ = false;
    isEntering_ = false;
    HideActivityAndExitState(lastExitStateWithTransition_);
    return;
  }
  ShowActivityWindow(enterWithTransition_, Guarded([this] { FinishEntering(true); }), Guarded([this] {
                       HandleCanceledActivityWindowShow();
                       const auto states = Core::States();
                       if (states && activityState_) states->ExitState(activityState_);
                       ForgetActivityState();
                     }));
}

void ActivityService::ActivityStateExited(std::shared_ptr<States::IState> state) {
  (void)state;
  ForgetActivityState();
  // Once the activity has been left, forgetting the state is all there is to do.
  if (!IsEntered()) return;
  Log::Info("ActivityState exited. It will be resumed once next state is loaded.");
  // Another state took over while the activity is still entered. The two flags make
  // StatesOnActiveStateChanged show the window and request the state again after the switch.
  wasActivityStateAborted_ = true;
  isAwaitingStateTransition_ = true;
  HideActivityWindow(
      false, [] {}, [] {});
}

void ActivityService::ForgetActivityState() {
  // Does nothing when no state is held, so callers need not check first.
  if (const auto state = std::exchange(activityState_, nullptr)) {
    state->Exited().Remove(this, &ActivityService::ActivityStateExited);
  }
}

}  // namespace Velmarin
