#pragma once
// Legacy twin of IPropertyTreeUpdateWatcher, from the time configuration trees were
// called containers. Told first when both are implemented.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class IContainerUpdateWatcher : public virtual System::Object {
 public:
  ~IContainerUpdateWatcher() override = default;
  virtual void OwnerContainerUpdated() = 0;
};

}  // namespace Velmarin::Config
