#pragma once
// The type registration of the module "Velmarin.Firebase": the analytics back-end contract,
// its Android back end and the analytics service (which requires the consent service).
//
// Program wiring: ProgramModules(): {Firebase::ModuleName, &Firebase::RegisterTypes}; the
// Java classes it calls: Android::Java::RegisterFirebaseClasses in InstallProgram().

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Firebase {

inline constexpr std::string_view ModuleName = "Velmarin.Firebase";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Firebase
