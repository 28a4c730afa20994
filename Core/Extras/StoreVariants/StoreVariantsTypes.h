#pragma once
// The type registration of the module "Velmarin.StoreVariants": the store and store-platform
// enumerations (configuration nodes name them) and the tooling's marker attributes.
//
// Program wiring: ProgramModules(): {StoreVariants::ModuleName, &StoreVariants::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::StoreVariants {

inline constexpr std::string_view ModuleName = "Velmarin.StoreVariants";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::StoreVariants
