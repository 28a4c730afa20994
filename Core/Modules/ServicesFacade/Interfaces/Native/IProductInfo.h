#pragma once
// A product of the native store, addressed by its product key.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Native/ProductType.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Native {

class IProductInfo : public virtual System::Object {
 public:
  ~IProductInfo() override = default;

  virtual std::string ProductKey() const = 0;
  virtual std::string ProductId() const = 0;
  virtual bool Initialized() const = 0;
  virtual std::string Price() const = 0;
  virtual double PriceAmount() const = 0;
  virtual std::string CurrencyCode() const = 0;
  virtual ProductType Type() const = 0;
  virtual std::string OriginalJson() const = 0;
};

}  // namespace Velmarin::Native
