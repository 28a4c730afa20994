#pragma once
// The engine's serialized-reference marker: a non-public field stored by reference, so that
// it may hold any object of a type deriving from its declared type.

#include "Platform/Runtime/Attribute.h"

namespace Engine {

class SerializeReference : public System::Attribute {
 public:
  ~SerializeReference() override = default;
};

}  // namespace Engine
