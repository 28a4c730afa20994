/*
 * Gives the Google store its own provider type, a constant id and a purchase call for subscription
 * offers.
 */
#pragma once
// The Google Play Store provider.

#include <string>
#include <string_view>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"

namespace Velmarin::InAppPurchases {

class IGoogleInAppPurchasesProvider : public virtual IInAppPurchasesProvider {
 public:
  static constexpr std::string_view ProviderId = "androidGooglePlayStore";

  ~IGoogleInAppPurchasesProvider() override = default;

  // The general Purchase calls of IInAppPurchasesService take no offer id.
  virtual void PurchaseSubscription(const std::string& productId, const std::string& offerId) = 0;
};

}  // namespace Velmarin::InAppPurchases
