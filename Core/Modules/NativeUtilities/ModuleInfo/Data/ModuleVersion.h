#pragma once
// A version number of two to four dot-separated non-negative integers ("1.4", "2.0.3",
// "3.1.0.7"), parsed and compared as the runtime's Version: absent components are -1 and
// sort before zero.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velmarin::ModuleInfo::Data {

struct ModuleVersion {
  std::int32_t Major = 0;
  std::int32_t Minor = 0;
  std::int32_t Build = -1;
  std::int32_t Revision = -1;

  // Throws System::ArgumentException for a wrong number of components,
  // System::FormatException for a component that is not an integer and
  // System::ArgumentOutOfRangeException for a negative one.
  static ModuleVersion Parse(std::string_view text);
  std::string ToString() const;
  auto operator<=>(const ModuleVersion&) const = default;
};

}  // namespace Velmarin::ModuleInfo::Data
