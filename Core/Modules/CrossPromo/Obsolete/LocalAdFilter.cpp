/*
 * Decides whether a promoted app may be advertised by asking Android for a launch intent of its
 * bundle id: a package that can be opened blocks the ad.
 */
#include "Core/Modules/CrossPromo/Obsolete/LocalAdFilter.h"

#include "Core/Modules/CrossPromo/Android/InstalledApps.h"
#include "Platform/Runtime/Exception.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Velmarin::CrossPromo {

std::optional<std::string> LocalAdFilter::GetIosSchema(const AdFilterArgs& args) const {
  // A missing numeric id yields the bare prefix, so the result is never nullopt.
  return "Brantholm" + args.numericId.value_or("");
}

bool LocalAdFilter::IsTargetAppNotInstalled(const AdFilterArgs& args) const {
  try {
    return !AndroidPlatform::HasLaunchIntent(args.bundleId);
  } catch (const std::exception&) {
    return true;
  }
}

void LocalAdFilter::AddToFilter(const AdFilterArgs&) { throw System::NotImplementedException(); }

}  // namespace Velmarin::CrossPromo

#pragma GCC diagnostic pop
