/*
 * Adds an error, a numeric code and a message to the common purchase, so a failed one still
 * answers for its state, product and token.
 */
#pragma once
// A failed purchase of the Amazon Appstore.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IAmazonAppstoreFailedPurchase : public virtual IPurchase {
 public:
  ~IAmazonAppstoreFailedPurchase() override = default;

  virtual std::string Error() const = 0;
  virtual std::int32_t ErrorCode() const = 0;
  virtual std::string ErrorMessage() const = 0;
};

}  // namespace Velmarin::InAppPurchases
