#pragma once
// The type registration of the module "Velmarin.BehaviourHost": the component
// `Velmarin.Engine.HostBehaviour` and the service `Velmarin.Engine.BehaviourHostService` with
// its declarations (no required services, starts after the logger configurator, former name
// "Velmarin.Engine.BehaviourHost"). The slot contract `Velmarin.Engine.IBehaviourHostService`
// is registered with the other service contracts. The program's module list calls
// RegisterTypes after the contracts' module.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Engine {

inline constexpr std::string_view ModuleName = "Velmarin.BehaviourHost";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Engine
