/*
 * Turns three level events into a short pulse of camera noise. The subscriptions last from Awake
 * to OnDestroy, and each event looks up the camera and starts a coroutine that raises the gain,
 * waits and zeroes it.
 */
#include "Game/Tools/CameraShaker.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/YieldInstructions.h"

void CameraShaker::Awake() { SubscribeToEvents(); }

void CameraShaker::OnDestroy() { UnsubscribeFromEvents(); }

void CameraShaker::SubscribeToEvents() {
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &CameraShaker::ShakeCamera);
  subscriptions_.Add(ActionManager::OnLevelWinned, this, &CameraShaker::ShakeCamera);
  subscriptions_.Add(ActionManager::OnLevelFailed, this, &CameraShaker::ShakeCamera);
}

void CameraShaker::UnsubscribeFromEvents() { subscriptions_.RemoveAll(); }

void CameraShaker::ShakeCamera(LevelBehaviour*) {
  virtualCamera = GetComponent<Engine::VirtualCamera>();
  if (!virtualCamera) return;
  StartCoroutine(ShakeCameraRoutine());
}

Engine::Routine CameraShaker::ShakeCameraRoutine() {
  // The gain is set, not added, so overlapping shakes do not stack.
  if (Engine::VirtualCamera* camera = virtualCamera.Get()) {
    if (Engine::CameraNoise* noise = camera->GetNoise()) noise->SetAmplitudeGain(ShakeGain);
  }
  co_await Engine::WaitForSeconds{ShakeDuration};
  // The reference is resolved again because the camera may be gone after the wait.
  if (Engine::VirtualCamera* camera = virtualCamera.Get()) {
    if (Engine::CameraNoise* noise = camera->GetNoise()) noise->SetAmplitudeGain(0.0f);
  }
}
