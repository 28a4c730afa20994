#pragma once
// One purchase of the native store.
//
// `PurchaseDate` is a system-clock time point, the stand-in for the runtime's date-time until
// the runtime has one.

#include <chrono>
#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Native/IProductInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/ISubscriptionInfo.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Native {

class IPurchaseArgs : public virtual System::Object {
 public:
  ~IPurchaseArgs() override = default;

  virtual std::shared_ptr<IProductInfo> ProductInfo() const = 0;
  virtual std::string PurchaseToken() const = 0;
  virtual std::chrono::system_clock::time_point PurchaseDate() const = 0;
  virtual bool Restored() const = 0;
  virtual std::string BaseCost() const = 0;
  virtual bool Sandboxed() const = 0;
  // Null for a purchase that is not a subscription.
  virtual std::shared_ptr<ISubscriptionInfo> SubscriptionInfo() const = 0;
  virtual bool Consumed() const = 0;
  virtual bool Acknowledged() const = 0;
};

}  // namespace Velmarin::Native
