#pragma once
// The local-notification part of the plugin facade.
//
// Dates are system-clock time points, the stand-in for the runtime's date-time until the
// runtime has one.

#include <chrono>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ILocalNotification : public virtual System::Object {
 public:
  ~ILocalNotification() override = default;

  // The notification's parameters.
  virtual System::Event<const OrderedMap<System::Boxed>&>& LaunchAfterLocalNotification() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void RequestNotificationsPermission() = 0;
  virtual void ScheduleNotification(const std::string& message, std::chrono::system_clock::time_point date) = 0;
  virtual void ScheduleNotification(const std::string& message, std::chrono::system_clock::time_point date,
                                    const OrderedMap<std::string>& parameters) = 0;
  virtual void ClearNotifications() = 0;
};

}  // namespace Velmarin::Plugins
