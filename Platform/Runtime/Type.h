#pragma once
// Runtime type descriptors: the stand-in for the C# runtime's type information.
//
// Every C++ type can be asked for its descriptor (`Type::Of<T>()`, `obj.GetType()`).
// A type that was registered carries its C# full name and module; an unregistered one
// gets a descriptor derived from its C++ name ("Velmarin::Foo" reads "Velmarin.Foo").
// Registration is explicit (each module lists its types once, see docs/idioms.md); the
// type registry of the SDK builds its queries on these descriptors.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace System {

class Type {
 public:
  Type(std::type_index id, std::string fullName, std::string moduleName);
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;
  virtual ~Type() = default;

  // The descriptor of a C++ type, registered or derived from its C++ name.
  static const Type& Of(const std::type_info& info);
  template <class T>
  static const Type& Of() {
    return Of(typeid(T));
  }

  // Registers (or renames) the descriptor of a C++ type with its C# names. Returns the
  // descriptor, which stays at the same address for the whole process.
  static Type& Register(const std::type_info& info, std::string fullName, std::string moduleName);
  template <class T>
  static Type& Register(std::string fullName, std::string moduleName) {
    return Register(typeid(T), std::move(fullName), std::move(moduleName));
  }

  // The namespace-qualified name ("Velmarin.FilteredLogger.Logger").
  const std::string& FullName() const { return fullName_; }
  // The simple name ("Logger"), the part after the last '.' outside generic arguments.
  std::string_view Name() const;
  // The namespace ("Velmarin.FilteredLogger"), empty when there is none.
  std::string_view Namespace() const;
  // The module (assembly) the type belongs to.
  const std::string& ModuleName() const { return moduleName_; }
  // "FullName, ModuleName", the reduced assembly-qualified name.
  std::string AssemblyQualifiedName() const;
  std::type_index Id() const { return id_; }

  bool operator==(const Type& other) const { return this == &other; }

  // The readable C++ name of a type_info ("Velmarin::Foo<int>").
  static std::string Demangle(const std::type_info& info);

 private:
  friend class TypeTable;
  std::type_index id_;
  std::string fullName_;
  std::string moduleName_;
};

}  // namespace System
