#pragma once
// On a field, or on an enumeration type: the value is written as a quoted string. Numbers,
// characters and booleans get their usual text in quotes, enumerations the value's name.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class SerializeToJsonAsStringAttribute : public System::Attribute {
 public:
  ~SerializeToJsonAsStringAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
