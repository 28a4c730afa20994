#pragma once
// The descriptor of one instance method: its name (the C# method name, "Fire"), visibility,
// return and parameter types, and the call of a method without parameters on an object of
// the declaring type.
//
// Methods are declared once per type in its `VisitMethods` function (see MethodList.h) and
// found with `MethodInfo::DeclaredBy(type)`; the debug inspector lists them and calls the
// parameterless ones.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Platform/Runtime/Type.h"

namespace System {

class MethodInfo {
 public:
  // Calls the member function on an object of the declaring type; null for methods that
  // take parameters.
  using CallFunction = void (*)(void* object, const unsigned char* member);
  static constexpr std::size_t MemberPointerSize = 16;

  MethodInfo(const Type& declaringType, std::string name, bool isPublic, const Type& returnType,
             std::vector<const Type*> parameterTypes, CallFunction call, const void* memberPointer,
             std::size_t memberPointerSize);
  MethodInfo(const MethodInfo&) = delete;
  MethodInfo& operator=(const MethodInfo&) = delete;
  ~MethodInfo() = default;

  const std::string& Name() const { return name_; }
  const Type& DeclaringType() const { return *declaringType_; }
  bool IsPublic() const { return isPublic_; }
  bool IsPrivate() const { return !isPublic_; }
  // System.Void for a method that returns nothing.
  const Type& ReturnType() const { return *returnType_; }
  bool ReturnsVoid() const { return returnType_ == &Type::Of<void>(); }
  // The parameter types in order (references and cv-qualifiers removed).
  std::span<const Type* const> ParameterTypes() const { return parameterTypes_; }

  // Calls the method on `object`, which must point to an object of the declaring type (or
  // to the declaring-type part of a derived object, see Type::CastTo); a result is dropped.
  // A method that takes parameters is a System::ArgumentException (nothing is called).
  // Exceptions of the method itself pass through.
  void Invoke(void* object) const;

  // The methods `type` itself declares (its `VisitMethods`), in declaration order; empty for
  // types that declare none. Methods are added while modules register and never removed.
  static std::span<const MethodInfo* const> DeclaredBy(const Type& type);
  // Adds a method to its declaring type's list (MethodList does, at registration).
  static const MethodInfo& Add(std::unique_ptr<MethodInfo> method);

 private:
  const Type* declaringType_;
  std::string name_;
  bool isPublic_;
  const Type* returnType_;
  std::vector<const Type*> parameterTypes_;
  CallFunction call_;
  alignas(std::max_align_t) unsigned char member_[MemberPointerSize] = {};
};

}  // namespace System
