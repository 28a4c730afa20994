#pragma once
// The field never takes part in JSON serialization, whatever else it is marked with.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class DontSerializeToJsonAttribute : public System::Attribute {
 public:
  ~DontSerializeToJsonAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
