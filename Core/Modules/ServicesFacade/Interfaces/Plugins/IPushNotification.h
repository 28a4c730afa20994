/*
 * Abstract contract through which callers subscribe to push events, read the notifications as a
 * list and switch the alert, between a paired start and stop; it holds no state, so the
 * implementation must own the events it hands out by reference.
 */
#pragma once
// The push-notification part of the plugin facade.

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/Push.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IPushNotification : public virtual System::Object {
 public:
  ~IPushNotification() override = default;

  virtual System::Event<std::string, std::string, std::string>& NotificationReceived() = 0;
  // The push token.
  virtual System::Event<std::string>& RegisterForPushNotifications() = 0;
  // The notification's parameters.
  virtual System::Event<const OrderedMap<System::Boxed>&>& LaunchAfterNotificationWithParams() = 0;
  // Returned by value, so a caller can change the list without touching the implementation's own.
  virtual std::vector<Push> Notifications() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void SetNotificationAlert(bool enable) = 0;
};

}  // namespace Velmarin::Plugins
