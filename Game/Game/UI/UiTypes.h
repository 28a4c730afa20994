#pragma once
// The HUD, the screens and the popups in the type registry (the game's module), under their
// C# names:
//
//   RegisterUiTypes(r);   // in GameModule::RegisterTypes

namespace System {
class TypeRegistrar;
}

void RegisterUiTypes(System::TypeRegistrar& r);
