#include "Core/Modules/BehaviourHost/HostBehaviour.h"

#include <exception>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/Debug.h"

namespace Velmarin::Engine {

void HostBehaviour::Update() {
  // A throwing subscriber must not cost the frame its pump: answers queued by other threads
  // (downloads, bridge callbacks) would otherwise wait, or never run while it keeps throwing.
  try {
    UpdateEvent.Invoke();
  } catch (...) {
    ::Engine::Debug::LogException(std::current_exception(), Handle());
  }
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
}

void HostBehaviour::LateUpdate() { LateUpdateEvent.Invoke(); }

void HostBehaviour::OnApplicationPause(bool paused) { ApplicationPauseEvent.Invoke(paused); }

void HostBehaviour::OnApplicationFocus(bool focused) { ApplicationFocusEvent.Invoke(focused); }

void HostBehaviour::OnApplicationQuit() { ApplicationQuitEvent.Invoke(); }

void HostBehaviour::OnDisable() { DisableEvent.Invoke(); }

}  // namespace Velmarin::Engine
