/*
 * Adds the store's JSON, signature and order, user and receipt ids to the common purchase.
 */
#pragma once
// A purchase made in the Amazon Appstore.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"

namespace Velmarin::InAppPurchases {

// The base is virtual, so getting here from an IPurchase takes a dynamic cast; static_cast does
// not compile.
class IAmazonAppstoreStorePurchase : public virtual IPurchase {
 public:
  ~IAmazonAppstoreStorePurchase() override = default;

  virtual std::string OriginalJson() const = 0;
  virtual std::string Signature() const = 0;
  virtual std::string OrderId() const = 0;
  virtual std::string UserId() const = 0;
  virtual std::string ReceiptId() const = 0;
};

}  // namespace Velmarin::InAppPurchases
