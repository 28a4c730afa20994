#pragma once
// The type registration of the module "Velmarin.AdvertisingId": the advertising-identifier
// service (platform-neutral and Android), its consent view and the node "advertising_id".
//
// Program wiring: ProgramModules(): {AdvertisingId::ModuleName, &AdvertisingId::RegisterTypes}
// after {Privacy::ModuleName, ...}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::AdvertisingId {

inline constexpr std::string_view ModuleName = "Velmarin.AdvertisingId";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::AdvertisingId
