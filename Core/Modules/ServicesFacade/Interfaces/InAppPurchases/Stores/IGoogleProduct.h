#pragma once
// A Google Play product, with the base plans of a subscription.

#include <memory>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IProduct.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/Stores/IGoogleSubscriptionBasePlan.h"

namespace Velmarin::InAppPurchases {

class IGoogleProduct : public virtual IProduct {
 public:
  ~IGoogleProduct() override = default;

  virtual std::vector<std::shared_ptr<IGoogleSubscriptionBasePlan>> SubscriptionBasePlans() const = 0;
};

}  // namespace Velmarin::InAppPurchases
