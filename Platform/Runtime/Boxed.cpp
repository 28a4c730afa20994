#include "Platform/Runtime/Boxed.h"

#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Utf.h"

namespace System {

namespace Detail {
std::string EnumToString(std::int64_t value, const std::pair<std::int64_t, std::string_view>* values,
                         std::size_t count, bool flags) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i].first == value) return std::string(values[i].second);
  if (!flags || value <= 0) return std::to_string(value);
  // Flags: names of the set bits, highest-valued names first taken greedily, printed in
  // ascending value order, as the runtime does.
  std::uint64_t rest = static_cast<std::uint64_t>(value);
  std::string parts[64];
  std::size_t n = 0;
  for (std::size_t i = count; i-- > 0;) {
    const auto v = static_cast<std::uint64_t>(values[i].first);
    if (v != 0 && (rest & v) == v) {
      rest &= ~v;
      if (n < 64) parts[n++] = std::string(values[i].second);
    }
  }
  if (rest != 0) return std::to_string(value);
  std::string text;
  for (std::size_t i = n; i-- > 0;) {
    if (!text.empty()) text += ", ";
    text += parts[i];
  }
  return text;
}
}  // namespace Detail

Boxed Boxed::Borrow(const Object& obj) {
  Boxed b;
  b.kind_ = Kind::Object;
  b.object_ = std::shared_ptr<const Object>(std::shared_ptr<void>(), &obj);
  return b;
}

bool Boxed::IsNumber() const {
  switch (kind_) {
    case Kind::Int32: case Kind::Int64: case Kind::UInt32: case Kind::UInt64:
    case Kind::Single: case Kind::Double:
      return true;
    default:
      return false;
  }
}

bool Boxed::IsIntegral() const {
  switch (kind_) {
    case Kind::Int32: case Kind::Int64: case Kind::UInt32: case Kind::UInt64: case Kind::Enum:
      return true;
    default:
      return false;
  }
}

double Boxed::AsDouble() const {
  switch (kind_) {
    case Kind::Single: case Kind::Double: return u_.d;
    case Kind::UInt32: case Kind::UInt64: return static_cast<double>(u_.u);
    case Kind::Int32: case Kind::Int64: case Kind::Enum: return static_cast<double>(u_.i);
    case Kind::Boolean: return u_.b ? 1.0 : 0.0;
    case Kind::Char: return static_cast<double>(u_.c);
    default: return 0.0;
  }
}

std::string Boxed::ToString() const {
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Boolean: return System::ToString(u_.b);
    case Kind::Char: return Utf::FromCodeUnit(static_cast<char16_t>(u_.c));
    case Kind::Int32: case Kind::Int64: return std::to_string(u_.i);
    case Kind::UInt32: case Kind::UInt64: return std::to_string(u_.u);
    case Kind::Single: return System::ToString(static_cast<float>(u_.d));
    case Kind::Double: return System::ToString(u_.d);
    case Kind::Enum: return enumText_ ? enumText_(u_.i) : std::to_string(u_.i);
    case Kind::String: return text_;
    case Kind::Object: return object_ ? object_->ToString() : std::string{};
  }
  return {};
}

std::string Boxed::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  switch (kind_) {
    case Kind::Int32:
      if (format[0] == 'x' || format[0] == 'X')  // hexadecimal of a 32-bit value uses 32 bits
        return System::ToString(static_cast<std::uint64_t>(static_cast<std::uint32_t>(u_.i)), format);
      return System::ToString(u_.i, format);
    case Kind::Int64: return System::ToString(u_.i, format);
    case Kind::UInt32: case Kind::UInt64: return System::ToString(u_.u, format);
    case Kind::Single: case Kind::Double: return System::ToString(u_.d, format);
    case Kind::Enum:
      if (format == "D" || format == "d") return std::to_string(u_.i);
      if (format == "X" || format == "x") return System::ToString(static_cast<std::uint64_t>(static_cast<std::uint32_t>(u_.i)), "X8");
      return ToString();
    default:
      return ToString();
  }
}

}  // namespace System
