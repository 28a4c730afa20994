#pragma once
// The build's platform number, read from the text resource "Core/BuildDefines/platformInfo"
// (the id in decimal), which the build writes.
//
// `Current` reads the resource when no id is known yet: a missing resource gives
// MissingPlatformFile (-2) and is looked up again at the next request; a text that is not
// a decimal integer gives Unknown (0). Safe from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmarin {

class Platform {
 public:
  Platform() = delete;

  static constexpr std::int32_t Unknown = 0;
  static constexpr std::int32_t iOS = 1;
  static constexpr std::int32_t tvOS = 2;
  static constexpr std::int32_t Android = 3;
  static constexpr std::int32_t Amazon = 4;
  static constexpr std::int32_t Windows = 5;
  static constexpr std::int32_t WSAPlayer = 5;
  static constexpr std::int32_t macOS = 7;
  static constexpr std::int32_t WindowsStandalone = 8;
  static constexpr std::int32_t Linux = 9;
  static constexpr std::int32_t WebGL = 10;
  static constexpr std::int32_t SamsungTV = 11;
  static constexpr std::int32_t Switch = 12;
  static constexpr std::int32_t DedicatedServer = 13;
  static constexpr std::int32_t MissingPlatformFile = -2;

  static constexpr std::string_view CoreResourcesPath = "Assets/Core/Resources/";
  static constexpr std::string_view PlatformFileResourcePath = "Core/BuildDefines/platformInfo";

  static const std::vector<std::int32_t>& AllPlatforms();

  static std::int32_t Current();
  // Reads the resource into the current id.
  static void ReloadCurrentPlatformFile();
  static std::string CurrentPlatformName() { return GetPlatformName(Current()); }
  // The platform's name; every id not in the table is "Unknown".
  static std::string GetPlatformName(std::int32_t platform);

  // Kept for the build tools; nothing in the program sets or raises it.
  static inline std::function<void(std::int32_t)> platformChanged;

  // Forgets the id read (tools, tests).
  static void Reset() { current_.store(-1); }

 private:
  static std::int32_t ReadPlatformFile();
  static inline std::atomic<std::int32_t> current_{-1};
};

}  // namespace Velmarin
