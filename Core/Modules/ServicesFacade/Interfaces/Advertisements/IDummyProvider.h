#pragma once
// The mark of a provider that never serves an ad.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IDummyProvider : public virtual System::Object {
 public:
  ~IDummyProvider() override = default;
};

}  // namespace Velmarin::Advertisements
