#pragma once
// The last ad shown by a part of the plugin facade's ads (unrelated to the cross-promotion
// module's ad info).

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IAdInfo : public virtual System::Object {
 public:
  ~IAdInfo() override = default;

  virtual std::string ProviderId() const = 0;
  virtual std::string Variant() const = 0;
  virtual bool WasClicked() const = 0;
};

}  // namespace Velmarin::Plugins
