#pragma once
// The time and visual effects' components in the game's module (Assembly-CSharp), under
// their C# names, and the cut-scene signals authored sequences call; called from
// GameModule::RegisterTypes.

namespace System {
class TypeRegistrar;
}

void RegisterEffectTypes(System::TypeRegistrar& r);
