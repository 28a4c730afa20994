#pragma once
// What the installed-app filter is asked about: the promoted app's package name and its
// numeric store id on the other platform.

#include <optional>
#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class IAdFilterArgs : public virtual System::Object {
 public:
  ~IAdFilterArgs() override = default;
  virtual std::optional<std::string> BundleId() const = 0;
  virtual std::optional<std::string> NumericId() const = 0;
};

}  // namespace Velmarin::CrossPromo
