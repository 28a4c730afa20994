#pragma once
// An object created through its descriptor (the C# `object` that creation by type gives):
// it owns the object and knows its exact type.
//
//   System::Instance created = ReflectionUtility::CreateInstance(type);
//   std::shared_ptr<ICoreService> service = created.As<ICoreService>();   // null when unrelated
//
// `As<T>()` follows the registered bases and contracts of the exact type, so it finds T
// exactly when the descriptors say the type is a T.

#include <memory>

#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace System {

class Instance {
 public:
  Instance() = default;
  // Takes over a complete object of exactly `type`.
  Instance(std::shared_ptr<void> object, const Type& type) : object_(std::move(object)), type_(object_ ? &type : nullptr) {}
  // An existing object, seen as its dynamic type.
  template <class T>
  static Instance Of(const std::shared_ptr<T>& object) {
    if (!object) return {};
    const Type* exact = nullptr;
    void* complete = Detail::CompleteObject(object.get(), &exact);
    return Instance(std::shared_ptr<void>(object, complete), *exact);
  }

  explicit operator bool() const { return object_ != nullptr; }
  // The exact type; null for none.
  const Type* GetType() const { return type_; }
  void* Get() const { return object_.get(); }
  const std::shared_ptr<void>& Pointer() const { return object_; }

  // The object as T: its exact type or a registered base or contract; null otherwise.
  template <class T>
  std::shared_ptr<T> As() const {
    if (!object_) return nullptr;
    void* part = type_->CastTo(object_.get(), Type::Of<T>());
    return part ? std::shared_ptr<T>(object_, static_cast<T*>(part)) : nullptr;
  }

  // A writable view of the object (invalid for none or a type without storage operations).
  ValueRef Value() const {
    if (!object_ || !type_->InlineStorage()) return {};
    return ValueRef(object_.get(), *type_->InlineStorage());
  }

 private:
  std::shared_ptr<void> object_;
  const Type* type_ = nullptr;
};

}  // namespace System
