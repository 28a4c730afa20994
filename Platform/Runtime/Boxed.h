#pragma once
// A boxed value: the C# `object` for values that travel untyped (format arguments,
// log messages, untyped property values). Holds nothing (null), a boolean, a character,
// a signed or unsigned integer, a float or double, an enumeration value with its names,
// a string, or an Object.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

template <class T>
struct IsSharedObject : std::false_type {};
template <class T>
struct IsSharedObject<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Object, T>> {};

// An enumeration's names, ordered as the runtime orders them: by value read as an unsigned
// 64-bit number (signed underlying values sign-extended), declaration order among equals.
struct EnumEntry {
  std::uint64_t value = 0;
  std::string_view name;
};
struct EnumInfo {
  const EnumEntry* entries = nullptr;
  std::size_t count = 0;
  bool flags = false;
  bool isSigned = true;
  std::uint8_t size = 4;  // bytes of the underlying type
};

template <class E>
constexpr std::uint64_t EnumBits(E value) {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<U>(value)));
  } else {
    return static_cast<std::uint64_t>(static_cast<U>(value));
  }
}

template <class E>
constexpr auto SortedEnumEntries() {
  constexpr auto& src = EnumNames<E>::Values;
  constexpr std::size_t n = std::extent_v<std::remove_reference_t<decltype(src)>>;
  std::array<EnumEntry, n> out{};
  for (std::size_t i = 0; i < n; ++i) {
    const EnumEntry entry{EnumBits(src[i].first), src[i].second};
    std::size_t j = i;
    for (; j > 0 && out[j - 1].value > entry.value; --j) out[j] = out[j - 1];
    out[j] = entry;
  }
  return out;
}

template <class E>
inline constexpr auto kEnumEntries = SortedEnumEntries<E>();

template <class E>
constexpr EnumInfo MakeEnumInfo() {
  EnumInfo info;
  if constexpr (HasEnumNames<E>) {
    info.entries = kEnumEntries<E>.data();
    info.count = kEnumEntries<E>.size();
    if constexpr (requires { EnumNames<E>::Flags; }) info.flags = EnumNames<E>::Flags;
  }
  info.isSigned = std::is_signed_v<std::underlying_type_t<E>>;
  info.size = static_cast<std::uint8_t>(sizeof(E));
  return info;
}

template <class E>
inline constexpr EnumInfo kEnumInfo = MakeEnumInfo<E>();

// The C# text form of an enumeration value: its name, the names of its flags joined by
// ", " for a flags enumeration, or the number when no name fits. With a format: "G" (the
// same), "F" (flags form even without the flags attribute), "D" (the number), "X" (two
// hexadecimal digits per byte of the underlying type); any other format throws.
void AppendEnum(std::string& out, std::uint64_t value, const EnumInfo& info, std::string_view format);
std::string EnumToString(std::uint64_t value, const EnumInfo& info);

template <class E>
std::string EnumText(std::int64_t value) {
  return EnumToString(EnumBits(static_cast<E>(value)), kEnumInfo<E>);
}
}  // namespace Detail

template <class E>
  requires std::is_enum_v<E>
std::string ToString(E value) {
  return Detail::EnumToString(Detail::EnumBits(value), Detail::kEnumInfo<E>);
}

class Boxed {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Char, Int32, Int64, UInt32, UInt64, Single, Double, Enum, String, Object };

  Boxed() = default;
  Boxed(std::nullptr_t) {}
  Boxed(bool v) : kind_(Kind::Boolean) { u_.b = v; }
  Boxed(char v) : kind_(Kind::Char) { u_.c = static_cast<unsigned char>(v); }
  Boxed(char16_t v) : kind_(Kind::Char) { u_.c = v; }
  // sbyte and short keep their size for hexadecimal forms ((short)-1 is "FFFF").
  Boxed(signed char v) : Boxed(static_cast<int>(v)) { size_ = 1; }
  Boxed(unsigned char v) : Boxed(static_cast<unsigned>(v)) { size_ = 1; }
  Boxed(short v) : Boxed(static_cast<int>(v)) { size_ = 2; }
  Boxed(unsigned short v) : Boxed(static_cast<unsigned>(v)) { size_ = 2; }
  Boxed(int v) : kind_(Kind::Int32), size_(4) { u_.i = v; }
  Boxed(unsigned v) : kind_(Kind::UInt32), size_(4) { u_.u = v; }
  Boxed(long v) : kind_(Kind::Int64), size_(8) { u_.i = v; }
  Boxed(unsigned long v) : kind_(Kind::UInt64), size_(8) { u_.u = v; }
  Boxed(long long v) : kind_(Kind::Int64), size_(8) { u_.i = v; }
  Boxed(unsigned long long v) : kind_(Kind::UInt64), size_(8) { u_.u = v; }
  Boxed(float v) : kind_(Kind::Single) { u_.d = v; }
  Boxed(double v) : kind_(Kind::Double) { u_.d = v; }
  Boxed(const char* v) : kind_(v ? Kind::String : Kind::Null), text_(v ? v : "") {}
  Boxed(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
  Boxed(std::string_view v) : kind_(Kind::String), text_(v) {}
  template <class E>
    requires std::is_enum_v<E>
  Boxed(E v) : kind_(Kind::Enum), size_(sizeof(E)) {
    u_.u = Detail::EnumBits(v);
    aux_.enumInfo = &Detail::kEnumInfo<E>;
  }
  // An object shared with the box.
  template <class T>
    requires std::is_base_of_v<Object, T>
  Boxed(std::shared_ptr<T> obj) : kind_(obj ? Kind::Object : Kind::Null), object_(std::move(obj)) {}
  // An object that outlives the box (borrowed, not owned).
  static Boxed Borrow(const Object& obj);
  // A string that outlives the box (borrowed, not owned; a copy of the box owns its text).
  static Boxed BorrowString(std::string_view text);

  Boxed(const Boxed& other);
  Boxed(Boxed&& other) noexcept;
  Boxed& operator=(const Boxed& other);
  Boxed& operator=(Boxed&& other) noexcept;
  ~Boxed() = default;

  Kind GetKind() const { return kind_; }
  // Bytes of an integer's C# type (1 for sbyte and byte, 2 for short and ushort, 4, 8); 0 otherwise.
  std::uint8_t IntegerSize() const { return kind_ == Kind::Int32 || kind_ == Kind::Int64 || kind_ == Kind::UInt32 || kind_ == Kind::UInt64 ? size_ : 0; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsNumber() const;
  bool IsIntegral() const;

  bool AsBoolean() const { return u_.b; }
  char16_t AsChar() const { return static_cast<char16_t>(u_.c); }
  std::int64_t AsInt64() const { return kind_ == Kind::UInt64 || kind_ == Kind::UInt32 ? static_cast<std::int64_t>(u_.u) : u_.i; }
  std::uint64_t AsUInt64() const { return kind_ == Kind::UInt64 || kind_ == Kind::UInt32 ? u_.u : static_cast<std::uint64_t>(u_.i); }
  double AsDouble() const;
  const std::string& AsString() const;
  std::string_view AsStringView() const { return borrowed_ ? std::string_view(u_.s, aux_.length) : std::string_view(text_); }
  const Object* AsObject() const { return object_.get(); }
  const std::shared_ptr<const Object>& ObjectPointer() const { return object_; }

  // The C# text form with the invariant culture: "True"/"False", shortest round-trip
  // numbers, enum names, the string itself, the object's ToString(), "" for null.
  std::string ToString() const;
  // The text form with a .NET format string ("F2", "D3", "x4", "N0", "0.00", ...); strings,
  // characters, booleans and objects ignore it, as they do in C#.
  std::string ToString(std::string_view format) const;
  // The same, appended to `out`.
  void AppendTo(std::string& out, std::string_view format = {}) const;

 private:
  Kind kind_ = Kind::Null;
  std::uint8_t size_ = 0;  // bytes of the integer's C# type
  bool borrowed_ = false;  // a String whose text is u_.s / aux_.length
  union {
    bool b;
    std::uint32_t c;
    std::int64_t i;
    std::uint64_t u;
    double d;
    const char* s;
  } u_{};
  union {
    const Detail::EnumInfo* enumInfo;
    std::size_t length;
  } aux_{};
  mutable std::string text_;  // filled on demand by AsString() for a borrowed string
  std::shared_ptr<const Object> object_;
};

}  // namespace System
