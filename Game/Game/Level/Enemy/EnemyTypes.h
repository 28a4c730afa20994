#pragma once
// The enemies' components (and the level's walkable floor their agents need) in the game's
// module (Assembly-CSharp), under their C# names, and the methods their animation clips call; called from GameModule::RegisterTypes.

namespace System {
class TypeRegistrar;
}

void RegisterEnemyTypes(System::TypeRegistrar& r);
