#pragma once
// Views of stored values for code that does not know their C++ types: the serializer, the
// configuration nodes, the engine's content loader and the debug inspector.
//
// A view names a slot (a field inside an object, a list element, a dictionary value, a
// created instance) and the slot's storage operations. Reading goes through `ValueView`,
// writing through `ValueRef`:
//
//   System::ValueRef config = System::ValueRef::Of(retryPolicy);
//   config.Field("maxRetries").Assign(5);                      // type-checked
//   for (std::size_t i = 0; i < config.Field("hosts").Count(); ++i) ...
//   config.Field("backoff").Store(ReflectionUtility::CreateInstance(type));
//
// A view is for immediate use: it does not keep the object it looks at alive.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Type.h"

namespace System {

class Instance;

class ValueView {
 public:
  ValueView() = default;
  ValueView(const void* slot, const StorageOps& storage) : slot_(const_cast<void*>(slot)), storage_(&storage) {}
  // A value held directly by the caller.
  template <class T>
  static ValueView Of(const T& value) {
    return ValueView(&value, Detail::storageOps<std::remove_cv_t<T>>);
  }
  // An object seen as its dynamic type (invalid when that type has no storage operations).
  static ValueView OfObject(const Object& object);

  bool IsValid() const { return storage_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  const StorageOps* Storage() const { return storage_; }
  // The slot itself (a member, an element, a created object).
  const void* Slot() const { return slot_; }

  // The slot's declared type (an invalid view has none: System.Object is reported).
  const Type& DeclaredType() const;
  // No value: an empty reference or optional (an invalid view reads as none too).
  bool IsNull() const;
  // The exact type of the held value; null when none.
  const Type* RuntimeType() const;
  // The held value's address (its complete object); null when none.
  const void* Address() const;
  // The held value as T (its exact type or a registered base or contract); null otherwise.
  template <class T>
  const T* As() const {
    const Type* exact = nullptr;
    void* held = Held(&exact);
    return held ? static_cast<const T*>(exact->CastTo(held, Type::Of<T>())) : nullptr;
  }

  // The value as a C# object: booleans, characters, numbers, texts, enumerations (with
  // their names), objects deriving from System::Object (borrowed); null otherwise.
  Boxed Box() const;
  // An enumeration's number (0 for other values).
  std::int64_t EnumValue() const;
  // The text of a string value; null for other values and none.
  const std::string* Text() const;

  // Elements of a list, array (all dimensions, row-major) or dictionary; 0 otherwise.
  std::size_t Count() const;
  std::size_t Rank() const;
  std::size_t Length(std::size_t dimension) const;
  ValueView Element(std::size_t index) const;
  ValueView KeyAt(std::size_t index) const;
  ValueView ValueAt(std::size_t index) const;

  // A field of the held object, declared by its type or one of its base types.
  ValueView Field(const FieldInfo& field) const;
  // The field of that name, searched in the held object's type, then in its base types.
  ValueView Field(std::string_view name) const;

 protected:
  void* Held(const Type** exact) const;
  void* FieldSlot(const FieldInfo& field) const;
  const FieldInfo* FindField(std::string_view name) const;

  void* slot_ = nullptr;
  const StorageOps* storage_ = nullptr;
};

class ValueRef : public ValueView {
 public:
  ValueRef() = default;
  ValueRef(void* slot, const StorageOps& storage) : ValueView(slot, storage) {}
  template <class T>
  static ValueRef Of(T& value) {
    static_assert(!std::is_const_v<T>, "A writable view needs a writable value");
    return ValueRef(&value, Detail::storageOps<T>);
  }
  static ValueRef OfObject(Object& object);

  void* Address() const { return const_cast<void*>(ValueView::Address()); }
  template <class T>
  T* As() const {
    return const_cast<T*>(ValueView::As<T>());
  }

  // Sets a boolean, character, number, text or enumeration value, or an object reference
  // (a boxed System::Object). The value must fit the slot's type: numbers are converted
  // only when the value is kept exactly (integers within range; any number into a
  // floating-point slot). A null box makes the slot none (an inline value its default).
  // False, with the slot unchanged, when the value does not fit.
  bool Assign(const Boxed& value) const;
  // None for references and optional values; the default for inline values.
  void SetNull() const;
  // Stores a created object: into a reference slot when its type is the declared type or
  // derives from / implements it, into an inline or optional slot as a copy when its type
  // is exactly the slot's value type. A null instance makes the slot none. False otherwise.
  bool Store(const Instance& instance) const;
  // The held value, created in place as its default where the slot allows: an optional
  // value, or an empty reference whose declared type can be created without arguments.
  // Invalid when there is no value and none can be made.
  ValueRef Emplace() const;

  ValueRef Element(std::size_t index) const;
  // Appends a default element to a list and returns it.
  ValueRef Append() const;
  // Adds a default value under a text key to a dictionary; invalid when the key exists.
  ValueRef Add(std::string_view key) const;
  ValueRef ValueAt(std::size_t index) const;
  // Gives an array new lengths (one per dimension), with default elements.
  bool Resize(std::span<const std::size_t> lengths) const;
  // Empties a list, dictionary or array.
  bool Clear() const;

  ValueRef Field(const FieldInfo& field) const;
  ValueRef Field(std::string_view name) const;
};

namespace Detail {
// Converts a boxed scalar into a value of the scalar type `type` at `target` (see
// ValueRef::Assign). False, with the target unchanged, when it does not fit.
bool AssignScalar(const Type& type, void* target, const Boxed& value);
}  // namespace Detail

}  // namespace System
