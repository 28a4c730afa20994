#pragma once
// On a collection type: it is written as an object with its fields instead of as a JSON
// array of its elements.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class SerializeToJsonDirectlyAttribute : public System::Attribute {
 public:
  ~SerializeToJsonDirectlyAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
