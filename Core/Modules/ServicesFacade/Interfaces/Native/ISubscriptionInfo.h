#pragma once
// The state of a subscription of the native store (the native store's twin of
// InAppPurchases::ISubscriptionInfo).
//
// `ExpiryDate` is a system-clock time point, the stand-in for the runtime's date-time until
// the runtime has one.

#include <chrono>

#include "Core/Modules/ServicesFacade/Interfaces/Native/SubscriptionState.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Native {

class ISubscriptionInfo : public virtual System::Object {
 public:
  ~ISubscriptionInfo() override = default;

  virtual bool Live() const = 0;
  virtual bool Active() const = 0;
  virtual std::chrono::system_clock::time_point ExpiryDate() const = 0;
  virtual SubscriptionState State() const = 0;
};

}  // namespace Velmarin::Native
