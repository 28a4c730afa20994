#pragma once
// Marks the contract by which a directly discovered service is identified: the service is
// bound to the core's locator through it and matched as a dependency by it.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Initialization {

class ServiceIdentifyingTypeAttribute : public System::Attribute {
 public:
  ServiceIdentifyingTypeAttribute() = default;
  ~ServiceIdentifyingTypeAttribute() override = default;
};

}  // namespace Velmarin::Initialization
