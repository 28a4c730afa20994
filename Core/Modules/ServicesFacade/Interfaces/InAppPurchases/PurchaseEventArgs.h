#pragma once
// The argument of the in-app-purchase events that concern one purchase of a provider.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/EventArgs.h"

namespace Velmarin::InAppPurchases {

class PurchaseEventArgs : public EventArgs {
 public:
  PurchaseEventArgs(std::string providerId, std::string purchaseToken)
      : EventArgs(std::move(providerId)), PurchaseToken(std::move(purchaseToken)) {}
  ~PurchaseEventArgs() override = default;

  std::string PurchaseToken;
};

}  // namespace Velmarin::InAppPurchases
