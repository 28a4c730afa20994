#pragma once
// The field's value is written from the generic data of the object being serialized (an
// IGenericDataProvider, such as a serialized configuration node) instead of from the field.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class GenericObjectAttribute : public System::Attribute {
 public:
  ~GenericObjectAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
