/*
 * Decides whether a promoted app counts as absent from the device, combining a launch-intent query
 * with a list of manually added apps. Both the query and the list must miss for the answer to be
 * true.
 */
#include "Core/Modules/CrossPromo/Android/AdFilterAndroid.h"

#include <algorithm>

#include "Core/Modules/CrossPromo/Android/InstalledApps.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

namespace {

// The record's JSON; other argument kinds by their two ids.
std::string Describe(const IAdFilterArgs& args) {
  if (const auto* record = dynamic_cast<const AdFilterArgs*>(&args))
    return Serialization::Json::JsonSerializer::Serialize(Serialization::Json::JsonSerializer::ViewOf(*record));
  return "{\"bundleId\":\"" + args.BundleId().value_or("") + "\",\"numericId\":\"" + args.NumericId().value_or("") +
         "\"}";
}

}  // namespace

bool AdFilterAndroid::InAdditionalFilter(const IAdFilterArgs& args) const {
  // Both ids must match. Two absent ids are equal, but an absent id differs from an empty one.
  // Null entries are skipped, since the list is public and may be filled directly.
  return std::any_of(AdditionalFilter.begin(), AdditionalFilter.end(), [&](const auto& added) {
    return added && added->BundleId() == args.BundleId() && added->NumericId() == args.NumericId();
  });
}

void AdFilterAndroid::AddToFilter(const std::shared_ptr<IAdFilterArgs>& args) {
  if (args && !InAdditionalFilter(*args)) AdditionalFilter.push_back(args);
}

bool AdFilterAndroid::IsTargetAppNotInstalled(const std::shared_ptr<IAdFilterArgs>& args) {
  try {
    // Thrown inside the try, so null arguments take the same path as a failed query: a warning,
    // then true.
    if (!args) throw System::ArgumentNullException("args");
    const bool installed = AndroidPlatform::HasLaunchIntent(args->BundleId());
    Log::InfoFormat("AdFilter {0} isInstalled={1}", Describe(*args), installed);
    if (installed) return false;
    return !InAdditionalFilter(*args);
  } catch (const std::exception& e) {
    Log::WarningFormat("Caught exception in {0} while attempting to check if an app is installed! Exception {1}",
                       "AdFilterAndroid", std::string(e.what()));
    return true;
  }
}

}  // namespace Velmarin::CrossPromo
