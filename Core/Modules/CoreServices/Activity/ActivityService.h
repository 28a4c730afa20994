#pragma once
// The default activity service (slot "activityModuleType"): a counted busy state shown as
// the UI service's activity window and, when a state service is bound, as its activity
// state ("activityConfig"/`activityStateKey`).
//
//   Core::Activity()->Enter([](bool shown) { ... });   // blocks the user
//   Core::Activity()->Exit();                          // the last exit hides the window
//
// Entering: the first `Enter` shows the activity window (or enters the activity state,
// which then shows the window) and calls back once it is shown; later entries only count
// and call back at once, or, while the first is still entering, together with it. Without a
// UI service or activity window the show counts as done at once.
// Exiting: every `Exit` counts down; the callbacks of all exits are called when the last
// one has hidden the window (and left the activity state). An `Exit` without an entry is an
// error of the diagnostics switch: thrown, the callback gets false; only logged, the count
// stays 0 and the exit runs as a last exit.
// The plugin system's `DisableAllTouches` enters, `EnableAllTouches` exits.
//
// Every step logs an information line to the core logger ("Activity Enter", ...).
// Main thread only.

#include <memory>
#include <vector>

#include "Core/Modules/CoreServices/Activity/ActivityConfig.h"
#include "Core/Modules/CoreServices/Semaphore.h"
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Activity/IActivityService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ISystem.h"
#include "Core/Modules/ServicesFacade/States/IStateService.h"

namespace Velmarin {

class ActivityService : public AsyncCoreService, public virtual IActivityService {
 public:
  ActivityService();
  ~ActivityService() override;

  using IActivityService::Enter;
  using IActivityService::Exit;

  bool IsEntered() const override { return entered_ && entered_->IsLocked(); }
  void Enter(bool withTransition, Callback callback) override;
  void Exit(bool withTransition, Callback callback) override;

  // The entry count (0 when not started).
  std::int32_t EnteredCount() const { return entered_ ? entered_->Value() : 0; }
  bool IsEntering() const { return isEntering_; }

 protected:
  void Initialize(InitializeCallback callback) override;
  void Deinitialize(DeinitializeCallback callback) override;

 private:
  using Action = std::function<void()>;

  // Wraps a continuation so that it does nothing once the service is gone.
  Action Guarded(void (ActivityService::*member)());
  template <class F>
  Action Guarded(F body);

  void ShowActivityWindow(bool withTransition, Action success, Action failure);
  void HideActivityWindow(bool withTransition, Action success, Action failure);
  void HandleCanceledActivityWindowShow();
  void FinishEntering(bool result);
  void CallExitCallback(bool result);
  void HideActivityAndExitState(bool withTransition);

  // The state-machine path.
  void EnterActivityState();
  void EnterState();
  void StatesOnStartSucceeded();
  void StatesOnActiveStateChanged(std::shared_ptr<States::IState> previous, std::shared_ptr<States::IState> current);
  void OnActivityStateBecameActive(const std::shared_ptr<States::IState>& state);
  void ActivityStateExited(std::shared_ptr<States::IState> state);
  void ForgetActivityState();

  void OnDisableAllTouches() { Enter(); }
  void OnEnableAllTouches() { Exit(); }

  std::shared_ptr<ActivityConfig> config_;
  std::shared_ptr<States::IState> activityState_;
  std::vector<Callback> enterCallback_;
  bool enterWithTransition_ = true;
  std::vector<Callback> exitCallback_;
  bool isAwaitingStateTransition_ = false;
  bool isAwaitingStateMachineStartup_ = false;
  bool isAwaitingStateTransitionDuringExit_ = false;
  bool lastExitStateWithTransition_ = true;
  bool wasActivityStateAborted_ = false;
  std::shared_ptr<Semaphore> entered_;
  bool isEntering_ = false;

  // What the service subscribed to at start, so the stop leaves exactly those.
  std::shared_ptr<States::IStateService> subscribedStates_;
  std::shared_ptr<Plugins::ISystem> subscribedTouches_;
  std::shared_ptr<ActivityService*> lifetime_;
};

}  // namespace Velmarin
