#pragma once
// Runtime type descriptors: the stand-in for the C# runtime's type information.
//
// Every C++ type can be asked for its descriptor (`Type::Of<T>()`, `obj.GetType()`); a
// descriptor stays at one address for the whole process. Built-in types carry their C#
// names ("System.Int32, mscorlib"), the standard containers theirs
// ("System.Collections.Generic.List`1[[System.String, mscorlib]]" for std::vector<std::string>).
// A type registered by its module (`TypeRegistrar`, see docs/idioms.md) carries its C# full
// name and module, base and contracts, kind, attributes, fields and constructors; an
// unregistered one gets a descriptor derived from its C++ name ("Velmarin::Foo" reads
// "Velmarin.Foo").
//
// Descriptors are written while the program's modules register their types (at start, on
// one thread) and only read afterwards.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace System {

class Attribute;
class Boxed;
class FieldInfo;
class Object;
class Type;

namespace Detail {
struct TypeWriter;
}

// Kind flags of a descriptor.
enum class TypeFlags : std::uint32_t {
  None = 0,
  Abstract = 1u << 0,
  Interface = 1u << 1,
  Array = 1u << 2,
  GenericDefinition = 1u << 3,
  ConstructedGeneric = 1u << 4,
  ValueType = 1u << 5,
  Primitive = 1u << 6,
  Public = 1u << 7,
  Enum = 1u << 8,
  Obsolete = 1u << 9,
  // The engine's scriptable-asset root type itself (types deriving from it are assets).
  ScriptableAssetRoot = 1u << 10,
  Delegate = 1u << 11,
  Sealed = 1u << 12,
  FlagsEnum = 1u << 13,
};
constexpr TypeFlags operator|(TypeFlags a, TypeFlags b) {
  return static_cast<TypeFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr TypeFlags operator&(TypeFlags a, TypeFlags b) {
  return static_cast<TypeFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr TypeFlags operator~(TypeFlags a) { return static_cast<TypeFlags>(~static_cast<std::uint32_t>(a)); }
constexpr bool Any(TypeFlags f) { return f != TypeFlags::None; }

// The value form of a scalar type (what a stored value of the type is read as).
enum class ScalarKind : std::uint8_t {
  None,
  Boolean,
  Char,  // a UTF-16 code unit (char16_t)
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  String,  // std::string (UTF-8)
  Enum,    // read through the enumeration's underlying integer kind
};

// How a slot (a field, a list element, a dictionary value) holds its value.
enum class StorageKind : std::uint8_t {
  Inline,    // the value itself (T)
  Shared,    // a shared reference (std::shared_ptr<T>); null is C# null
  Weak,      // a non-owning reference (std::weak_ptr<T>); expired reads as null
  Optional,  // a value that may be absent (std::optional<T>)
};

// Operations on a slot of one C++ storage type. Slots are addressed by `void*`.
struct StorageOps {
  StorageKind kind;
  // The declared (C#) type of the slot: T for T, shared_ptr<T>, weak_ptr<T>, optional of a
  // reference type; System.Nullable`1[[T]] for optional of a value type.
  const Type& (*declaredType)();
  bool (*isNull)(const void* slot);
  // Sets the slot to none; an inline value becomes its type's default.
  void (*reset)(void* slot);
  // The held value's address (the complete object) and its exact type; null when none.
  void* (*get)(void* slot, const Type** exactType);
  // Inline: the slot; Optional: its value, created as the default when absent; Shared and
  // Weak: the referenced object or null (referenced objects are created by descriptor).
  void* (*emplace)(void* slot);
  // Stores a created object whose exact type is `exactType`. Shared/Weak slots take any
  // object whose type is the declared type or derives from / implements it; inline and
  // optional slots take a copy of an object of exactly their value type. False otherwise.
  bool (*store)(void* slot, const std::shared_ptr<void>& object, const Type& exactType);
};

// List operations (System.Collections.Generic.List`1).
struct ListOps {
  const StorageOps* element;
  std::size_t (*count)(const void* list);
  void* (*at)(void* list, std::size_t index);
  // Appends a default element and returns its slot.
  void* (*append)(void* list);
  void (*clear)(void* list);
};

// Dictionary operations (System.Collections.Generic.Dictionary`2), in enumeration order.
struct DictionaryOps {
  const StorageOps* key;
  const StorageOps* value;
  std::size_t (*count)(const void* map);
  const void* (*keyAt)(const void* map, std::size_t index);
  void* (*valueAt)(void* map, std::size_t index);
  // Adds a default value under the key (read from a key slot); null when the key exists.
  void* (*add)(void* map, const void* key);
  void (*clear)(void* map);
};

// Array operations (System.Array of any rank; elements in row-major order).
struct ArrayOps {
  const StorageOps* element;
  std::size_t rank;
  std::size_t (*length)(const void* array, std::size_t dimension);
  std::size_t (*count)(const void* array);
  void* (*at)(void* array, std::size_t flatIndex);
  // Replaces the content with default elements of the given lengths (one per dimension).
  void (*resize)(void* array, std::span<const std::size_t> lengths);
};

// An attribute declared on a type or a field.
struct DeclaredAttribute {
  std::shared_ptr<const Attribute> attribute;
  // Whether it also counts for derived types (C# AttributeUsage.Inherited).
  bool inherited = true;
};

// A constructor with parameters, for creation with arguments.
struct ConstructorInfo {
  std::vector<const Type*> parameters;
  // Creates the object from arguments that match the parameters; null when they do not.
  std::shared_ptr<void> (*create)(std::span<const Boxed> arguments);
};

class Type {
 public:
  Type(std::type_index id, std::string fullName, std::string moduleName);
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;
  virtual ~Type();

  // The descriptor of a C++ type, registered or derived from its C++ name.
  static const Type& Of(const std::type_info& info);
  // The descriptor of a C++ type with what the compiler knows of it (built-in names, the
  // containers' structure, value operations).
  template <class T>
  static const Type& Of();

  // Renames the descriptor of a C++ type with its C# names. Returns the descriptor, which
  // stays at the same address for the whole process. (Modules register through
  // `TypeRegistrar`, which also records the type's kind, base, contracts and fields.)
  static Type& Register(const std::type_info& info, std::string fullName, std::string moduleName);
  template <class T>
  static Type& Register(std::string fullName, std::string moduleName) {
    Of<T>();
    return Register(typeid(T), std::move(fullName), std::move(moduleName));
  }

  // The descriptor of an open generic definition ("System.Collections.Generic.List`1"),
  // created on first request. Its number of parameters comes from the name.
  static const Type& GenericDefinition(std::string_view fullName, std::string_view moduleName);

  // The platform's lookup of a type by full name or assembly-qualified name
  // ("Velmarin.Foo, Velmarin.Core", version, culture and key parts allowed, generic
  // arguments in the runtime's form). A name without module names a type of the core
  // library ("mscorlib"). Null when nothing is found.
  static const Type* GetType(std::string_view name);
  // The same; with `throwOnError` a name that finds nothing is a System::TypeLoadException.
  static const Type* GetType(std::string_view name, bool throwOnError);

  // ---- Names
  // The namespace-qualified name ("Velmarin.FilteredLogger.Logger").
  const std::string& FullName() const { return fullName_; }
  // The simple name ("Logger", "List`1"), without namespace and generic arguments.
  std::string_view Name() const { return name_; }
  // The namespace ("Velmarin.FilteredLogger"), empty when there is none.
  std::string_view Namespace() const { return std::string_view(fullName_).substr(0, namespaceLength_); }
  // The module (assembly) the type belongs to.
  const std::string& ModuleName() const { return moduleName_; }
  // "FullName, ModuleName", the reduced assembly-qualified name.
  std::string AssemblyQualifiedName() const;
  std::type_index Id() const { return id_; }
  std::string ToString() const { return fullName_; }

  bool operator==(const Type& other) const { return this == &other; }

  // ---- Kind
  TypeFlags Flags() const { return flags_; }
  // Abstract classes and interfaces (an interface counts as abstract, as in C#).
  bool IsAbstract() const { return Any(flags_ & (TypeFlags::Abstract | TypeFlags::Interface)); }
  bool IsInterface() const { return Any(flags_ & TypeFlags::Interface); }
  bool IsClass() const { return !IsInterface() && !IsValueType(); }
  bool IsValueType() const { return Any(flags_ & TypeFlags::ValueType); }
  bool IsPrimitive() const { return Any(flags_ & TypeFlags::Primitive); }
  bool IsEnum() const { return Any(flags_ & TypeFlags::Enum); }
  bool IsArray() const { return Any(flags_ & TypeFlags::Array); }
  bool IsGenericType() const { return Any(flags_ & (TypeFlags::GenericDefinition | TypeFlags::ConstructedGeneric)); }
  bool IsGenericTypeDefinition() const { return Any(flags_ & TypeFlags::GenericDefinition); }
  bool IsConstructedGenericType() const { return Any(flags_ & TypeFlags::ConstructedGeneric); }
  // An open definition, or a type built from one that still has open parameters.
  bool ContainsGenericParameters() const;
  bool IsPublic() const { return Any(flags_ & TypeFlags::Public); }
  bool IsVisible() const { return IsPublic(); }
  bool IsSealed() const { return Any(flags_ & TypeFlags::Sealed); }
  bool IsObsolete() const { return Any(flags_ & TypeFlags::Obsolete); }
  bool IsDelegate() const { return Any(flags_ & TypeFlags::Delegate); }
  // The engine's scriptable-asset type or a type deriving from it.
  bool IsScriptableAsset() const;
  // Whether a module registered the type (with its kind, base, contracts and fields).
  bool IsRegistered() const { return registered_; }

  // ---- Hierarchy
  // The base class: the registered one, else System.Object for classes, System.ValueType
  // for value types, System.Enum for enumerations, System.Array for arrays; null for
  // interfaces and System.Object.
  const Type* BaseType() const;
  // The contracts the type itself declares, in declaration order.
  std::vector<const Type*> DeclaredInterfaces() const;
  // Every contract of the type, in the runtime's order: those of the base class first,
  // then each declared contract followed by the contracts it extends; no repeats.
  std::vector<const Type*> GetInterfaces() const;
  // Whether a value of `other` can be held where this type is expected: the same type,
  // a base class, a contract it implements, or System.Object.
  bool IsAssignableFrom(const Type& other) const;
  bool IsSubclassOf(const Type& other) const;
  // Converts the address of an object of this exact type (its complete object) to the
  // address of its `target` part, along the registered bases and contracts. Null when
  // `target` is not one of them.
  void* CastTo(void* object, const Type& target) const;
  const void* CastTo(const void* object, const Type& target) const {
    return CastTo(const_cast<void*>(object), target);
  }

  // ---- Generics and element types
  const Type* GetGenericTypeDefinition() const;
  std::span<const Type* const> GetGenericArguments() const { return genericArguments_; }
  // The number of parameters of a generic definition (from the "`N" of its name).
  std::size_t GenericParameterCount() const { return genericArity_; }
  // An array's element type; null otherwise.
  const Type* GetElementType() const { return elementType_; }
  std::size_t GetArrayRank() const { return arrayRank_; }
  // The T of System.Nullable`1[[T]]; null otherwise.
  const Type* GetNullableUnderlyingType() const { return nullableUnderlying_; }

  // ---- Attributes
  std::span<const DeclaredAttribute> DeclaredAttributes() const { return attributes_; }
  // The first attribute of type A: declared on this type, or with `inherit` also the
  // inherited ones of its base classes.
  template <class A>
  const A* GetAttribute(bool inherit = false) const;
  template <class A>
  std::vector<const A*> GetAttributes(bool inherit = false) const;
  template <class A>
  bool IsDefined(bool inherit = false) const {
    return GetAttribute<A>(inherit) != nullptr;
  }
  // By descriptor: an attribute whose type is `attributeType` or derives from it.
  bool IsDefined(const Type& attributeType, bool inherit = false) const;

  // ---- Fields
  // The instance fields the type itself declares, in declaration order.
  std::span<const FieldInfo* const> DeclaredFields() const { return fieldViews_; }
  const FieldInfo* GetDeclaredField(std::string_view name) const;

  // ---- Creation
  // Whether the type can be created without arguments.
  bool HasDefaultConstructor() const { return factory_ != nullptr; }
  std::span<const ConstructorInfo> Constructors() const { return constructors_; }
  // A new default instance (complete object), or null when the type cannot be created
  // without arguments. Prefer System::Activator, which reports why.
  std::shared_ptr<void> CreateDefault() const { return factory_ ? factory_() : nullptr; }

  // ---- Values
  ScalarKind Scalar() const { return scalar_; }
  // The integral kind an enumeration is stored as.
  ScalarKind EnumUnderlyingKind() const { return enumUnderlying_; }
  // The named values of an enumeration, in declaration order (empty when none are known).
  std::span<const std::pair<std::int64_t, std::string_view>> EnumValues() const { return enumValues_; }
  // The name of an enumeration value; empty when no name has that value.
  std::string_view GetEnumName(std::int64_t value) const;
  // The value of an exactly matching enumeration name.
  bool TryGetEnumValue(std::string_view name, std::int64_t& value) const;
  // Boxes an enumeration value with its names (the enumeration's text form).
  Boxed BoxEnum(std::int64_t value) const;
  // Operations on a slot holding a value of exactly this type; null for types that have
  // no storage (interfaces, abstract classes keep theirs for their parts).
  const StorageOps* InlineStorage() const { return inlineStorage_; }
  // Element access of lists, dictionaries and arrays; null for other types.
  const ListOps* ListOperations() const { return list_; }
  const DictionaryOps* DictionaryOperations() const { return dictionary_; }
  const ArrayOps* ArrayOperations() const { return array_; }
  // Copies the value at `source` onto `target` (both of exactly this type); false when
  // the type cannot be copied.
  bool CopyValue(void* target, const void* source) const;

  // The readable C++ name of a type_info ("Velmarin::Foo<int>").
  static std::string Demangle(const std::type_info& info);

 private:
  friend class TypeTable;
  friend struct Detail::TypeWriter;

  struct Link {
    const Type* type;
    void* (*cast)(void*);
  };

  void SetNames(std::string fullName, std::string moduleName);
  void AppendInterfaces(std::vector<const Type*>& out) const;
  bool Implements(const Type& contract) const;
  bool IsScriptableAssetRoot() const { return Any(flags_ & TypeFlags::ScriptableAssetRoot); }

  std::type_index id_;
  std::string fullName_;
  std::string moduleName_;
  std::string name_;
  std::size_t namespaceLength_ = 0;
  TypeFlags flags_ = TypeFlags::None;
  bool registered_ = false;
  std::once_flag traitsOnce_;

  Link base_{nullptr, nullptr};
  std::vector<Link> contracts_;
  void* (*objectCast_)(void*) = nullptr;

  const Type* genericDefinition_ = nullptr;
  std::vector<const Type*> genericArguments_;
  std::size_t genericArity_ = 0;
  const Type* elementType_ = nullptr;
  std::size_t arrayRank_ = 0;
  const Type* nullableUnderlying_ = nullptr;

  std::vector<DeclaredAttribute> attributes_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::vector<const FieldInfo*> fieldViews_;

  std::shared_ptr<void> (*factory_)() = nullptr;
  std::vector<ConstructorInfo> constructors_;

  ScalarKind scalar_ = ScalarKind::None;
  ScalarKind enumUnderlying_ = ScalarKind::None;
  std::vector<std::pair<std::int64_t, std::string_view>> enumValues_;
  Boxed (*enumBox_)(std::int64_t) = nullptr;
  const StorageOps* inlineStorage_ = nullptr;
  const ListOps* list_ = nullptr;
  const DictionaryOps* dictionary_ = nullptr;
  const ArrayOps* array_ = nullptr;
  void (*copy_)(void*, const void*) = nullptr;
};

template <class A>
const A* Type::GetAttribute(bool inherit) const {
  for (const Type* t = this; t; t = inherit ? t->BaseType() : nullptr) {
    for (const auto& declared : t->attributes_) {
      if (t != this && !declared.inherited) continue;
      if (const A* a = dynamic_cast<const A*>(declared.attribute.get())) return a;
    }
  }
  return nullptr;
}

template <class A>
std::vector<const A*> Type::GetAttributes(bool inherit) const {
  std::vector<const A*> out;
  for (const Type* t = this; t; t = inherit ? t->BaseType() : nullptr) {
    for (const auto& declared : t->attributes_) {
      if (t != this && !declared.inherited) continue;
      if (const A* a = dynamic_cast<const A*>(declared.attribute.get())) out.push_back(a);
    }
  }
  return out;
}

}  // namespace System

#include "Platform/Runtime/TypeTraits.h"
