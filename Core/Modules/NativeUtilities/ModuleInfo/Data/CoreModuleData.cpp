/*
 * Splits the version text at its slashes: "2.4.1/beta/x" gives version 2.4.1 and stream "beta".
 */
#include "Core/Modules/NativeUtilities/ModuleInfo/Data/CoreModuleData.h"

#include <string_view>

namespace Velmarin::ModuleInfo::Data {

ModuleVersion CoreModuleData::Version() const {
  const std::string_view text(version);
  // Without a slash find gives npos, and substr then takes the whole text.
  return ModuleVersion::Parse(text.substr(0, text.find('/')));
}

std::optional<std::string> CoreModuleData::Stream() const {
  const std::size_t slash = version.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::size_t next = version.find('/', slash + 1);
  // A trailing slash, as in "2.4.1/", gives an empty stream, not none.
  return version.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
}

}  // namespace Velmarin::ModuleInfo::Data
