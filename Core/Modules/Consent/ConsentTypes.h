#pragma once
// The type registration of the module "Velmarin.Privacy": the consent service, the consent
// view contract, the node "consent" and its rows, and the consent enumerations.
//
// Program wiring: ProgramModules(): {Privacy::ModuleName, &Privacy::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Privacy {

inline constexpr std::string_view ModuleName = "Velmarin.Privacy";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Privacy
