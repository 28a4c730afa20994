#pragma once
// `Ref<T>`: a typed weak handle to an engine object.
//
// It reads as none (`!ref`, `Get() == nullptr`) once the object is destroyed, even while
// the engine still keeps its memory until the end of the frame. Reaching through a handle
// that reads as none (`ref->`, `*ref`) throws: `MissingReferenceException` when it named an
// object that is gone, `System::NullReferenceException` when it was never set.
//
// Two handles are equal when they name the same object (also after it is destroyed), and
// hash alike then. Handles are for the main thread, like the objects they name.
//
// A `Ref<T>` member named in a type's `VisitFields` is a reference field of declared type T
// (a weak slot): content files set it by local id and `Instantiate` remaps it to the copy
// when it names an object of the copied hierarchy.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Platform/Engine/MissingReferenceException.h"
#include "Platform/Engine/Object.h"

namespace Engine {

template <class T>
class Ref {
  // (Checked where a handle is made, so that a class may hold handles of its own type.)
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

  // The object's address as the handle was given it (also after the object is gone); for
  // hashing and identity, never for access.
  const void* Identity() const { return raw_; }

 private:
  template <class U>
  friend class Ref;

  void Assign(T* obj) {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> names engine objects");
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

template <class T>
struct std::hash<Engine::Ref<T>> {
  std::size_t operator()(const Engine::Ref<T>& ref) const noexcept { return std::hash<const void*>{}(ref.Identity()); }
};

namespace System::Detail {

// A `Ref<T>` as a field slot: a weak reference of declared type T. Storing takes any engine
// object that is a T (by its C++ type, so the types need no registered bases).
template <class T>
struct Slot<::Engine::Ref<T>> {
  using Handle = ::Engine::Ref<T>;
  static constexpr StorageKind kind = StorageKind::Weak;
  static const Type& Declared() { return Type::Of<T>(); }
  static bool IsNull(const void* slot) { return !*static_cast<const Handle*>(slot); }
  static void Reset(void* slot) { static_cast<Handle*>(slot)->Reset(); }
  static void* Get(void* slot, const Type** exact) { return CompleteObject(static_cast<Handle*>(slot)->Get(), exact); }
  static void* Emplace(void* slot) {
    const Type* exact = nullptr;
    return Get(slot, &exact);
  }
  static bool Store(void* slot, const std::shared_ptr<void>& object, const Type& exactType) {
    if (!object) return false;
    auto* base = static_cast<Object*>(exactType.CastTo(object.get(), Type::Of<Object>()));
    T* typed = base ? dynamic_cast<T*>(base) : nullptr;
    if (!typed) return false;
    *static_cast<Handle*>(slot) = Handle(typed);
    return static_cast<bool>(*static_cast<Handle*>(slot));
  }
};

}  // namespace System::Detail
