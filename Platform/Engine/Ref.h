#pragma once
// `Ref<T>`: a typed weak handle to an engine object.
//
// It reads as none (`!ref`, `Get() == nullptr`) once the object is destroyed, even while
// the engine still keeps its memory until the end of the frame. Reaching through a handle
// that reads as none (`ref->`, `*ref`) throws: `MissingReferenceException` when it named an
// object that is gone, `System::NullReferenceException` when it was never set.
//
// Two handles are equal when they name the same object (also after it is destroyed).
// Handles are for the main thread, like the objects they name.

#include <memory>
#include <string>
#include <type_traits>

#include "Platform/Engine/MissingReferenceException.h"
#include "Platform/Engine/Object.h"

namespace Engine {

template <class T>
class Ref {
  static_assert(std::is_base_of_v<Object, T>, "Ref<T> names engine objects");

 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) { Assign(obj); }
  Ref(T& obj) { Assign(&obj); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), raw_(other.raw_) {}

  // The object, or nullptr when it is destroyed or the handle was never set.
  T* Get() const { return raw_ && !ptr_.expired() && !raw_->IsDestroyed() ? raw_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // The object if it is (still) of type U, else nullptr.
  template <class U>
  U* As() const {
    return dynamic_cast<U*>(Get());
  }

  void Reset() {
    ptr_.reset();
    raw_ = nullptr;
  }

  operator ObjectRef() const { return ptr_; }

  bool operator==(const Ref& other) const { return SameOwner(ptr_, other.ptr_) && raw_ == other.raw_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;

  void Assign(T* obj) {
    if (!obj) return;
    if (auto owner = obj->weak_from_this().lock()) {
      ptr_ = std::shared_ptr<T>(owner, obj);
      raw_ = obj;
    }
  }

  T& Checked() const {
    if (T* obj = Get()) return *obj;
    if (raw_) {
      throw MissingReferenceException("The object of type '" + std::string(System::Type::Of<T>().Name()) +
                                      "' has been destroyed but you are still trying to access it.");
    }
    throw System::NullReferenceException("Object reference not set to an instance of an object.");
  }

  static bool SameOwner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
  }

  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

}  // namespace Engine
