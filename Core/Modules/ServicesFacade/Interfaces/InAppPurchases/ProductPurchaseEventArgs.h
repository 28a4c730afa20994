#pragma once
// The argument of the in-app-purchase events that concern one purchase of one product.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/EventArgs.h"

namespace Velmarin::InAppPurchases {

class ProductPurchaseEventArgs : public EventArgs {
 public:
  ProductPurchaseEventArgs(std::string providerId, std::string productId, std::string purchaseToken)
      : EventArgs(std::move(providerId)), ProductId(std::move(productId)), PurchaseToken(std::move(purchaseToken)) {}
  ~ProductPurchaseEventArgs() override = default;

  std::string ProductId;
  std::string PurchaseToken;
};

}  // namespace Velmarin::InAppPurchases
