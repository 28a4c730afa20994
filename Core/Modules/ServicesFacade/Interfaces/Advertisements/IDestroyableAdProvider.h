#pragma once
// A provider that can release the ad it has loaded.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IDestroyableAdProvider : public virtual System::Object {
 public:
  ~IDestroyableAdProvider() override = default;

  virtual void Destroy() = 0;
};

}  // namespace Velmarin::Advertisements
