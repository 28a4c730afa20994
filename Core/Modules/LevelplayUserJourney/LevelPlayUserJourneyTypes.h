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

}  // namespace Velmarin::Advertisements::UserJourney
