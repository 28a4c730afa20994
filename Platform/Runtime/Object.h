#pragma once
// The root of the SDK's polymorphic objects (the C# `object`).
//
// Interfaces derive from it virtually (`class IFoo : public virtual System::Object`), so a
// class may implement several interfaces that share a base, and any object can be asked
// for its runtime type and its text form.

#include <string>

#include "Platform/Runtime/Type.h"

namespace System {

class Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object() = default;

  // The descriptor of the object's dynamic type.
  const Type& GetType() const { return Type::Of(typeid(*this)); }

  // The object's text form; by default its type's full name, as in C#.
  virtual std::string ToString() const { return GetType().FullName(); }
};

}  // namespace System
