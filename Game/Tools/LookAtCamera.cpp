/*
 * Turns the object towards the main camera, once at start or on each update.
 */
#include "Game/Tools/LookAtCamera.h"

#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Transform.h"

void LookAtCamera::Start() { Look(); }

void LookAtCamera::Update() {
  if (inUpdate) Look();
}

void LookAtCamera::Look() {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return;
  const Engine::Transform& eye = camera->GetTransform();
  Engine::Transform& transform = GetTransform();
  transform.LookAt(eye.Position(), eye.Up());
  // LookAt aims the forward axis at the camera; the half turn then points it away.
  transform.Rotate(Engine::Vector3(0.0f, 180.0f, 0.0f), Engine::Space::Self);
}
