#pragma once
// A node object read from the whole configuration tree that is told when that tree changed.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class IPropertyTreeUpdateWatcher : public virtual System::Object {
 public:
  ~IPropertyTreeUpdateWatcher() override = default;
  virtual void OwnerPropertyTreeUpdated() = 0;
};

}  // namespace Velmarin::Config
