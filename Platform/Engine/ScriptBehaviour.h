#pragma once
// The base of the components that carry code: the engine calls their lifecycle callbacks
// and runs their routines. Game and SDK components derive from it and override what they
// need:
//
//   class Spinner : public Engine::ScriptBehaviour {
//    protected:
//     void Update() override { angle += 90.0f * Engine::Time::DeltaTime(); }
//   };
//
// Callbacks of one component, in order:
// - Awake: once, when the object is (or first becomes) active in the hierarchy;
// - OnEnable: after Awake, and whenever the component is enabled on an active object or its
//   object becomes active while the component is enabled;
// - Start: once, in the Start phase of the frame after the first OnEnable (a component
//   gets neither Update nor LateUpdate before its Start);
// - Update, LateUpdate: every frame while enabled on an active object (see Player for the
//   frame order); components are called in the order they awoke;
// - OnDisable: when disabled, deactivated, or destroyed while enabled;
// - OnDestroy: once, when destroyed, if it had awoken.
// - OnApplicationPause(bool), OnApplicationFocus(bool): to the awoken components of active
//   objects, enabled or not, when the player is paused/resumed or loses/gains focus;
//   OnApplicationQuit: to every awoken component when the player quits.
// An exception that leaves a callback is caught by the engine and written to the console as
// an exception line; the engine goes on, and calls the callback again next time.

#include <cstddef>
#include <cstdint>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

class ScriptBehaviour : public Behaviour {
 public:
  ScriptBehaviour() = default;
  // Copies take the settings (see Component), never the lifecycle state or the routines.
  ScriptBehaviour(const ScriptBehaviour& other) : Behaviour(other) {}
  ScriptBehaviour& operator=(const ScriptBehaviour& other) {
    Behaviour::operator=(other);
    return *this;
  }

  ScriptBehaviour* AsScript() final { return this; }
  const ScriptBehaviour* AsScript() const final { return this; }

  // Starts a routine owned by this component and runs its first step before returning.
  // Returns nothing when the component is destroyed, when its object is inactive (with an
  // error line), or when the routine is empty or was started before (with an error line).
  Coroutine StartCoroutine(Routine routine);
  // Stops a routine of this component (by its handle, or by the routine itself); routines
  // of other components and ended ones are left alone.
  void StopCoroutine(const Coroutine& handle);
  void StopCoroutine(const Routine& routine);
  void StopAllCoroutines();

  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // The immediate-mode GUI callback: once per frame (one repaint event), after LateUpdate.
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Behaviour;

  bool awoken_ = false;
  // OnEnable was called and OnDisable not since: the component takes part in frames.
  bool enabledState_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  std::size_t scriptSlot_ = 0;
  std::uint32_t routineCount_ = 0;
};

}  // namespace Engine
