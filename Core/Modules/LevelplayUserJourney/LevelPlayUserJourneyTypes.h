#pragma once
// The type registration of the module "Velmarin.Advertisements.LevelPlay.UserJourney": the
// user journey services, the Android class first (so a look-up by the base class finds it).
//
// Program wiring: ProgramModules(): {UserJourney::ModuleName, &UserJourney::RegisterTypes}
// after {Advertisements::ModuleName, ...}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::UserJourney {

inline constexpr std::string_view ModuleName = "Velmarin.Advertisements.LevelPlay.UserJourney";

void RegisterTypes(System::TypeRegistrar& r);

// The module's contract side, which the program loads without the services: the Tester GUI
// page "User Journey" (its services require an attribution service).
inline constexpr std::string_view InterfaceModuleName = "Velmarin.Advertisements.LevelPlay.UserJourney.Interface";

void RegisterInterfaceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Advertisements::UserJourney
