#pragma once
// A purchase made in the Google Play Store.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IGooglePlayStorePurchase : public virtual IPurchase {
 public:
  ~IGooglePlayStorePurchase() override = default;

  virtual std::string OriginalJson() const = 0;
  virtual std::string Signature() const = 0;
  virtual std::string OrderId() const = 0;
  virtual std::int32_t Quantity() const = 0;
};

}  // namespace Velmarin::InAppPurchases
