#pragma once
// What the queries tell the server about the device: its region (two-letter code), screen
// size, model and operating system, and the application's identifier.

#include <memory>
#include <optional>
#include <string>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoScreenResolution.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class DeviceFacts {
 public:
  DeviceFacts() = delete;

  static std::optional<std::string> RegionCode();
  static std::shared_ptr<CrossPromoScreenResolution> Resolution();
  static std::string DeviceModel();
  static std::string OperatingSystem();
  // The engine's application identifier (the package name).
  static std::string ApplicationIdentifier();
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
