/*
 * Turns dotted version text into numbers and back. Parse splits at the dots, checks the count and
 * then has ParseComponent read the parts in order, throwing at the first bad one. ToString works
 * from the numbers, so spacing, plus signs and leading zeros are not kept: " 1.+02" comes back as
 * "1.2".
 */
#include "Core/Modules/NativeUtilities/ModuleInfo/Data/ModuleVersion.h"

#include <limits>
#include <vector>

#include "Platform/Runtime/Exception.h"

namespace Velmarin::ModuleInfo::Data {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::int32_t ParseComponent(std::string_view part) {
  while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
  bool negative = false;
  // One sign is accepted after the trimmed spaces; "+ 2" fails because the inner space then meets
  // the digit check.
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  std::int64_t value = 0;
  if (part.empty()) throw System::FormatException("Input string was not in a correct format.");
  for (const char c : part) {
    if (c < '0' || c > '9') throw System::FormatException("Input string was not in a correct format.");
    value = value * 10 + (c - '0');
    // Checking per digit keeps value far from the int64 limit. The bound is one above the int32
    // maximum so that -2147483648 gets through and is reported as negative, while 2147483648 fails
    // at the check below.
    if (value > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) {
      throw System::FormatException("Value was either too large or too small for an Int32.");
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    throw System::FormatException("Value was either too large or too small for an Int32.");
  }
  if (value < 0) throw System::ArgumentOutOfRangeException("version", "Version's parameters must be greater than or equal to zero.");
  return static_cast<std::int32_t>(value);
}

}  // namespace

ModuleVersion ModuleVersion::Parse(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Empty text yields one part and fails here; "1..2" yields three and fails later on its empty
  // middle part.
  if (parts.size() < 2 || parts.size() > 4) {
    throw System::ArgumentException("Version string portion was too short or too long.", "input");
  }
  ModuleVersion version;
  version.Major = ParseComponent(parts[0]);
  version.Minor = ParseComponent(parts[1]);
  if (parts.size() > 2) version.Build = ParseComponent(parts[2]);
  if (parts.size() > 3) version.Revision = ParseComponent(parts[3]);
  return version;
}

std::string ModuleVersion::ToString() const {
  std::string text = std::to_string(Major) + "." + std::to_string(Minor);
  if (Build >= 0) text += "." + std::to_string(Build);
  // Revision is written only after Build, so it cannot appear in Build's place.
  if (Build >= 0 && Revision >= 0) text += "." + std::to_string(Revision);
  return text;
}

}  // namespace Velmarin::ModuleInfo::Data
