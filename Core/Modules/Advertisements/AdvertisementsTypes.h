#pragma once
// The type registration of the module "Velmarin.Advertisements": the advertising contracts
// that the shared contracts library does not register itself (state, providers, controllers,
// provider abilities, results, impressions, ad events), the ad-unit controllers, the provider
// selectors and the advertisements service with its configuration.
//
// The registry order decides the order of the providers of a unit and of the controllers
// (so of the event bus receivers).
//
// Program wiring: ProgramModules(): {Advertisements::ModuleName, &Advertisements::RegisterTypes}
// after {ServicesFacade::ModuleName, ...} (the result contracts and ICoreService are there).

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements {

inline constexpr std::string_view ModuleName = "Velmarin.Advertisements";

void RegisterTypes(System::TypeRegistrar& r);

// The module's Tester GUI page "Advertisements Tester" and its per-format testers, after the
// Tester GUI's contracts:
// {Advertisements::InterfaceModuleName, &Advertisements::RegisterInterfaceTypes}.
inline constexpr std::string_view InterfaceModuleName = "Velmarin.Advertisements.Interface";
void RegisterInterfaceTypes(System::TypeRegistrar& r);

// The parts of RegisterTypes, in its order (tests register only what they need).
// The advertising contracts, results, impression records and ad events.
void RegisterContractTypes(System::TypeRegistrar& r);
// The ad-unit controller definitions and the fullscreen controllers.
void RegisterControllerTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Advertisements
