#pragma once
// The type registration of the module "Velmarin.TesterGUI.Interface": the tool's service
// contract and the page contracts that every module's pages implement.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::TesterGUI {

inline constexpr std::string_view InterfaceModuleName = "Velmarin.TesterGUI.Interface";

void RegisterInterfaceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::TesterGUI
