#pragma once
// Shows the kit's toasts: one manager per scene (`Instance`); a second one made while a
// live one exists destroys its own object. `CreateNotification` copies
// `notificationTemplate` under `container`, gives the toast its text and kind, and opens it
// (MultitoolWindowController::OpenWindow). Without a template, or with a template that has
// no Notification, it is an error line and no toast.

#include <string>
#include <string_view>

#include "Game/UiKit/Multitool/Notification.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

namespace Multitool {

class NotificationManager : public Engine::ScriptBehaviour {
 public:
  static inline Engine::Ref<NotificationManager> Instance;

  Engine::Ref<Engine::GameObject> notificationTemplate;
  Engine::Ref<Engine::Transform> container;

  // An Info toast.
  Notification* CreateNotification(std::string_view message);
  // The toast made, or null.
  Notification* CreateNotification(std::string_view message, NotificationType type);

  static void VisitFields(System::FieldList<NotificationManager>& f) {
    f.Public("notificationTemplate", &NotificationManager::notificationTemplate);
    f.Public("container", &NotificationManager::container);
  }

 protected:
  void Awake() override;
};

}  // namespace Multitool
