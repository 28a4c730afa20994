#pragma once
// .NET composite formatting with the invariant culture:
//   System::Format("{0} at {1:F2}s", name, seconds)
// Items are "{index[,alignment][:formatString]}"; "{{" and "}}" stand for braces. Spaces may
// follow the index, surround the alignment's digits and precede the ':'; the alignment
// counts UTF-16 code units and a negative one aligns left.
// A malformed format (a lone "}" included) is a System::FormatException with the message
// "Input string was not in a correct format."; an index past the arguments is one with
// "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.".
// A format string that the argument's type refuses ("{0:Z}" for a number) is one with
// "Format specifier was invalid." (enumerations: "Format String can be only 'G', 'g', 'X', 'x',
// 'F', 'f', 'D' or 'd'.").
//
// Numbers follow the runtime's invariant rules: shortest round-trip text for doubles and
// floats, standard format strings (C, D, E, F, G, N, P, R, X with a precision) and custom
// ones ("#,##0.00", "0.0%", "0.00E+00", "pos;neg;zero", literals in quotes or after '\').
// Standard formats of floating values round half away from zero on the exact binary value
// (1.005 with "F2" gives "1.00"); custom formats first take 15 significant digits of a double
// (7 of a float), as the runtime does, so 1.005 with "0.00" gives "1.01".

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/Runtime/Boxed.h"

namespace System {

std::string FormatArgs(std::string_view format, std::span<const Boxed> args);
// The same, appended to `out` (for callers that assemble a longer text).
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const Boxed> args);

namespace Detail {
// Format arguments are boxed without copying: strings and objects are borrowed for the
// duration of the call.
template <class A>
Boxed FormatArgument(const A& arg) {
  using T = std::remove_cv_t<A>;
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return Boxed::BorrowString(arg);
  } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
    return Boxed::BorrowString(std::string_view(arg));
  } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    return arg ? Boxed::BorrowString(std::string_view(arg)) : Boxed();
  } else if constexpr (IsSharedObject<T>::value) {
    return arg ? Boxed::Borrow(*arg) : Boxed();
  } else if constexpr (std::is_base_of_v<Object, T>) {
    return Boxed::Borrow(arg);
  } else {
    return Boxed(arg);
  }
}
}  // namespace Detail

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(format, {});
  } else {
    const Boxed boxed[] = {Detail::FormatArgument(args)...};
    return FormatArgs(format, std::span<const Boxed>(boxed, sizeof...(A)));
  }
}

// Invariant text forms of single values, as C# ToString() gives them.
std::string ToString(bool value);                       // "True" / "False"
std::string ToString(double value);                     // shortest round-trip, "E+XX" from 1E15, "E-XX" below 1E-4
std::string ToString(float value);                      // shortest round-trip, "E+XX" from 1E7, "E-XX" below 1E-4
std::string ToString(double value, std::string_view format);  // "F2", "N0", "G", "R", "E3", "P1", "0.##", ...
std::string ToString(float value, std::string_view format);
std::string ToString(std::int32_t value, std::string_view format);  // "x" of a negative value uses 32 bits
std::string ToString(std::uint32_t value, std::string_view format);
std::string ToString(std::int64_t value, std::string_view format);  // "D3", "X8", "x", "N0", ...
std::string ToString(std::uint64_t value, std::string_view format);

namespace Detail {
// Appending forms behind Boxed. `bytes` is the size of the integer's C# type, which sets the
// width of the two's complement in hexadecimal forms of negative values.
void AppendInteger(std::string& out, std::int64_t value, std::string_view format, unsigned bytes);
void AppendInteger(std::string& out, std::uint64_t value, std::string_view format);
void AppendFloating(std::string& out, double value, bool single, std::string_view format);
}  // namespace Detail

}  // namespace System
