/*
 * Holds the settable description of the simulated device and build in one shared state. The
 * getters and setters go through a pair of templates that take a pointer to the field and lock one
 * mutex, so a new setting needs only a field and two one-line accessors. Screen orientation is the
 * exception: it is forwarded to Screen and is not stored here.
 */
#include "Platform/Engine/DeviceInfo.h"

#include "Platform/Engine/Rendering/Camera.h"

#include <mutex>

namespace Engine {

namespace {

// The initial values here are also what Reset() restores, so a default is changed in this one
// place.
struct DeviceState {
  std::string deviceModel{DeviceInfo::DefaultDeviceModel};
  std::string operatingSystem{DeviceInfo::DefaultOperatingSystem};
  std::optional<std::string> installerName{std::string(DeviceInfo::DefaultInstallerName)};
  bool editor = false;
  bool debugBuild = false;
  DeviceOrientation held = DeviceOrientation::Portrait;
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Returns a copy made under the lock, so a caller never holds a reference into state that another
// thread may overwrite.
template <class T>
T Read(T DeviceState::*field) {
  std::lock_guard lock(Mutex());
  return State().*field;
}

// The value is taken by copy and moved in, so the lock is held only for the assignment.
template <class T>
void Write(T DeviceState::*field, T value) {
  std::lock_guard lock(Mutex());
  State().*field = std::move(value);
}

}  // namespace

std::string DeviceInfo::DeviceModel() { return Read(&DeviceState::deviceModel); }
void DeviceInfo::SetDeviceModel(std::string model) { Write(&DeviceState::deviceModel, std::move(model)); }
std::string DeviceInfo::OperatingSystem() { return Read(&DeviceState::operatingSystem); }
void DeviceInfo::SetOperatingSystem(std::string text) { Write(&DeviceState::operatingSystem, std::move(text)); }
std::optional<std::string> DeviceInfo::InstallerName() { return Read(&DeviceState::installerName); }
void DeviceInfo::SetInstallerName(std::optional<std::string> name) { Write(&DeviceState::installerName, std::move(name)); }
bool DeviceInfo::IsEditor() { return Read(&DeviceState::editor); }
void DeviceInfo::SetIsEditor(bool editor) { Write(&DeviceState::editor, editor); }
bool DeviceInfo::IsDebugBuild() { return Read(&DeviceState::debugBuild); }
void DeviceInfo::SetIsDebugBuild(bool debug) { Write(&DeviceState::debugBuild, debug); }
ScreenOrientation DeviceInfo::Orientation() { return Screen::Orientation(); }
void DeviceInfo::SetOrientation(ScreenOrientation orientation) { Screen::SetOrientation(orientation); }
DeviceOrientation DeviceInfo::HeldOrientation() { return Read(&DeviceState::held); }
void DeviceInfo::SetHeldOrientation(DeviceOrientation orientation) { Write(&DeviceState::held, orientation); }

// The fields are replaced together under one lock, so no reader sees a half-reset state. The
// screen is set after the lock is released, as its orientation lives outside this state.
void DeviceInfo::Reset() {
  {
    std::lock_guard lock(Mutex());
    State() = DeviceState{};
  }
  Screen::SetOrientation(ScreenOrientation::Portrait);
}

}  // namespace Engine
