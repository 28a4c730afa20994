#pragma once
// Creation of objects from their descriptors (C# Activator).
//
// A type without a matching constructor is a System::MissingMethodException: an interface
// ("Cannot create an instance of an interface."), an abstract class ("Cannot create an
// abstract class."), an open generic type, a type without parameterless constructor ("No
// parameterless constructor defined for this object.") or without a constructor matching
// the arguments ("Constructor on type 'X' not found.").

#include <span>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Type.h"

namespace System {

class Activator {
 public:
  Activator() = delete;

  // A new instance through the parameterless constructor.
  static Instance CreateInstance(const Type& type);
  // A new instance through the constructor whose parameters match the arguments (the
  // parameterless one when there are none).
  static Instance CreateInstance(const Type& type, std::span<const Boxed> arguments);
};

}  // namespace System
