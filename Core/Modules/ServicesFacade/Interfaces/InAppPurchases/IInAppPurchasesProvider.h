#pragma once
// One store through which products are bought.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class IInAppPurchasesProvider : public virtual System::Object {
 public:
  ~IInAppPurchasesProvider() override = default;

  virtual std::string Id() const = 0;
  virtual std::string StoreCountryCode() const = 0;
};

}  // namespace Velmarin::InAppPurchases
