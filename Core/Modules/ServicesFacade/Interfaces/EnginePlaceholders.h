#pragma once
// Engine types that some contracts name. Positions, routines and their handles are the
// engine's own; the engine's web form (a form posted by a graph call) is only declared, since
// the engine stand-in has no web form and no contract code needs its definition.
// Scene objects and textures are engine objects: contracts take them as `Engine::ObjectRef`.

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Vector2.h"

namespace Engine {

class WWWForm;

}  // namespace Engine
