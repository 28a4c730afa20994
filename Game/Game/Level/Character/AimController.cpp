/*
 * Turns a press, drag and release into a facing for the character model and, when the release is
 * far enough out, a request to shoot. Update feeds either the first touch or the mouse into the
 * down, drag and up handlers; an accepted press records the start point and sets isDragging,
 * without which the other two do nothing. Drags only store targetRotation, and Update writes it to
 * the model afterwards. PlayerController answers the request, and its OnShoot event comes back
 * here to end aiming.
 */
#include "Game/Game/Level/Character/AimController.h"

#include <cmath>
#include <limits>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/JoystickView.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Input/Input.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace {

// (x, 0, z) normalised, or zero when its length is not above 0.00001.
Engine::Vector3 Flat(Engine::Vector3 v) {
  const Engine::Vector3 flat(v.x, 0.0f, v.z);
  const float length = flat.Magnitude();
  return length > 0.00001f ? flat / length : Engine::Vector3::Zero();
}

// Where a ray meets the horizontal plane through the world origin, when it meets it in
// front of its origin.
bool GroundPoint(const Engine::Ray& ray, Engine::Vector3& point) {
  const float denominator = Engine::Vector3::Dot(ray.direction, Engine::Vector3::Up());
  if (std::fabs(denominator) < 8.0f * std::numeric_limits<float>::denorm_min()) return false;
  // Against the up vector both dot products reduce to y components: a ray from height 10 with
  // direction y -0.5 gives t = 10 / 0.5 = 20. A ray climbing from above the plane gives a negative
  // t and is refused.
  const float t = -Engine::Vector3::Dot(ray.origin, Engine::Vector3::Up()) / denominator;
  if (!(t > 0.0f)) return false;
  point = ray.GetPoint(t);
  return true;
}

}  // namespace

// joystickView and playerController are left out because they are filled at run time, one by event
// and the other by lookup.
void AimController::VisitFields(System::FieldList<AimController>& f) {
  f.Public("aimDistanceThreshold", &AimController::aimDistanceThreshold);
  f.Public("targetRotation", &AimController::targetRotation);
  f.Public("animator", &AimController::animator);
  f.Public("model", &AimController::model);
}

void AimController::Awake() {
  // JoystickView announces itself once, from its Start, so this handler has to be registered by
  // then.
  subscriptions_.Add(ActionManager::OnJoystickViewCreated, this, &AimController::OnJoystickViewCreated);
  subscriptions_.Add(ActionManager::OnShoot, this, &AimController::OnShoot);
  subscriptions_.Add(ActionManager::OnMovingStarted, this, &AimController::BlockAiming);
  subscriptions_.Add(ActionManager::OnCutsceneStarted, this, &AimController::BlockAiming);
  subscriptions_.Add(ActionManager::OnCutsceneEnded, this, &AimController::UnblockAiming);
}

void AimController::OnDestroy() { subscriptions_.RemoveAll(); }

void AimController::OnJoystickViewCreated(JoystickView* view) { joystickView = view; }

void AimController::OnShoot() {
  // Raised without testing isAiming, because on a release ResetAiming has already cleared that
  // flag before the shot is requested.
  if (ActionManager::OnAiming.HasHandlers()) ActionManager::OnAiming(false);
  isAiming = false;
}

void AimController::Update() {
  // Returning here also skips the rotation write at the end, which would otherwise overwrite
  // BlockAiming's tween every frame.
  if (isBlocked) return;
  if (Engine::Input::TouchCount() > 0) {
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const Engine::Vector3 point(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
      case Engine::TouchPhase::Began:
        OnTouchDown(point);
        break;
      case Engine::TouchPhase::Moved:
      case Engine::TouchPhase::Stationary:
        OnTouchDrag(point);
        break;
      case Engine::TouchPhase::Ended:
      case Engine::TouchPhase::Canceled:
        OnTouchUp(point);
        break;
    }
  } else {
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) OnTouchDown(mouse);
    if (Engine::Input::GetMouseButton(0)) OnTouchDrag(mouse);
    if (Engine::Input::GetMouseButtonUp(0)) OnTouchUp(mouse);
  }
  if (model) model->GetTransform().SetRotation(targetRotation);
}

void AimController::OnTouchDown(Engine::Vector3 screenPoint) {
  playerController = GetComponent<PlayerController>();
  // A press without bullets leaves isDragging false, so the drag and release that follow it are
  // ignored.
  if (!playerController || playerController->bulletCount <= 0) {
    ResetAiming();
    return;
  }
  if (ActionManager::OnFingerDown.HasHandlers()) ActionManager::OnFingerDown(true);
  if (joystickView) joystickView->Show();
  initialTouchPosition = screenPoint;
  isDragging = true;
}

void AimController::PlaceFinger(Engine::Vector3 screenPoint) {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera || !joystickView) return;
  Engine::Vector3 start;
  Engine::Vector3 current;
  // Only the difference of the two ground points is passed on. If either ray misses the ground,
  // the marker keeps its place.
  if (GroundPoint(camera->ScreenPointToRay(initialTouchPosition), start) &&
      GroundPoint(camera->ScreenPointToRay(screenPoint), current)) {
    joystickView->SetFingerPosition(current - start);
  }
}

float AimController::YawForDrag(float dragX, float dragY, Engine::Vector3 cameraForward, Engine::Vector3 cameraRight) {
  // The added 180 degrees makes the model face away from the drag. With the camera looking along
  // +z, a drag straight up gives w = (0, 0, 1), atan2 = 0 and a yaw of 180; a drag to the right
  // gives 90 + 180 = 270.
  const Engine::Vector3 w = Flat(cameraForward) * dragY + Flat(cameraRight) * dragX;
  return std::atan2(w.x, w.z) * 57.29578f + 180.0f;
}

void AimController::OnTouchDrag(Engine::Vector3 screenPoint) {
  if (!isDragging) return;
  PlaceFinger(screenPoint);
  const float dx = screenPoint.x - initialTouchPosition.x;
  const float dy = screenPoint.y - initialTouchPosition.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // So short a drag has no dependable direction, so the last yaw and the last "Aim" value stay.
  if (!(length > 0.01f)) return;
  Engine::Vector3 forward = Engine::Vector3::Forward();
  Engine::Vector3 right = Engine::Vector3::Right();
  if (Engine::Camera* camera = Engine::Camera::Main()) {
    forward = camera->GetTransform().Forward();
    right = camera->GetTransform().Right();
  }
  targetRotation = Engine::Quaternion::AngleAxis(YawForDrag(dx, dy, forward, right), Engine::Vector3::Up());
  if (length > aimDistanceThreshold) {
    SetAim(1.0f);
    if (!isAiming) {
      isAiming = true;
      if (ActionManager::OnAiming.HasHandlers()) ActionManager::OnAiming(true);
    }
  } else {
    // Here 0.01 < length <= threshold, so the divisor is above zero and the result is at most 1: a
    // drag of 1.5 pixels against a threshold of 3 gives 0.5.
    SetAim(length / aimDistanceThreshold);
    if (isAiming) {
      isAiming = false;
      if (ActionManager::OnAiming.HasHandlers()) ActionManager::OnAiming(false);
    }
  }
}

void AimController::OnTouchUp(Engine::Vector3 screenPoint) {
  if (!isDragging) return;
  // ResetAiming leaves initialTouchPosition alone, so the drag length can still be measured after
  // it.
  ResetAiming();
  const float dx = screenPoint.x - initialTouchPosition.x;
  const float dy = screenPoint.y - initialTouchPosition.y;
  if (std::sqrt(dx * dx + dy * dy) > aimDistanceThreshold) Shoot();
}

void AimController::Shoot() {
  if (ActionManager::OnShootButtonPressed.HasHandlers()) ActionManager::OnShootButtonPressed();
}

void AimController::SetAim(float value) {
  if (Engine::Animator* a = animator.Get()) a->SetFloat("Aim", value);
}

void AimController::ResetAiming() {
  if (ActionManager::OnFingerDown.HasHandlers()) ActionManager::OnFingerDown(false);
  SetAim(0.0f);
  if (joystickView) joystickView->Hide();
  isDragging = false;
  isAiming = false;
}

void AimController::BlockAiming() {
  isBlocked = true;
  ResetAiming();
  if (model) Engine::Tweening::DOLocalRotate(model->GetTransform(), Engine::Vector3::Zero(), 0.5f);
}

void AimController::UnblockAiming() { isBlocked = false; }
