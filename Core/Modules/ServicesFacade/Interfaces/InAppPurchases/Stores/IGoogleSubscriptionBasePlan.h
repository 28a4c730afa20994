#pragma once
// One base plan of a Google Play subscription with its offers.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/Stores/IGoogleSubscriptionOffer.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class IGoogleSubscriptionBasePlan : public virtual System::Object {
 public:
  ~IGoogleSubscriptionBasePlan() override = default;

  virtual std::string BasePlanId() const = 0;
  virtual std::vector<std::shared_ptr<IGoogleSubscriptionOffer>> Offers() const = 0;
};

}  // namespace Velmarin::InAppPurchases
