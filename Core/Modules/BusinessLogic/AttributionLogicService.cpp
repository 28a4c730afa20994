/*
 * Reads module versions from CoreModuleInfo and passes them to the attribution service as one
 * ordered map. Initialize fetches the service first and builds nothing without it; AdditionalData
 * is static and needs no instance.
 */
#include "Core/Modules/BusinessLogic/AttributionLogicService.h"

#include <exception>
#include <string>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::BusinessLogic {

namespace {

using ModuleInfo::CoreModuleInfo;

std::string VersionOf(std::string_view id) {
  const std::string* version = CoreModuleInfo::Versions().Find(id);
  return version ? *version : std::string();
}

}  // namespace

// ironSource takes precedence over AppLovin MAX, and "AL" stands whenever ironSource is absent. A
// facade version of "1.2" with ironSource gives "1.2 IS"; with neither module, "qvsdk" is "- AL".
OrderedMap<std::string> AttributionLogicService::AdditionalData() {
  const bool ironSource = CoreModuleInfo::HasKey("ironsource");
  OrderedMap<std::string> data;
  data.Add("ads", ironSource                              ? VersionOf("ironsource")
                  : CoreModuleInfo::HasKey("applovin_max") ? VersionOf("applovin_max")
                                                           : std::string());
  data.Add("af", VersionOf("appsflyer_sdk"));
  const std::string mediation = ironSource ? "IS" : "AL";
  data.Add("qvsdk", CoreModuleInfo::HasKey("qvsdk_facade") ? VersionOf("qvsdk_facade") + " " + mediation : "- " + mediation);
  return data;
}

void AttributionLogicService::Initialize() {
  auto attribution = Core::GetService<Attribution::IAttributionService>();
  if (!attribution) return;
  // A standard exception from building or sending the data is logged here and does not leave
  // Initialize.
  try {
    Log::InfoFormat("{0} :: {1}", "AttributionLogicService", "SendAdditionalData");
    const OrderedMap<std::string> data = AdditionalData();
    // The unchecked dereference relies on AdditionalData adding "qvsdk" on every path.
    Log::InfoFormat("{0} :: {1} :: qvsdk :: {2}", "AttributionLogicService", "SendAdditionalData", *data.Find("qvsdk"));
    attribution->SetAdditionalData(data);
  } catch (const std::exception& e) {
    Log::ErrorFormat("{0} :: {1} :: Error while sending AppsFlyer Additional Metadata.\n{2}\n{3}", "AttributionLogicService",
                     "SendAdditionalData", e.what(), "");
  }
}

}  // namespace Velmarin::BusinessLogic
