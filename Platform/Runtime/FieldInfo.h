#pragma once
// The descriptor of one instance field: its name (the C# field name, the key under which
// the field is stored: "maxRetries"), declared type, visibility, attributes and former
// names, and the way to reach the member's storage inside an object of the declaring type.
//
// Fields are declared once per type in its `VisitFields` function (see FieldList.h) and
// read through the descriptor by everything that reads or writes fields: the serializer,
// the configuration nodes, the engine's content files and the debug inspector. Values are
// read and written through `ValueView` / `ValueRef` (Value.h).

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/Type.h"

namespace System {

template <class C>
class FieldList;
class FieldBuilder;

class FieldInfo {
 public:
  // Reaches the member inside an object of the declaring type.
  using AddressFunction = void* (*)(void* object, const unsigned char* member);
  static constexpr std::size_t MemberPointerSize = 16;

  FieldInfo(const Type& declaringType, std::string name, const StorageOps& storage, bool isPublic, AddressFunction address,
            const void* memberPointer, std::size_t memberPointerSize);
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;
  ~FieldInfo() = default;

  // The field's name, as the C# field is named ("maxRetries").
  const std::string& Name() const { return name_; }
  // Names the field had before; stored data may still use them.
  std::span<const std::string> FormerNames() const { return formerNames_; }
  // The declared (C#) type: T for members of type T, std::shared_ptr<T>, std::weak_ptr<T>
  // and std::optional of a reference type; System.Nullable`1[[T]] for std::optional<T> of
  // a value type.
  const Type& FieldType() const { return storage_->declaredType(); }
  const Type& DeclaringType() const { return *declaringType_; }
  // How the member holds its value.
  const StorageOps& Storage() const { return *storage_; }

  bool IsPublic() const { return isPublic_; }
  bool IsPrivate() const { return !isPublic_; }
  // A constant (C# const): read-only, never stored.
  bool IsLiteral() const { return isLiteral_; }
  // Marked with the platform's non-serialized marker (C# [NonSerialized]).
  bool IsNotSerialized() const { return isNotSerialized_; }

  std::span<const DeclaredAttribute> DeclaredAttributes() const { return attributes_; }
  template <class A>
  const A* GetAttribute() const {
    for (const auto& declared : attributes_)
      if (const A* a = dynamic_cast<const A*>(declared.attribute.get())) return a;
    return nullptr;
  }
  template <class A>
  bool IsDefined() const {
    return GetAttribute<A>() != nullptr;
  }
  // By descriptor: an attribute whose type is `attributeType` or derives from it.
  bool IsDefined(const Type& attributeType) const;

  // The member's storage inside `object`, which must point to an object of the declaring
  // type (or to the declaring-type part of a derived object, see Type::CastTo).
  void* Address(void* object) const { return address_(object, member_); }
  const void* Address(const void* object) const { return address_(const_cast<void*>(object), member_); }

 private:
  friend class FieldBuilder;

  const Type* declaringType_;
  std::string name_;
  const StorageOps* storage_;
  bool isPublic_;
  bool isLiteral_ = false;
  bool isNotSerialized_ = false;
  std::vector<std::string> formerNames_;
  std::vector<DeclaredAttribute> attributes_;
  AddressFunction address_;
  alignas(std::max_align_t) unsigned char member_[MemberPointerSize] = {};
};

}  // namespace System
