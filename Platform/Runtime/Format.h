#pragma once
// .NET composite formatting with the invariant culture:
//   System::Format("{0} at {1:F2}s", name, seconds)
// Items are "{index[,alignment][:formatString]}"; "{{" and "}}" stand for braces.
// A malformed format or an index past the arguments is a System::FormatException with
// the runtime's message "Input string was not in a correct format." or
// "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.".

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Boxed.h"

namespace System {

std::string FormatArgs(std::string_view format, std::span<const Boxed> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(format, {});
  } else {
    const Boxed boxed[] = {Boxed(args)...};
    return FormatArgs(format, std::span<const Boxed>(boxed, sizeof...(A)));
  }
}

// Invariant text forms of single values, as C# ToString() gives them.
std::string ToString(bool value);                       // "True" / "False"
std::string ToString(double value);                     // shortest round-trip, "E+XX" beyond 1E15
std::string ToString(float value);                      // shortest round-trip, "E+XX" beyond 1E7
std::string ToString(double value, std::string_view format);  // "F2", "N0", "G", "R", "E3", "P1", ...
std::string ToString(std::int64_t value, std::string_view format);  // "D3", "X8", "x", "N0", ...
std::string ToString(std::uint64_t value, std::string_view format);

}  // namespace System
