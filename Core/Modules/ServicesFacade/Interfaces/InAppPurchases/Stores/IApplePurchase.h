#pragma once
// A purchase made in the Apple App Store.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IApplePurchase : public virtual IPurchase {
 public:
  ~IApplePurchase() override = default;

  virtual std::string OriginalPurchaseToken() const = 0;
  virtual std::string Receipt() const = 0;
};

}  // namespace Velmarin::InAppPurchases
