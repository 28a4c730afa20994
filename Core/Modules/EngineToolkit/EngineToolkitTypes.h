#pragma once
// The type registration of the module "Velmarin.EngineToolkit": the configuration node
// bases and their small contracts. The program's module list calls RegisterTypes.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::EngineToolkit {

inline constexpr std::string_view ModuleName = "Velmarin.EngineToolkit";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::EngineToolkit
