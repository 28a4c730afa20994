/*
 * Gives the Apple store its own provider type and a constant id.
 */
#pragma once
// The Apple App Store provider.

#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class IAppleInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  // A string_view does not convert implicitly to std::string, so build one explicitly for
  // GetProvider(providerId).
  static constexpr std::string_view ProviderId = "appleStoreKit1";

  ~IAppleInAppPurchasesProvider() override = default;
};

}  // namespace Velmarin::InAppPurchases
