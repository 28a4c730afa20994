#pragma once
// Makes a non-public field take part in JSON serialization, and keeps a public field that
// carries the platform's non-serialized marker.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class SerializeToJsonAttribute : public System::Attribute {
 public:
  ~SerializeToJsonAttribute() override = default;
};

}  // namespace Velmarin::Serialization::Json
