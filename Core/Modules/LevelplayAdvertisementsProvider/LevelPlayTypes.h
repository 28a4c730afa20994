#pragma once
// The type registration of the module "Velmarin.Advertisements.LevelPlay": the mediation
// network's configuration node and its records, the adapter version list, the results and
// the providers (which the ad-unit controllers discover by their provider contract).
//
// Program wiring: ProgramModules(): {LevelPlay::ModuleName, &LevelPlay::RegisterTypes}
// after {Advertisements::ModuleName, ...}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::LevelPlay {

inline constexpr std::string_view ModuleName = "Velmarin.Advertisements.LevelPlay";

void RegisterTypes(System::TypeRegistrar& r);

// The mediation's Tester GUI page "LevelPlay", after the Tester GUI's contracts:
// {LevelPlay::InterfaceModuleName, &LevelPlay::RegisterInterfaceTypes}.
inline constexpr std::string_view InterfaceModuleName = "Velmarin.Advertisements.LevelPlay.Interface";
void RegisterInterfaceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Advertisements::LevelPlay
