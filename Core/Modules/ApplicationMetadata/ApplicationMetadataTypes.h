#pragma once
// The type registration of the module "Velmarin.Metadata": the application metadata service,
// its node "core_applicationMetadata" and the node's rows. The device-locale reader
// (SystemLocaleProvider) is no service: the program registers its load-time hook.
//
// Program wiring: ProgramModules(): {Metadata::ModuleName, &Metadata::RegisterTypes};
// InstallProgram(): SystemLocaleProvider::RegisterLoadHook().

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Metadata {

inline constexpr std::string_view ModuleName = "Velmarin.Metadata";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Metadata
