#pragma once
// How the core judges a failed start of a service (on its contract or its class): when
// `FailCoreInitializationOnServiceInitializationFail` is true the whole core start fails;
// without the attribute, or with false, the failure is tolerated.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Initialization {

class ServiceInitializationConfigurationAttribute : public System::Attribute {
 public:
  ServiceInitializationConfigurationAttribute() = default;
  // The field at once (it may also be set afterwards).
  explicit ServiceInitializationConfigurationAttribute(bool failCoreInitializationOnServiceInitializationFail)
      : FailCoreInitializationOnServiceInitializationFail(failCoreInitializationOnServiceInitializationFail) {}
  ~ServiceInitializationConfigurationAttribute() override = default;

  bool FailCoreInitializationOnServiceInitializationFail = false;
};

}  // namespace Velmarin::Initialization
