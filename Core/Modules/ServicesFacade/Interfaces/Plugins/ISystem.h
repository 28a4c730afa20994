/*
 * Abstract contract that splits device work in two: callers make requests through methods and hear
 * about touch, background and shortcut changes through events. It stores nothing, so the events
 * returned by reference must live in the implementation.
 */
#pragma once
// The device part of the plugin facade: touch blocking, background return, clipboard, device
// texts and vibration.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/VibrationLevel.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ISystem : public virtual System::Object {
 public:
  ~ISystem() override = default;

  virtual System::Event<>& EnableAllTouches() = 0;
  virtual System::Event<>& DisableAllTouches() = 0;
  virtual System::Event<>& BackFromBackground() = 0;
  // The shortcut item.
  virtual System::Event<std::string>& StartWithShortcutItem() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;
  virtual std::string GetDeviceLocalization() const = 0;
  virtual std::string GetDeviceLanguage() const = 0;
  virtual std::string GetDeviceTypeString() const = 0;
  virtual void Vibrate() = 0;
  // A separate overload, not a default argument, so an implementation must define both; declaring
  // just one hides the other for calls through the implementing type.
  virtual void Vibrate(VibrationLevel level) = 0;
  virtual void EnableOnDemandVibration() = 0;
  virtual void DisableOnDemandVibration() = 0;
  virtual bool IsOnDemandVibrationEnabled() const = 0;
};

}  // namespace Velmarin::Plugins
