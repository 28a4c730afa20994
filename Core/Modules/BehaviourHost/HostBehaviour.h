#pragma once
// The frame host's component: relays the engine's callbacks as events and pumps the
// main-thread dispatcher once per frame. `BehaviourHostService` puts it on the kept-alive
// scene object "BehaviourHost"; nothing else needs to make one.
//
// - Every frame (Update): `UpdateEvent`, then `ThreadUtility::InvokeAwaitingCallbacks()`, so
//   callbacks that other threads queued run after the frame's per-frame subscribers. A
//   per-frame handler that throws stops the rest of that raise; its exception is written to
//   the console as an exception line and the pump still runs in that frame.
// - After all updates of the frame (LateUpdate): `LateUpdateEvent`.
// - Pause and resume: `ApplicationPauseEvent(paused)`; focus: `ApplicationFocusEvent(focused)`;
//   quit: `ApplicationQuitEvent`; the component disabled (also on its destruction):
//   `DisableEvent`. A handler of these that throws stops the rest of that raise and the
//   engine reports the exception.
// Subscription is lock-free (System::Event).

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Engine {

class HostBehaviour : public ::Engine::ScriptBehaviour {
 public:
  HostBehaviour() = default;
  // A copy (the engine's Instantiate) takes the component's settings, never the subscribers.
  HostBehaviour(const HostBehaviour& other) : ScriptBehaviour(other) {}
  HostBehaviour& operator=(const HostBehaviour& other) {
    ScriptBehaviour::operator=(other);
    return *this;
  }
  ~HostBehaviour() override = default;

  System::Event<> UpdateEvent;
  System::Event<> LateUpdateEvent;
  System::Event<bool> ApplicationPauseEvent;
  System::Event<bool> ApplicationFocusEvent;
  System::Event<> ApplicationQuitEvent;
  System::Event<> DisableEvent;

  static void VisitFields(System::FieldList<HostBehaviour>& f) {
    f.Public("UpdateEvent", &HostBehaviour::UpdateEvent).NotSerialized();
    f.Public("LateUpdateEvent", &HostBehaviour::LateUpdateEvent).NotSerialized();
    f.Public("ApplicationPauseEvent", &HostBehaviour::ApplicationPauseEvent).NotSerialized();
    f.Public("ApplicationFocusEvent", &HostBehaviour::ApplicationFocusEvent).NotSerialized();
    f.Public("ApplicationQuitEvent", &HostBehaviour::ApplicationQuitEvent).NotSerialized();
    f.Public("DisableEvent", &HostBehaviour::DisableEvent).NotSerialized();
  }

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDisable() override;
};

}  // namespace Velmarin::Engine
