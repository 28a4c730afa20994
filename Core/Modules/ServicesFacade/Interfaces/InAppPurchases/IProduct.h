/*
 * Read-only contract for one product, tying its ids, type and price to the provider that sells it.
 */
#pragma once
// A product as a store provider describes it.

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/ProductType.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class IProduct : public virtual System::Object {
 public:
  ~IProduct() override = default;

  virtual std::shared_ptr<IInAppPurchasesProvider> Provider() const = 0;
  virtual std::string Id() const = 0;
  virtual std::string StoreId() const = 0;
  virtual bool Initialized() const = 0;
  virtual std::string Price() const = 0;
  virtual std::string TrimmedPrice() const = 0;
  // A double cannot hold most decimal prices exactly, 0.10 for example, so compare amounts with a
  // tolerance and keep CurrencyCode beside them.
  virtual double PriceAmount() const = 0;
  virtual std::string CurrencyCode() const = 0;
  virtual ProductType Type() const = 0;
  virtual std::string OriginalJson() const = 0;
};

}  // namespace Velmarin::InAppPurchases
