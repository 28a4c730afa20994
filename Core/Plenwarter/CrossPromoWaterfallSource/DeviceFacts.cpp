#include "Core/Plenwarter/CrossPromoWaterfallSource/DeviceFacts.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Runtime/Globalization/CultureInfo.h"

namespace Velmarin::CrossPromo::WaterfallSource {

std::optional<std::string> DeviceFacts::RegionCode() {
  const std::string& name = System::Globalization::CultureInfo::CurrentCulture().Name();
  const auto separator = name.find_first_of("-_");
  if (separator == std::string::npos || name.size() - separator - 1 != 2) return std::nullopt;
  std::string region = name.substr(separator + 1);
  for (char& c : region)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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
