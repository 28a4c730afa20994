#pragma once
// On a field or a type: the written object carries its type tag ("core_InstanceType"), so
// that reading it back creates the same concrete type. On a type it also counts for the
// types deriving from it.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class EncodeInstanceTypeToJsonAttribute : public System::Attribute {
 public:
  ~EncodeInstanceTypeToJsonAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
