#pragma once
// A failed purchase of the Xiaomi Mi App Mall.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IXiaomiMiAppMallFailedPurchase : public virtual IPurchase {
 public:
  ~IXiaomiMiAppMallFailedPurchase() override = default;

  virtual std::string Error() const = 0;
  virtual std::int32_t ErrorCode() const = 0;
  virtual std::string ErrorMessage() const = 0;
};

}  // namespace Velmarin::InAppPurchases
