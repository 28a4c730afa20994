/*
 * Gives the Mi App Mall its own interface type over the shared provider contract, with an
 * identifying text readable without an instance.
 */
#pragma once
// The Xiaomi Mi App Mall provider.

#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class IXiaomiInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  static constexpr std::string_view ProviderId = "androidXiaomiMiAppMall";

  ~IXiaomiInAppPurchasesProvider() override = default;
};

}  // namespace Velmarin::InAppPurchases
