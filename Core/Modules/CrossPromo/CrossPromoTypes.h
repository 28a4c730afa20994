#pragma once
// The type registration of the module "Velmarin.CrossPromo": the network's contract types
// (ad formats, creatives, ad and snapshot contracts), its configuration, the service, the
// installed-app filter contract and its Android implementation, and the contracts of the
// pluggable parts the service finds by type (waterfall source, click and impression targets).
//
// Program wiring: ProgramModules(): {CrossPromo::ModuleName, &CrossPromo::RegisterTypes}
// after {Assets::ModuleName, ...}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::CrossPromo {

inline constexpr std::string_view ModuleName = "Velmarin.CrossPromo";

void RegisterTypes(System::TypeRegistrar& r);

// The network's Tester GUI page "Cross-Promotion", after the Tester GUI's contracts:
// {CrossPromo::InterfaceModuleName, &CrossPromo::RegisterInterfaceTypes}.
inline constexpr std::string_view InterfaceModuleName = "Velmarin.CrossPromo.Interface";
void RegisterInterfaceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::CrossPromo
