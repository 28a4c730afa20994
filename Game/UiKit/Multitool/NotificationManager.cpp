/*
 * Makes toasts by copying a template object, filling in the copy's Notification and handing the
 * copy to the window controller to open. Awake claims the shared Instance through which callers
 * find the manager. A missing template or component is logged as an error and gives null, so
 * callers check the result.
 */
#include "Game/UiKit/Multitool/NotificationManager.h"

#include "Game/UiKit/Multitool/MultitoolWindowController.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"

namespace Multitool {

void NotificationManager::Awake() {
  if (Instance && Instance.Get() != this) {
    Engine::Object::Destroy(GetGameObject());
    // Leaves Instance with the manager that claimed it first.
    return;
  }
  Instance = *this;
}

Notification* NotificationManager::CreateNotification(std::string_view message) {
  return CreateNotification(message, NotificationType::Info);
}

Notification* NotificationManager::CreateNotification(std::string_view message, NotificationType type) {
  Engine::GameObject* original = notificationTemplate.Get();
  if (!original) {
    Engine::Debug::LogError("NotificationManager: no notification template; the toast \"" + std::string(message) +
                                "\" is not shown.",
                            Handle());
    return nullptr;
  }
  Engine::GameObject& copy = Engine::Object::Instantiate(*original, container.Get());
  Notification* toast = copy.GetComponent<Notification>();
  if (!toast) {
    Engine::Debug::LogError("NotificationManager: the notification template '" + original->GetName() +
                                "' has no Notification; the toast is not shown.",
                            Handle());
    // The copy already exists here, so it is destroyed rather than left in the scene.
    Engine::Object::Destroy(copy);
    return nullptr;
  }
  if (Engine::UI::Text* label = toast->text.Get()) label->SetText(std::string(message));
  // Set before the toast's first frame, when its image takes the colour.
  toast->notificationType = type;
  MultitoolWindowController::OpenWindow(&copy);
  return toast;
}

}  // namespace Multitool
