#pragma once
// Severity of a log message and severity masks of the logger's filters.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin {

namespace FilteredLogger {
// Flags: a message carries exactly one of Info, Warning, Error; filters are masks.
enum class Severity : std::uint32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };
constexpr Severity operator|(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Severity operator&(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr Severity& operator|=(Severity& a, Severity b) { return a = a | b; }
// Whether two masks share a bit.
constexpr bool Shares(Severity a, Severity b) { return (a & b) != Severity::None; }

// The mask that lets everything through (every bit of a signed 32-bit value), the default
// of every filter.
inline constexpr Severity EverySeverity = static_cast<Severity>(0x7fffffffu);
}  // namespace FilteredLogger
using FilteredLogger::Severity;

}  // namespace Velmarin

template <>
struct System::EnumNames<Velmarin::FilteredLogger::Severity> {
  static constexpr bool Flags = true;
  static constexpr std::pair<Velmarin::FilteredLogger::Severity, std::string_view> Values[] = {
      {Velmarin::FilteredLogger::Severity::None, "None"},
      {Velmarin::FilteredLogger::Severity::Info, "Info"},
      {Velmarin::FilteredLogger::Severity::Warning, "Warning"},
      {Velmarin::FilteredLogger::Severity::Error, "Error"},
      {Velmarin::FilteredLogger::Severity::All, "All"},
  };
};
