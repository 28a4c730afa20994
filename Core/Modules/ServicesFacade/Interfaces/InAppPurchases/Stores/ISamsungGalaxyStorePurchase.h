#pragma once
// A purchase made in the Samsung Galaxy Store.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class ISamsungGalaxyStorePurchase : public virtual IPurchase {
 public:
  ~ISamsungGalaxyStorePurchase() override = default;

  virtual std::string OriginalJson() const = 0;
  virtual std::string Signature() const = 0;
  virtual std::string OrderId() const = 0;
  virtual std::string VerifyUrl() const = 0;
};

}  // namespace Velmarin::InAppPurchases
