#pragma once
// A configuration node that can upgrade values stored by an older version of itself.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class IVersionedConfigNode : public virtual System::Object {
 public:
  ~IVersionedConfigNode() override = default;
  // True when something was upgraded.
  virtual bool UpgradeVersion() = 0;
};

}  // namespace Velmarin::Config
