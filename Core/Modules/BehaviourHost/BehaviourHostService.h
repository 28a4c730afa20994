#pragma once
// The frame host service: one kept-alive scene object "BehaviourHost" with a `HostBehaviour`
// that relays the engine's callbacks and pumps the main-thread dispatcher, plus delayed calls
// and routines that run on that object. Behind the slot `IBehaviourHostService`
// (`Core.BehaviourHost`).
//
//   auto& host = *Core::BehaviourHost();
//   host.Update().Add([&] { Tick(); });                          // every frame
//   auto call = host.InvokeAfter([&] { Retry(); }, 2.0f);         // 2 s of game time later
//   host.CancelInvokeAfter(call);
//   host.StartRoutine(LoadAsset(url), [&](Engine::Routine) { OnLoaded(); });
//
// Life:
// - Construction pumps the dispatcher once: what other threads queued before the host existed
//   runs now, and the dispatcher counts as pumped.
// - `Initialize` makes the object and its component and keeps them across scene loads.
// - `Deinitialize` stops every routine of the component (pending delayed calls and routine
//   completions are dropped: they never run), forgets them, and destroys the object at once,
//   with its event subscribers (the Disable subscribers hear of it). A later `Initialize`
//   makes a new object.
// - Destroying a service whose object still exists does the same as `Deinitialize`.
//
// Events: the six accessors hand out the component's events while the component exists
// (between Initialize and Deinitialize, unless the engine destroyed the object). Outside that
// window they log the error `NotInitializedError` and hand out a detached event that is never
// raised (emptied at every such access), so a subscription made then does nothing.
//
// Delayed calls: `InvokeAfter(callback, time)` runs `callback` once, on the main thread, in
// the routine phase of the first frame that starts with at least `time` seconds of scaled
// frame time accumulated since the call; `InvokeAfterRealtime` counts unscaled frame time. A
// timer routine adds (frame time / time) to a progress value at once and then after every
// frame, and ends at the first resumption at which the progress reaches 1 (times within
// 1 ns count as reached); so a `time` of 0 runs the callback in the next frame, a negative
// time counts as 0, and at a time scale of 0 game time never advances. Each call gets its own
// handle (never 0): the same callback scheduled twice runs twice, and `CancelInvokeAfter`
// cancels exactly the call of its handle. An empty callback, or a call made while the host
// object does not exist, schedules nothing and gives 0.
//
// Routines: `StartRoutine(routine)` starts it on the host component (nothing when the
// component is gone or the engine refuses the routine). `StartRoutine(routine, callback)`
// also calls `callback(routine)` once the routine has ended (returned or thrown), through a
// wrapper routine whose handle it returns; when the routine cannot be started nothing is
// started and the callback is never called; an empty callback makes it the first form.
// `StopRoutine(routine)` stops the routine and its wrapper: the callback is not called.
//
// Everything here runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "Core/Modules/BehaviourHost/HostBehaviour.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Platform/Engine/Ref.h"

namespace Velmarin::Engine {

class BehaviourHostService : public CoreService, public virtual IBehaviourHostService {
 public:
  // Logged (error) by the event accessors while the host component does not exist.
  static constexpr std::string_view NotInitializedError =
      "BehaviourHostService is not initialized: its events are available only between Initialize and "
      "Deinitialize. The subscription is ignored.";
  // Logged (warning) by CancelInvokeAfter for a call that is not pending.
  static constexpr std::string_view CancelNotFoundWarning = "Could not find delegate. Impossible to cancel invokation.";

  BehaviourHostService();
  BehaviourHostService(const BehaviourHostService&) = delete;
  BehaviourHostService& operator=(const BehaviourHostService&) = delete;
  ~BehaviourHostService() override;

  System::Event<>& Update() override;
  System::Event<>& LateUpdate() override;
  System::Event<bool>& ApplicationPause() override;
  System::Event<bool>& ApplicationFocus() override;
  System::Event<>& ApplicationQuit() override;
  System::Event<>& Disable() override;

  InvokeHandle InvokeAfterRealtime(std::function<void()> callback, float time) override;
  InvokeHandle InvokeAfter(std::function<void()> callback, float time) override;
  void CancelInvokeAfter(InvokeHandle handle) override;

  RoutineHandle StartRoutine(Routine routine) override;
  RoutineHandle StartRoutine(Routine routine, std::function<void(Routine)> callback) override;
  void StopRoutine(Routine routine) override;

  // The host component; nullptr before Initialize, after Deinitialize, or once the engine
  // destroyed its object.
  HostBehaviour* Behaviour() const { return behaviour_.Get(); }
  // Delayed calls scheduled and neither run nor cancelled.
  std::size_t PendingInvokeCount() const { return invokeAfterCallbackMap_.size(); }
  // Routines started with a completion callback that have not ended or been stopped.
  std::size_t PendingCompletionCount() const { return callbackRoutinesMap_.size(); }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  template <class E>
  E& HostEvent(E HostBehaviour::*event, E& detached);
  InvokeHandle Schedule(std::function<void()> callback, float time, bool realtime);
  void StopAll();
  ::Engine::Routine CompletionRoutine(RoutineHandle inner, Routine routine, std::function<void(Routine)> callback,
                                      std::weak_ptr<const bool> alive);

  ::Engine::Ref<HostBehaviour> behaviour_;
  // Routine -> the wrapper that reports its end.
  std::unordered_map<Routine, Routine> callbackRoutinesMap_;
  // Handle of a delayed call -> its timer routine.
  std::unordered_map<InvokeHandle, Routine> invokeAfterCallbackMap_;
  InvokeHandle lastHandle_ = 0;
  // Expires when the service goes: a wrapper whose callback destroyed the service stops there.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

  // Handed out while the component does not exist; never raised.
  System::Event<> detachedUpdate_;
  System::Event<> detachedLateUpdate_;
  System::Event<bool> detachedPause_;
  System::Event<bool> detachedFocus_;
  System::Event<> detachedQuit_;
  System::Event<> detachedDisable_;
};

}  // namespace Velmarin::Engine
