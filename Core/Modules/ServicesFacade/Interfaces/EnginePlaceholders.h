#pragma once
// Engine types that some contracts name but that the engine stand-in does not have yet.
// They are only declared here; no contract code needs their definitions, and the engine
// defines them (with the same names) when it grows them:
//   Engine::Vector2   a 2D position (a screen position of the share panel);
//   Engine::WWWForm   the engine's web form (a form posted by a graph call);
//   Engine::Routine   a timed routine (the body of a C# IEnumerator);
//   Engine::Coroutine the handle of a routine the engine runs.
// Scene objects and textures are engine objects: contracts take them as `Engine::ObjectRef`.

namespace Engine {

struct Vector2;
class WWWForm;
class Routine;
class Coroutine;

}  // namespace Engine
