/*
 * Copies, borrows, reads and formats boxed values, and turns enum values into text. Both ToString
 * overloads go through AppendTo for everything but strings; it switches on the kind and hands
 * enums with a descriptor to AppendEnum. A borrowed string holds just a pointer and a length, and
 * its characters are copied when the box is copied, moved or asked for a std::string.
 */
#include "Platform/Runtime/Boxed.h"

#include <charconv>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Utf.h"

namespace System {

namespace Detail {
namespace {

// The value arrives as raw 64-bit data, so a signed enum is cast back first: all bits set prints
// as -1. The buffer holds the longest 64-bit result, 20 characters, so the error code needs no
// check.
void AppendEnumNumber(std::string& out, std::uint64_t value, const EnumInfo& info) {
  char buf[24];
  const auto res = info.isSigned ? std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

// Writes two digits per byte of the underlying type, keeping leading zeros and dropping higher
// bits: with size 2, the value 255 gives 00FF.
void AppendEnumHex(std::string& out, std::uint64_t value, const EnumInfo& info) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = info.size * 8 - 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// The first entry (in declaration order) with this value, or null.
const EnumEntry* FindName(std::uint64_t value, const EnumInfo& info) {
  // A lower-bound search, which needs the entries sorted by ascending unsigned value. It lands on
  // the leftmost of equal values, so aliases must keep their declaration order within the table.
  std::size_t lo = 0, hi = info.count;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (info.entries[mid].value < value) lo = mid + 1;
    else hi = mid;
  }
  return lo < info.count && info.entries[lo].value == value ? &info.entries[lo] : nullptr;
}

// The flags form: an exact name, else the names of the largest values that together make up
// the value, in ascending order. False (nothing appended) when named values cannot make it up.
bool AppendFlags(std::string& out, std::uint64_t value, const EnumInfo& info) {
  const EnumEntry* e = info.entries;
  if (value == 0) {
    if (info.count > 0 && e[0].value == 0) {
      out += e[0].name;
    } else {
      out += '0';
    }
    return true;
  }
  if (const EnumEntry* exact = FindName(value, info)) {
    out += exact->name;
    return true;
  }
  // 64 slots are enough because each value taken clears at least one bit of the rest.
  std::size_t found[64];
  std::size_t foundCount = 0;
  std::uint64_t rest = value;
  // Goes from the largest value down, taking each one whose bits are all still in the rest. With
  // entries 1, 2, 3 and 4, the value 7 takes 4, then 3, and stops; the names are then written
  // backwards, 3 before 4.
  for (std::size_t index = info.count; index-- > 0;) {
    const std::uint64_t current = e[index].value;
    // Zero sorts first and would match any rest without reducing it, so the search ends there.
    if (current == 0) break;
    if (current <= rest && (rest & current) == current) {
      rest -= current;
      found[foundCount++] = index;
      if (rest == 0) break;
    }
  }
  if (rest != 0) return false;
  for (std::size_t i = foundCount; i-- > 0;) {
    out += e[found[i]].name;
    if (i != 0) out += ", ";
  }
  return true;
}

}  // namespace

void AppendEnum(std::string& out, std::uint64_t value, const EnumInfo& info, std::string_view format) {
  char kind = 'G';
  if (!format.empty()) {
    if (format.size() != 1) throw FormatException("Format String can be only 'G', 'g', 'X', 'x', 'F', 'f', 'D' or 'd'.");
    // Clearing bit 0x20 folds a lower-case ASCII letter to upper case, so 'x' selects the same
    // case as 'X'.
    kind = static_cast<char>(format[0] & 0xDF);
  }
  switch (kind) {
    case 'G':
      if (info.flags) {
        if (!AppendFlags(out, value, info)) AppendEnumNumber(out, value, info);
      } else if (const EnumEntry* entry = FindName(value, info)) {
        out += entry->name;
      } else {
        AppendEnumNumber(out, value, info);
      }
      return;
    case 'F':
      // Unlike G, this combines names even when the enum is not marked as flags.
      if (!AppendFlags(out, value, info)) AppendEnumNumber(out, value, info);
      return;
    case 'D':
      AppendEnumNumber(out, value, info);
      return;
    case 'X':
      AppendEnumHex(out, value, info);
      return;
    default:
      throw FormatException("Format String can be only 'G', 'g', 'X', 'x', 'F', 'f', 'D' or 'd'.");
  }
}

std::string EnumToString(std::uint64_t value, const EnumInfo& info) {
  std::string out;
  AppendEnum(out, value, info, {});
  return out;
}
}  // namespace Detail

Boxed Boxed::Borrow(const Object& obj) {
  Boxed b;
  b.kind_ = Kind::Object;
  // The aliasing constructor with an empty owner gives a non-null pointer that keeps nothing
  // alive. Copies of the box share that pointer, so the object must outlive them too.
  b.object_ = std::shared_ptr<const Object>(std::shared_ptr<void>(), &obj);
  return b;
}

Boxed Boxed::BorrowString(std::string_view text) {
  Boxed b;
  b.kind_ = Kind::String;
  b.borrowed_ = true;
  b.u_.s = text.data();
  b.aux_.length = text.size();
  return b;
}

Boxed::Boxed(const Boxed& other)
    : kind_(other.kind_),
      size_(other.size_),
      u_(other.u_),
      aux_(other.aux_),
      text_(other.borrowed_ ? std::string(other.AsStringView()) : other.text_),
      object_(other.object_) {}

Boxed::Boxed(Boxed&& other) noexcept
    : kind_(other.kind_),
      size_(other.size_),
      u_(other.u_),
      aux_(other.aux_),
      text_(other.borrowed_ ? std::string(other.AsStringView()) : std::move(other.text_)),
      object_(std::move(other.object_)) {}

Boxed& Boxed::operator=(const Boxed& other) {
  // The copy is completed before the target changes, so a failed allocation leaves the old value
  // in place.
  if (this != &other) *this = Boxed(other);
  return *this;
}

Boxed& Boxed::operator=(Boxed&& other) noexcept {
  if (this != &other) {
    kind_ = other.kind_;
    size_ = other.size_;
    u_ = other.u_;
    aux_ = other.aux_;
    text_ = other.borrowed_ ? std::string(other.AsStringView()) : std::move(other.text_);
    // The characters now live in text_, so the flag must drop even if the target was borrowed
    // before; otherwise AsString could go back to the pointer in u_.
    borrowed_ = false;
    object_ = std::move(other.object_);
  }
  return *this;
}

const std::string& Boxed::AsString() const {
  // The size comparison shows whether the copy was already made, so repeated calls reuse it. An
  // empty borrowed string matches at once and its pointer is not read.
  if (borrowed_ && text_.size() != aux_.length) text_.assign(u_.s, aux_.length);
  return text_;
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

// Enum counts as integral here although IsNumber rejects it; Boolean and Char are in neither
// group.
bool Boxed::IsIntegral() const {
  switch (kind_) {
    case Kind::Int32: case Kind::Int64: case Kind::UInt32: case Kind::UInt64: case Kind::Enum:
      return true;
    default:
      return false;
  }
}

// Null, strings and objects read as 0.0, so a caller that must tell them from a real zero has to
// check the kind first.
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

void Boxed::AppendTo(std::string& out, std::string_view format) const {
  switch (kind_) {
    case Kind::Null:
      return;
    case Kind::Boolean:
      out += u_.b ? "True" : "False";
      return;
    case Kind::Char:
      Utf::AppendCodePoint(out, static_cast<char16_t>(u_.c));
      return;
    case Kind::Int32: case Kind::Int64:
      Detail::AppendInteger(out, u_.i, format, size_);
      return;
    case Kind::UInt32: case Kind::UInt64:
      Detail::AppendInteger(out, u_.u, format);
      return;
    case Kind::Single:
      Detail::AppendFloating(out, u_.d, true, format);
      return;
    case Kind::Double:
      Detail::AppendFloating(out, u_.d, false, format);
      return;
    case Kind::Enum:
      // Without a descriptor there are no names to look up, so the enum prints as a signed integer
      // under the same format.
      if (aux_.enumInfo) {
        Detail::AppendEnum(out, u_.u, *aux_.enumInfo, format);
      } else {
        Detail::AppendInteger(out, u_.i, format, size_);
      }
      return;
    case Kind::String:
      out += AsStringView();
      return;
    case Kind::Object:
      // A moved-from box keeps its Object kind but has lost its pointer; it then appends nothing.
      if (object_) out += object_->ToString();
      return;
  }
}

std::string Boxed::ToString() const {
  if (kind_ == Kind::String) return std::string(AsStringView());
  std::string out;
  AppendTo(out, {});
  return out;
}

// The format affects just numbers and enums; a null box gives an empty string whatever the format.
std::string Boxed::ToString(std::string_view format) const {
  if (kind_ == Kind::String) return std::string(AsStringView());
  std::string out;
  AppendTo(out, format);
  return out;
}

}  // namespace System
