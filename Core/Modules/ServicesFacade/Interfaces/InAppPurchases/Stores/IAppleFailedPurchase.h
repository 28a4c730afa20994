#pragma once
// A failed purchase of the Apple App Store.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IAppleFailedPurchase : public virtual IPurchase {
 public:
  ~IAppleFailedPurchase() override = default;

  virtual std::int32_t StoreKitErrorCode() const = 0;
  virtual std::string Description() const = 0;
};

}  // namespace Velmarin::InAppPurchases
