#pragma once
// An observable value: notifies only when a set changes it.
//
// Notification (after a real change, or SendUpdateEvent) runs, in order: the ValueChange()
// hook, ValueChanged(new), ValueChangedFrom(new, old), SmartPropertyValueChanged(property).
// Handlers see the new value already stored. Values compare with the type's ==; text
// compares ordinally. Subscribing is lock-free; setting is for one thread at a time.
// A string property has no separate "null" state: a null text reads as the empty text.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

// The untyped view of a property.
class ISmartProperty : public virtual System::Object {
 public:
  // The value as an untyped object.
  virtual System::Boxed GetValueObject() const = 0;
  // Converts the object to the property's type (a wrong type is an InvalidCastException)
  // and sets the value.
  virtual void SetValueObject(const System::Boxed& value) = 0;
  // Raised with the property itself after every change.
  System::Event<ISmartProperty&> SmartPropertyValueChanged;
};

template <class T>
class IReadonlySmartProperty : public virtual System::Object {
 public:
  virtual const T& GetValue() const = 0;
  System::Event<const T&> ValueChanged;
};

namespace Detail {
// Unboxing as C# does it: the box must hold exactly the type (null gives the empty text).
template <class T>
T Unbox(const System::Boxed& value) {
  using K = System::Boxed::Kind;
  auto fail = [] { throw System::InvalidCastException("Specified cast is not valid."); };
  if constexpr (std::is_same_v<T, std::string>) {
    if (value.GetKind() == K::String) return value.AsString();
    if (value.GetKind() == K::Null) return std::string{};
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value.GetKind() == K::Boolean) return value.AsBoolean();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (value.GetKind() == (sizeof(T) == sizeof(float) ? K::Single : K::Double)) return static_cast<T>(value.AsDouble());
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      if (value.GetKind() == (sizeof(T) <= 4 ? K::Int32 : K::Int64)) return static_cast<T>(value.AsInt64());
    } else {
      if (value.GetKind() == (sizeof(T) <= 4 ? K::UInt32 : K::UInt64)) return static_cast<T>(value.AsUInt64());
    }
  } else if constexpr (std::is_enum_v<T>) {
    if (value.GetKind() == K::Enum || value.GetKind() == K::Int32) return static_cast<T>(value.AsInt64());
  }
  fail();
  return T{};
}
}  // namespace Detail

template <class T>
  requires std::equality_comparable<T>
class SmartProperty : public IReadonlySmartProperty<T>, public ISmartProperty {
 public:
  SmartProperty() : storedValue_() {}
  explicit SmartProperty(T value) : storedValue_(std::move(value)) {}
  // The value made in place from the arguments, without a temporary to move.
  template <class... A>
  explicit SmartProperty(std::in_place_t, A&&... args) : storedValue_(std::forward<A>(args)...) {}
  ~SmartProperty() override = default;

  virtual const T& Value() const { return storedValue_; }
  // Stores and notifies when the value differs; nothing happens when it is equal.
  virtual void SetValue(T value) {
    if (storedValue_ == value) return;
    T old = std::move(storedValue_);
    storedValue_ = std::move(value);
    Notify(old);
  }

  const T& GetValue() const override { return Value(); }

  // Stores a different value without notifying; returns false when equal.
  bool Update(T value) {
    if (storedValue_ == value) return false;
    storedValue_ = std::move(value);
    return true;
  }

  // Notifies as if the value had just changed from oldValue.
  void SendUpdateEvent(const T& oldValue) { Notify(oldValue); }

  System::Boxed GetValueObject() const override {
    if constexpr (std::is_constructible_v<System::Boxed, const T&>) {
      return System::Boxed(storedValue_);
    } else {
      return System::Boxed();
    }
  }
  void SetValueObject(const System::Boxed& value) override { SetValue(Detail::Unbox<T>(value)); }

  // The content as an object; setting it does nothing.
  System::Boxed ContentObject() const { return GetValueObject(); }

  operator const T&() const { return storedValue_; }

  // The stored value's text ("null" is used only for types that have no text form).
  std::string ToString() const override {
    if constexpr (std::is_constructible_v<System::Boxed, const T&>) {
      return System::Boxed(storedValue_).ToString();
    } else {
      return "null";
    }
  }

  // Raised with (new value, old value) after every change.
  System::Event<const T&, const T&> ValueChangedFrom;

 protected:
  // Hook run first at every notification.
  virtual void ValueChange() {}

  void Notify(const T& oldValue) {
    ValueChange();
    // Handlers get a copy, so a handler that sets the property again does not change the
    // value the later handlers of this notification see.
    const T current = storedValue_;
    if (this->ValueChanged.HasHandlers()) this->ValueChanged.Invoke(current);
    if (ValueChangedFrom.HasHandlers()) ValueChangedFrom.Invoke(current, oldValue);
    if (SmartPropertyValueChanged.HasHandlers()) SmartPropertyValueChanged.Invoke(static_cast<ISmartProperty&>(*this));
  }

  T storedValue_;
};

// The value of a possibly absent property: the type's default when there is none.
template <class T>
T ValueOf(const std::shared_ptr<SmartProperty<T>>& property) {
  return property ? property->Value() : T{};
}

using StringProperty = SmartProperty<std::string>;
using StringPropertyPtr = std::shared_ptr<StringProperty>;

}  // namespace Velmarin
