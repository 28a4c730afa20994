#pragma once
// A short jolt of the camera at the level's turning points: when a level starts, is won or
// is lost, the noise stage of the virtual camera on this object gets an amplitude gain of 1
// for 0.05 s of game time and then 0 again. The noise profile itself is content; without a
// virtual camera (or one without a noise stage) a shake does nothing.
//
// The hub subscriptions are made when the component is created (`SubscribeToEvents`) and
// removed when it is destroyed (`UnsubscribeFromEvents`).

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace Engine {
class VirtualCamera;
}

class LevelBehaviour;

class CameraShaker : public Engine::ScriptBehaviour {
 public:
  static constexpr float ShakeGain = 1.0f;
  static constexpr float ShakeDuration = 0.05f;

  // The virtual camera on the same object, looked up at each shake.
  Engine::Ref<Engine::VirtualCamera> virtualCamera;

  void ShakeCamera(LevelBehaviour* level);
  void SubscribeToEvents();
  void UnsubscribeFromEvents();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Routine ShakeCameraRoutine();

  EventSubscriptions subscriptions_;
};
