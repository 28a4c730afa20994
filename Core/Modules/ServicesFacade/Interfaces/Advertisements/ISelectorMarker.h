#pragma once
// The mark by which the type registry finds the provider selector types.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class ISelectorMarker : public virtual System::Object {
 public:
  ~ISelectorMarker() override = default;
};

}  // namespace Velmarin::Advertisements
