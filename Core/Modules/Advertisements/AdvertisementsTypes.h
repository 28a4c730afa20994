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

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/Advertisements/Controllers/AdUnitControllerBase.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdStateChangeEvents.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Platform/Runtime/Type.h"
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

// The generic definitions of the per-format contracts and controllers.
inline constexpr std::string_view StateChangeEventsName = "Velmarin.Advertisements.IAdStateChangeEvents`1";
inline constexpr std::string_view ControllerContractName = "Velmarin.Advertisements.IAdUnitController`1";
inline constexpr std::string_view ProviderContractName = "Velmarin.Advertisements.IAdUnitProvider`1";
inline constexpr std::string_view ControllerBaseName = "Velmarin.Advertisements.AdUnitControllerBase`1";
inline constexpr std::string_view ControllerName = "Velmarin.Advertisements.AdUnitController`1";

// The per-format contracts closed over one result contract. The contracts of the shared
// library's results are closed by RegisterContractTypes; a module that brings another result
// contract closes them over it (after this module's RegisterTypes ran).
template <class TResult>
void RegisterContractsFor(System::TypeRegistrar& r) {
  r.Constructed<IAdStateChangeEvents<TResult>>(System::Type::GenericDefinition(StateChangeEventsName, ModuleName));
  r.Constructed<IAdUnitProvider<TResult>>(System::Type::GenericDefinition(ProviderContractName, ModuleName))
      .template Extends<IAdState>();
  r.Constructed<IAdUnitController<TResult>>(System::Type::GenericDefinition(ControllerContractName, ModuleName))
      .template Extends<IAdUnitControllerBase, IAdState, IAdStateChangeEvents<TResult>>();
}

// The two controller definitions closed over one result contract (as above).
template <class TResult>
void RegisterControllersFor(System::TypeRegistrar& r) {
  r.Constructed<AdUnitControllerBase<TResult>>(System::Type::GenericDefinition(ControllerBaseName, ModuleName))
      .Abstract()
      .template Implements<IAdUnitController<TResult>>();
  r.Constructed<AdUnitController<TResult>>(System::Type::GenericDefinition(ControllerName, ModuleName))
      .template Base<AdUnitControllerBase<TResult>>();
}

}  // namespace Velmarin::Advertisements
