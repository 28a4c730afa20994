/*
 * Read-only contract for one offer, reached through IGoogleSubscriptionBasePlan::Offers, with its
 * ids, tags and price.
 */
#pragma once
// One offer of a Google Play subscription base plan.

#include <string>
#include <vector>

#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class IGoogleSubscriptionOffer : public virtual System::Object {
 public:
  ~IGoogleSubscriptionOffer() override = default;

  virtual std::string OfferId() const = 0;
  virtual std::string StoreBasePlanId() const = 0;
  virtual std::string StoreOfferId() const = 0;
  virtual std::vector<std::string> OfferTags() const = 0;
  virtual std::string Price() const = 0;
  virtual std::string TrimmedPrice() const = 0;
  // A binary double, so most decimal prices are rounded; avoid testing amounts with ==.
  virtual double PriceAmount() const = 0;
  virtual std::string CurrencyCode() const = 0;
};

}  // namespace Velmarin::InAppPurchases
