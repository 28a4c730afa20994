#pragma once
// The breakable props' and explosives' components in the game's module (Assembly-CSharp),
// under their C# names; called from GameModule::RegisterTypes.

namespace System {
class TypeRegistrar;
}

void RegisterPropTypes(System::TypeRegistrar& r);
