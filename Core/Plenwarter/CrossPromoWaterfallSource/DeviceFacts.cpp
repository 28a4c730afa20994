/*
 * Reads facts about the device and the application from the engine and the system locale, for use
 * in the server queries. Nothing is stored here, so each call reads the current value again.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/DeviceFacts.h"

#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Engine/Rendering/Camera.h"

namespace Velmarin::CrossPromo::WaterfallSource {

std::optional<std::string> DeviceFacts::RegionCode() {
  std::string region = SystemLocaleProvider::RegionInfo().TwoLetterISORegionName();
  // An empty region name becomes no value, so a caller can tell an unknown region from a real code
  // and the query can carry null instead of an empty string.
  if (region.empty()) return std::nullopt;
  return region;
}

std::shared_ptr<CrossPromoScreenResolution> DeviceFacts::Resolution() {
  auto resolution = std::make_shared<CrossPromoScreenResolution>();
  resolution->width = ::Engine::Screen::Width();
  resolution->height = ::Engine::Screen::Height();
  return resolution;
}

std::string DeviceFacts::DeviceModel() { return ::Engine::DeviceInfo::DeviceModel(); }

std::string DeviceFacts::OperatingSystem() { return ::Engine::DeviceInfo::OperatingSystem(); }

std::string DeviceFacts::ApplicationIdentifier() { return ::Engine::Application::Identifier(); }

}  // namespace Velmarin::CrossPromo::WaterfallSource
