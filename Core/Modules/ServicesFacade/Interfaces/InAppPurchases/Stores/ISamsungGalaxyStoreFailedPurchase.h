/*
 * Adds an error code and several separate error texts to the common purchase, which still supplies
 * the state and product.
 */
#pragma once
// A failed purchase of the Samsung Galaxy Store.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

// Virtual inheritance keeps a single IPurchase base when an implementation combines several
// purchase interfaces.
class ISamsungGalaxyStoreFailedPurchase : public virtual IPurchase {
 public:
  ~ISamsungGalaxyStoreFailedPurchase() override = default;

  virtual std::string Error() const = 0;
  virtual std::int32_t ErrorCode() const = 0;
  virtual std::string ErrorMessage() const = 0;
  virtual std::string ErrorString() const = 0;
  virtual std::string ErrorDetailsString() const = 0;
  virtual std::string ExtraString() const = 0;
};

}  // namespace Velmarin::InAppPurchases
