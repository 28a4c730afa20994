#pragma once
// One purchase of a product.
//
// `Date` is a system-clock time point, the stand-in for the runtime's date-time until the
// runtime has one.

#include <chrono>
#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IProduct.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/ISubscriptionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/PurchaseFailureReason.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/PurchaseState.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class IPurchase : public virtual System::Object {
 public:
  ~IPurchase() override = default;

  virtual std::shared_ptr<IInAppPurchasesProvider> Provider() const = 0;
  virtual PurchaseState State() const = 0;
  virtual std::shared_ptr<IProduct> Product() const = 0;
  virtual std::string Token() const = 0;
  virtual std::chrono::system_clock::time_point Date() const = 0;
  virtual bool Restored() const = 0;
  virtual std::string BaseCost() const = 0;
  virtual bool Sandboxed() const = 0;
  // Null for a purchase that is not a subscription.
  virtual std::shared_ptr<ISubscriptionInfo> SubscriptionInfo() const = 0;
  virtual bool Consumed() const = 0;
  virtual bool Finalized() const = 0;
  virtual PurchaseFailureReason FailureReason() const = 0;
};

}  // namespace Velmarin::InAppPurchases
