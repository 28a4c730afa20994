#pragma once
// The frame host: per-frame and late-frame events, the application's pause, focus and quit
// notices, delayed calls and timed routines, all on a hidden scene object that survives scene
// changes. The events are those of the host's component and may be used only while the
// service is initialized.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/behaviourHostServiceType",
//                           "Velmarin.Engine.BehaviourHostService");
//   ServiceInitializationConfigurationAttribute(true).
//   The core binds the running implementation to `Core.BehaviourHost`.
//
// Naming: the SDK's namespace `Velmarin::Engine` hides the platform's `Engine` inside it; the
// platform engine is written `::Engine` here.
//
// Delayed calls: a callback cannot be compared by value in C++, so scheduling returns a
// handle and cancelling takes it (0 stands for no scheduled call). Every scheduled call has
// its own handle: the same callback scheduled twice runs twice, and each run is cancelled
// on its own.
// Routines are the engine's: a routine is an `Engine::Routine` (a value naming one run; it
// compares and hashes like the C# enumerator), a running one is named by its
// `Engine::Coroutine` handle, which reads as nothing (`!handle`) when the start was refused.

#include <cstdint>
#include <functional>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Engine {

class IBehaviourHostService : public virtual ICoreService {
 public:
  using InvokeHandle = std::uint64_t;
  using Routine = ::Engine::Routine;
  using RoutineHandle = ::Engine::Coroutine;

  ~IBehaviourHostService() override = default;

  // Raised every frame, before the main-thread dispatcher runs.
  virtual System::Event<>& Update() = 0;
  // Raised after all updates of the frame.
  virtual System::Event<>& LateUpdate() = 0;
  // True when the application is paused, false when it resumes.
  virtual System::Event<bool>& ApplicationPause() = 0;
  // True when the application gains focus, false when it loses it.
  virtual System::Event<bool>& ApplicationFocus() = 0;
  virtual System::Event<>& ApplicationQuit() = 0;
  // Raised when the host's component is disabled.
  virtual System::Event<>& Disable() = 0;

  // Runs `callback` once, on the main thread, after `time` seconds of unscaled frame time.
  // Gives the handle of the scheduled call (0 for an empty callback, which schedules nothing).
  virtual InvokeHandle InvokeAfterRealtime(std::function<void()> callback, float time) = 0;
  // The same in scaled frame time (game time).
  virtual InvokeHandle InvokeAfter(std::function<void()> callback, float time) = 0;
  // Cancels a pending delayed call; the callback is not called.
  virtual void CancelInvokeAfter(InvokeHandle handle) = 0;
  // Starts a routine on the host object; nothing when the host is gone.
  virtual RoutineHandle StartRoutine(Routine routine) = 0;
  // The same, and calls `callback` with the routine when it has ended (not when stopped).
  virtual RoutineHandle StartRoutine(Routine routine, std::function<void(Routine)> callback) = 0;
  // Stops a routine started through the host.
  virtual void StopRoutine(Routine routine) = 0;
};

}  // namespace Velmarin::Engine
