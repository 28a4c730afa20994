/*
 * Maps a platform name to its enumeration value by a linear search that ignores case.
 */
#include "Core/Extras/StoreVariants/StoreVariants.h"

#include <algorithm>

#include "Core/Modules/Foundation/Utility/TextUtility.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::StoreVariants {

namespace {
// The invariant culture keeps the match independent of the device language.
std::string Lower(std::string_view text) {
  return Utility::TextUtility::ToCase(text, Utility::TextCaseFormat::LowerCase,
                                      System::Globalization::CultureInfo::InvariantCulture());
}
}  // namespace

StorePlatform StorePlatformExtensions::StorePlatformFromString(const std::optional<std::string>& platformName) {
  if (platformName) {
    const std::string wanted = Lower(*platformName);
    // For example, "webgl" equals the lower-cased "WebGL" and returns WebGL; "unknown" also
    // matches, so it returns Unknown without the error below.
    for (const auto& [value, name] : System::EnumNames<StorePlatform>::Values) {
      if (Lower(name) == wanted) return value;
    }
  }
  Log::Error("[StorePlatformExtensions] Could not find platform " + platformName.value_or(std::string()));
  return StorePlatform::Unknown;
}

}  // namespace Velmarin::StoreVariants
