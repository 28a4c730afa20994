#pragma once
// The type registration of the module "Velmarin.BusinessLogic": the revenue business logic
// service, its node "businessLogic" and the ladder configuration.
//
// Program wiring: ProgramModules(): {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::BusinessLogic {

inline constexpr std::string_view ModuleName = "Velmarin.BusinessLogic";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::BusinessLogic
