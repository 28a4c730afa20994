#pragma once
// An earlier full type name of a class, structure, enumeration or interface. A type may
// carry several; they are not inherited. Configuration and stored data that name the type
// by a former name resolve to the type through the type registry.

#include <string>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin {

class FormerlyKnownAsAttribute : public System::Attribute {
 public:
  explicit FormerlyKnownAsAttribute(std::string previousName) : PreviousName(std::move(previousName)) {}
  ~FormerlyKnownAsAttribute() override = default;

  // The earlier full name ("Velmarin.OldNamespace.OldName").
  std::string PreviousName;
};

}  // namespace Velmarin
