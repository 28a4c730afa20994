/*
 * Adds no operations to the provider contract: the Galaxy Store gets a distinct interface type and
 * a compile-time text that identifies it.
 */
#pragma once
// The Samsung Galaxy Store provider.

#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class ISamsungInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  static constexpr std::string_view ProviderId = "androidSamsungGalaxyStore";

  ~ISamsungInAppPurchasesProvider() override = default;
};

}  // namespace Velmarin::InAppPurchases
