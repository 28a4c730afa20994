#pragma once
// The type registration of the module "Velmarin.TesterGUI": the tool's service, its
// configuration node and groups, the document host, the gesture launcher and the open button.
//
// Program wiring: ProgramModules(): {TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes},
// then {TesterGUI::ModuleName, &TesterGUI::RegisterTypes}, after the frame host's module.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::TesterGUI {

inline constexpr std::string_view ModuleName = "Velmarin.TesterGUI";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::TesterGUI
