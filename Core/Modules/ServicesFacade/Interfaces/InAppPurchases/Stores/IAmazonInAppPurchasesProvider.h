/*
 * Gives the Amazon store its own provider type and a constant id.
 */
#pragma once
// The Amazon Appstore provider.

#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class IAmazonInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  // Readable without an instance; Id() still has to be implemented separately.
  static constexpr std::string_view ProviderId = "androidAmazonAppstore";

  ~IAmazonInAppPurchasesProvider() override = default;
};

}  // namespace Velmarin::InAppPurchases
