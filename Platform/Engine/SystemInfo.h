#pragma once
// The device's facts: its operating system, the system language by the engine's name and
// the current region's two-letter code. Read from the machine (uname, the locale in
// LC_ALL / LC_MESSAGES / LANG); a locale without a language reads "English", one without a
// region "US". Any thread.

#include <string>

namespace Engine {

class SystemInfo {
 public:
  SystemInfo() = delete;
  // "<system> <release>" ("Linux 6.1.0"), "Unknown" when the system does not say.
  static std::string OperatingSystem();
  // The engine's name of the language ("English", "German", ..., "Unknown").
  static std::string SystemLanguage();
  // The region's ISO 3166 two-letter code, upper case.
  static std::string CurrentRegion();
};

}  // namespace Engine
