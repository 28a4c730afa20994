#pragma once
// The type registration of the module "Velmarin.Attribution.AppsFlyer": the attribution
// service, its listener component and its node "appsFlyer".
//
// Program wiring: ProgramModules(): {Attribution::ModuleName, &Attribution::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Attribution {

inline constexpr std::string_view ModuleName = "Velmarin.Attribution.AppsFlyer";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Attribution
