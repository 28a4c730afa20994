#pragma once
// A purchase made in the Xiaomi Mi App Mall.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IXiaomiMiAppMallPurchase : public virtual IPurchase {
 public:
  ~IXiaomiMiAppMallPurchase() override = default;

  virtual std::string OriginalJson() const = 0;
  virtual std::string Signature() const = 0;
  virtual std::string OrderId() const = 0;
  virtual std::string UserId() const = 0;
  virtual std::string ReceiptId() const = 0;
};

}  // namespace Velmarin::InAppPurchases
