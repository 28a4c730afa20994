#pragma once
// A purchase of the native store on Android, with the store's signed receipt.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Native/IPurchaseArgs.h"

namespace Velmarin::Native {

class IAndroidPurchaseArgs : public virtual IPurchaseArgs {
 public:
  ~IAndroidPurchaseArgs() override = default;

  virtual std::string OriginalJson() const = 0;
  virtual std::string Signature() const = 0;
};

}  // namespace Velmarin::Native
