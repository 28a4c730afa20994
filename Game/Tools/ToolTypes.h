#pragma once
// Registration of the game's small tools and debug components (camera shake, staged
// appearance, facing the camera, the debug panel and the difficulty readout).

namespace System {
class TypeRegistrar;
}

void RegisterToolTypes(System::TypeRegistrar& r);
