#pragma once
// The engine's serialized-field marker: a non-public field that the engine stores with its
// object (and that field-based serializers take part in, as they do public fields).

#include "Platform/Runtime/Attribute.h"

namespace Engine {

class SerializeField : public System::Attribute {
 public:
  ~SerializeField() override = default;
};

}  // namespace Engine
