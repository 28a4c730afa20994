#include "Core/Extras/StoreVariants/StoreVariants.h"

#include <algorithm>
#include <cctype>

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::StoreVariants {

namespace {
std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}
}  // namespace

StorePlatform StorePlatformExtensions::StorePlatformFromString(const std::optional<std::string>& platformName) {
  if (platformName) {
    const std::string wanted = Lower(*platformName);
    for (const auto& [value, name] : System::EnumNames<StorePlatform>::Values) {
      if (Lower(name) == wanted) return value;
    }
  }
  Log::Error("[StorePlatformExtensions] Could not find platform " + platformName.value_or(std::string()));
  return StorePlatform::Unknown;
}

}  // namespace Velmarin::StoreVariants
