#pragma once
// Aiming by pulling back: a finger (or, with no finger on the screen, the mouse's first
// button) goes down anywhere, drags, and the character model turns to face away from the
// drag; releasing farther than `aimDistanceThreshold` pixels from where the drag began
// fires one bullet (OnShootButtonPressed). Both threshold tests are strict.
//
// Raises OnFingerDown(true) when a drag starts and OnFingerDown(false) whenever aiming is
// reset, OnAiming(true/false) when the drag crosses the threshold outwards or back.
// Listens from its creation to its destruction: OnJoystickViewCreated (the finger
// indicator), OnShoot (aiming ends), OnMovingStarted and OnCutsceneStarted (blocked),
// OnCutsceneEnded (unblocked). While blocked no input is read and the model rests at its
// neutral local rotation.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {
class Animator;
}

class JoystickView;
class PlayerController;

class AimController : public Engine::ScriptBehaviour {
 public:
  // Screen point where the current drag began (pixels; z 0 for touches).
  Engine::Vector3 initialTouchPosition;
  bool isDragging = false;
  // The drag is beyond the threshold.
  bool isAiming = false;
  // Input ignored (walking to the exit, cut-scene).
  bool isBlocked = false;
  // Threshold of the screen drag length, in pixels.
  float aimDistanceThreshold = 3.0f;
  Engine::Ref<JoystickView> joystickView;
  // The yaw the character model shows.
  Engine::Quaternion targetRotation;
  // Receives the float "Aim".
  Engine::Ref<Engine::Animator> animator;
  // The character model that turns.
  Engine::Ref<Engine::GameObject> model;
  // Looked up on each finger-down.
  Engine::Ref<PlayerController> playerController;

  void OnTouchDown(Engine::Vector3 screenPoint);
  void OnTouchDrag(Engine::Vector3 screenPoint);
  void OnTouchUp(Engine::Vector3 screenPoint);
  void ResetAiming();
  void Shoot();
  void BlockAiming();
  void UnblockAiming();

  // The yaw in degrees (about the vertical axis) that faces away from a screen drag, for a
  // camera whose flattened forward and right axes are given.
  static float YawForDrag(float dragX, float dragY, Engine::Vector3 cameraForward, Engine::Vector3 cameraRight);

  static void VisitFields(System::FieldList<AimController>& f);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnJoystickViewCreated(JoystickView* view);
  void OnShoot();
  void SetAim(float value);
  void PlaceFinger(Engine::Vector3 screenPoint);

  EventSubscriptions subscriptions_;
};
