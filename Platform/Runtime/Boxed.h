#pragma once
// A boxed value: the C# `object` for values that travel untyped (format arguments,
// log messages, untyped property values). Holds nothing (null), a boolean, a character,
// a signed or unsigned integer, a float or double, an enumeration value with its names,
// a string, or an Object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/Runtime/Object.h"

namespace System {

// Names of an enumeration's values, for its text form. Specialise for an enum type:
//   template <> struct EnumNames<MyEnum> {
//     static constexpr bool Flags = false;
//     static constexpr std::pair<MyEnum, std::string_view> Values[] = {{MyEnum::A, "A"}, ...};
//   };
// An enum without names formats as its number.
template <class E>
struct EnumNames;

namespace Detail {
template <class E>
concept HasEnumNames = requires { EnumNames<E>::Values; };

// The C# text form of an enumeration value: its name, the names of its flags joined by
// ", " for a flags enumeration, or the number when no name fits.
std::string EnumToString(std::int64_t value, const std::pair<std::int64_t, std::string_view>* values,
                         std::size_t count, bool flags);

template <class E>
std::string EnumText(std::int64_t value) {
  if constexpr (HasEnumNames<E>) {
    constexpr auto& src = EnumNames<E>::Values;
    constexpr std::size_t n = std::extent_v<std::remove_reference_t<decltype(src)>>;
    std::pair<std::int64_t, std::string_view> values[n];
    for (std::size_t i = 0; i < n; ++i) values[i] = {static_cast<std::int64_t>(src[i].first), src[i].second};
    bool flags = false;
    if constexpr (requires { EnumNames<E>::Flags; }) flags = EnumNames<E>::Flags;
    return EnumToString(value, values, n, flags);
  } else {
    return std::to_string(value);
  }
}
}  // namespace Detail

template <class E>
  requires std::is_enum_v<E>
std::string ToString(E value) {
  return Detail::EnumText<E>(static_cast<std::int64_t>(value));
}

class Boxed {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Char, Int32, Int64, UInt32, UInt64, Single, Double, Enum, String, Object };

  Boxed() = default;
  Boxed(std::nullptr_t) {}
  Boxed(bool v) : kind_(Kind::Boolean) { u_.b = v; }
  Boxed(char v) : kind_(Kind::Char) { u_.c = static_cast<unsigned char>(v); }
  Boxed(char16_t v) : kind_(Kind::Char) { u_.c = v; }
  Boxed(signed char v) : Boxed(static_cast<int>(v)) {}
  Boxed(unsigned char v) : Boxed(static_cast<unsigned>(v)) {}
  Boxed(short v) : Boxed(static_cast<int>(v)) {}
  Boxed(unsigned short v) : Boxed(static_cast<unsigned>(v)) {}
  Boxed(int v) : kind_(Kind::Int32) { u_.i = v; }
  Boxed(unsigned v) : kind_(Kind::UInt32) { u_.u = v; }
  Boxed(long v) : kind_(Kind::Int64) { u_.i = v; }
  Boxed(unsigned long v) : kind_(Kind::UInt64) { u_.u = v; }
  Boxed(long long v) : kind_(Kind::Int64) { u_.i = v; }
  Boxed(unsigned long long v) : kind_(Kind::UInt64) { u_.u = v; }
  Boxed(float v) : kind_(Kind::Single) { u_.d = v; }
  Boxed(double v) : kind_(Kind::Double) { u_.d = v; }
  Boxed(const char* v) : kind_(v ? Kind::String : Kind::Null), text_(v ? v : "") {}
  Boxed(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
  Boxed(std::string_view v) : kind_(Kind::String), text_(v) {}
  template <class E>
    requires std::is_enum_v<E>
  Boxed(E v) : kind_(Kind::Enum), enumText_(&Detail::EnumText<E>) {
    u_.i = static_cast<std::int64_t>(v);
  }
  // An object shared with the box.
  template <class T>
    requires std::is_base_of_v<Object, T>
  Boxed(std::shared_ptr<T> obj) : kind_(obj ? Kind::Object : Kind::Null), object_(std::move(obj)) {}
  // An object that outlives the box (borrowed, not owned).
  static Boxed Borrow(const Object& obj);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsNumber() const;
  bool IsIntegral() const;

  bool AsBoolean() const { return u_.b; }
  char16_t AsChar() const { return static_cast<char16_t>(u_.c); }
  std::int64_t AsInt64() const { return kind_ == Kind::UInt64 || kind_ == Kind::UInt32 ? static_cast<std::int64_t>(u_.u) : u_.i; }
  std::uint64_t AsUInt64() const { return kind_ == Kind::UInt64 || kind_ == Kind::UInt32 ? u_.u : static_cast<std::uint64_t>(u_.i); }
  double AsDouble() const;
  const std::string& AsString() const { return text_; }
  const Object* AsObject() const { return object_.get(); }
  const std::shared_ptr<const Object>& ObjectPointer() const { return object_; }

  // The C# text form with the invariant culture: "True"/"False", shortest round-trip
  // numbers, enum names, the string itself, the object's ToString(), "" for null.
  std::string ToString() const;
  // The text form with a .NET format specifier ("F2", "D3", "x4", "N0", ...).
  std::string ToString(std::string_view format) const;

 private:
  Kind kind_ = Kind::Null;
  union {
    bool b;
    std::uint32_t c;
    std::int64_t i;
    std::uint64_t u;
    double d;
  } u_{};
  std::string text_;
  std::shared_ptr<const Object> object_;
  std::string (*enumText_)(std::int64_t) = nullptr;
};

}  // namespace System
