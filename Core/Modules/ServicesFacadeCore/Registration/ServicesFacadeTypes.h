#pragma once
// The type registration of the services facade and of the service model it starts.
//
// - `RegisterServiceModelTypes`: the foundation's service model (ICoreServiceBase,
//   ICoreService, IAsyncCoreService, CoreService, AsyncCoreService, their obsolete former
//   names and the declaration attributes), listed in the foundation's module
//   "Velmarin.Foundation" (FoundationModuleName).
// - `RegisterTypes`: the module "Velmarin.ServicesFacade" (ModuleName): the shared service
//   contracts with their declared attributes (RegisterContractTypes, including the frame
//   host's slot contract), the configuration (Config::RegisterConfigTypes), then the locator
//   and its start-up (RegisterCoreTypes: `Core`, the node "servicesFacade", the
//   remote-configuration handlers and their nodes).
//
// The program's module list (App/ProgramModules.h) names both, in that order, before the
// modules whose services the core starts.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::ServicesFacade {

inline constexpr std::string_view FoundationModuleName = "Velmarin.Foundation";
inline constexpr std::string_view ModuleName = "Velmarin.ServicesFacade";

void RegisterServiceModelTypes(System::TypeRegistrar& r);
void RegisterContractTypes(System::TypeRegistrar& r);
void RegisterCoreTypes(System::TypeRegistrar& r);
void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::ServicesFacade
