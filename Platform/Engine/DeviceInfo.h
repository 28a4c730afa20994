#pragma once
// What the engine tells about the device and the build beyond its paths: the device model and
// operating-system texts, the store that installed the app, whether it runs in the editor or
// a debug build, and how the screen and the device are turned. The simulated device is a
// phone installed from Google Play, held upright, in a release build outside the editor;
// tests and the player set other values. Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Engine/ScreenOrientation.h"
#include "Platform/Runtime/Boxed.h"

namespace Engine {

// How the device is held.
enum class DeviceOrientation : std::int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

class DeviceInfo {
 public:
  DeviceInfo() = delete;

  static constexpr std::string_view DefaultDeviceModel = "Velmarin Phone 1";
  static constexpr std::string_view DefaultOperatingSystem = "Android OS 14 / API-34 (UP1A.231005.007)";
  static constexpr std::string_view DefaultInstallerName = "com.android.vending";

  static std::string DeviceModel();
  static void SetDeviceModel(std::string model);
  static std::string OperatingSystem();
  static void SetOperatingSystem(std::string text);
  // The package name of the store app that installed this app; none for a side-loaded app.
  static std::optional<std::string> InstallerName();
  static void SetInstallerName(std::optional<std::string> name);
  static bool IsEditor();
  static void SetIsEditor(bool editor);
  static bool IsDebugBuild();
  static void SetIsDebugBuild(bool debug);
  // The screen's orientation: `Screen::Orientation`, one setting for the whole engine.
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static DeviceOrientation HeldOrientation();
  static void SetHeldOrientation(DeviceOrientation orientation);

  // Back to the simulated device's values.
  static void Reset();
};

}  // namespace Engine
