#pragma once
// The player character's components in the game's module (Assembly-CSharp), under their
// C# names; called from GameModule::RegisterTypes.

namespace System {
class TypeRegistrar;
}

void RegisterCharacterTypes(System::TypeRegistrar& r);
