#pragma once
// The type registration of the module "Velmarin.TesterGUI": the tool's service, its
// configuration node and groups, the document host, the gesture launcher and the open button.
//
// Program wiring: ProgramModules(): {TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes},
// then {TesterGUI::ModuleName, &TesterGUI::RegisterTypes}, after the frame host's module;
// then {TesterGUI::FpsCounterModuleName, &TesterGUI::RegisterFpsCounterTypes}, the
// frame-time counter service (a module of its own, so a program may leave it out); then the
// built-in pages and the console pages.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::TesterGUI {

inline constexpr std::string_view ModuleName = "Velmarin.TesterGUI";

void RegisterTypes(System::TypeRegistrar& r);

inline constexpr std::string_view FpsCounterModuleName = "Velmarin.TesterGUI.FpsCounter";

void RegisterFpsCounterTypes(System::TypeRegistrar& r);

// The tool's built-in pages (module and app information, cleanup, time), a module of their
// own so that a program may leave them out.
inline constexpr std::string_view PagesModuleName = "Velmarin.TesterGUI.Pages";
void RegisterPageTypes(System::TypeRegistrar& r);

// The console's pages ("Console" and the hidden "Console Log Files"), a module of their own
// so that a program may leave them out.
inline constexpr std::string_view ConsoleModuleName = "Velmarin.TesterGUI.Output";
void RegisterConsoleTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::TesterGUI
