/*
 * Adds two device values to the end of the base class's macro map, which is built anew on each
 * call.
 */
#include "Core/Modules/CrossPromo/Android/TrackingEventsAndroid.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/DeviceInfo.h"

namespace Velmarin::CrossPromo {

TrackingEvents::ReplaceMap TrackingEventsAndroid::BuildReplaceMap() {
  ReplaceMap map = TrackingEvents::BuildReplaceMap();
  const auto service = Core::GetService<CrossPromoService>();
  // Without a registered service the macro still gets an entry, holding the zero id, so the key is
  // present in the map either way.
  map.emplace_back(std::string(GaidKey), service ? service->CachedAdvertisingId()
                                                 : std::string(CrossPromoService::ZeroAdvertisingId));
  map.emplace_back(std::string(OsVersionKey), ::Engine::DeviceInfo::OperatingSystem());
  return map;
}

}  // namespace Velmarin::CrossPromo
