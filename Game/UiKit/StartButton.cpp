/*
 * Logs the click first, so it reaches the console even without a live manager, in which case a
 * warning stands in for the toast.
 */
#include "Game/UiKit/StartButton.h"

#include "Game/UiKit/Multitool/NotificationManager.h"
#include "Platform/Engine/Debug.h"

void StartButton::OnStartButtonClicked() {
  Engine::Debug::Log(Message);
  if (Multitool::NotificationManager* manager = Multitool::NotificationManager::Instance.Get()) {
    manager->CreateNotification(Message, Multitool::NotificationType::Info);
  } else {
    Engine::Debug::LogWarning("StartButton: no NotificationManager in the scene; the toast is not shown.");
  }
}
