/*
 * Answers questions about the device from uname and the locale variables of the environment.
 * Language and region both start from the same locale string and cut out different parts of it:
 * "pt_BR.UTF-8" gives "Portuguese" and "BR". Nothing is cached, so each call reads the environment
 * again.
 */
#include "Platform/Engine/SystemInfo.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

// The locale the messages use: "de_AT.UTF-8" and the like; "C"/"POSIX"/unset read as none.
std::string Locale() {
  // The first variable that is set and not empty decides. A "C" value there ends the search too:
  // LC_ALL=C with LANG=de_DE reads as no locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      const std::string_view text(value);
      if (text == "C" || text == "POSIX" || text.starts_with("C.")) return {};
      return std::string(text);
    }
  }
  return {};
}

}  // namespace

std::string SystemInfo::OperatingSystem() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release;
}

std::string SystemInfo::SystemLanguage() {
  const std::string locale = Locale();
  if (locale.empty()) return "English";
  // Without a separator find_first_of returns npos and substr keeps the whole text, so a plain
  // "de" works too.
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> names{{
      {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"nl", "Dutch"}, {"sv", "Swedish"}, {"nb", "Norwegian"}, {"da", "Danish"},
      {"fi", "Finnish"}, {"pl", "Polish"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"},
      {"zh", "Chinese"}}};
  for (const auto& [iso, name] : names) {
    if (code == iso) return std::string(name);
  }
  return "Unknown";
}

std::string SystemInfo::CurrentRegion() {
  const std::string locale = Locale();
  const auto underscore = locale.find('_');
  // Two characters must follow the underscore: "de_AT" passes with 2 + 3 = 5, while "de_A" has
  // size 4 and falls back to "US".
  if (underscore == std::string::npos || underscore + 3 > locale.size()) return "US";
  std::string region = locale.substr(underscore + 1, 2);
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return region;
}

}  // namespace Engine
