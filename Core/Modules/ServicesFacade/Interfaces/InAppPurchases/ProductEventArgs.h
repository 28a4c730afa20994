#pragma once
// The argument of the in-app-purchase events that concern one product of a provider.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/EventArgs.h"

namespace Velmarin::InAppPurchases {

class ProductEventArgs : public EventArgs {
 public:
  ProductEventArgs(std::string providerId, std::string productId)
      : EventArgs(std::move(providerId)), ProductId(std::move(productId)) {}
  ~ProductEventArgs() override = default;

  std::string ProductId;
};

}  // namespace Velmarin::InAppPurchases
