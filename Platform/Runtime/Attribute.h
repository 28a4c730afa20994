#pragma once
// The base of declared attributes (the C# `Attribute`): data attached to a type's
// descriptor or to a field, read back by the code that inspects types.

#include "Platform/Runtime/Object.h"

namespace System {

class Attribute : public virtual Object {
 public:
  ~Attribute() override = default;
};

}  // namespace System
