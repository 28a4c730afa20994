#pragma once
// The store provider of tests: sells nothing real.

#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class IDummyInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  static constexpr std::string_view ProviderId = "dummy";

  ~IDummyInAppPurchasesProvider() override = default;
};

}  // namespace Velmarin::InAppPurchases
