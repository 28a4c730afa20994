/*
 * Adds two groups of failure details to the common purchase: a general error with code and
 * message, and a billing response with its own code, text and debug message.
 */
#pragma once
// A failed purchase of the Google Play Store.

#include <cstdint>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

class IGooglePlayStoreFailedPurchase : public virtual IPurchase {
 public:
  ~IGooglePlayStoreFailedPurchase() override = default;

  virtual std::string Error() const = 0;
  virtual std::int32_t ErrorCode() const = 0;
  virtual std::string ErrorMessage() const = 0;
  // Separate from ErrorCode; do not read one as the other.
  virtual std::int32_t BillingResponseCode() const = 0;
  virtual std::string BillingResponse() const = 0;
  virtual std::string DebugMessage() const = 0;
};

}  // namespace Velmarin::InAppPurchases
