#pragma once
// The engine's physics and navigation components in the type registry (module
// "Engine.CoreModule", after the engine's other types), so that content files can place
// them: colliders, bodies, navigation agents and obstacles. Their fields are the ones their
// classes name (VisitFields); a collider left at its defaults takes its size from its
// object's scale (a unit box, a capsule of radius 0.5 and height 2, a sphere of radius 0.5).

namespace System {
class TypeRegistrar;
}

namespace Engine {

void RegisterPhysicsTypes(System::TypeRegistrar& r);

}  // namespace Engine
