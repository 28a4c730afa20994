#pragma once
// The walkable floor of a level for the navigation agents (the enemies' and the player
// character's): while enabled on an active object it adds a rectangle of `size` (x by z)
// around `center` (an offset from the object, on the plane at the object's height) to the
// navigation mesh, and carves out the level's static colliders that stand in the agents'
// way (those below this object, not triggers, not moving with a body, not carrying their
// own NavMeshObstacle, not on a character with a NavMeshAgent, on `carveLayers`). Disabled
// or destroyed, it takes exactly what it added away again, so the next level's floor,
// built before the old level goes, stays intact.

#include <cstdint>
#include <vector>

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/FieldList.h"

class LevelNavmeshSurface : public Engine::ScriptBehaviour {
 public:
  // The floor's extent along x and z.
  Engine::Vector2 size{20.0f, 20.0f};
  // The floor's centre, as an offset (x, z) from the object.
  Engine::Vector2 center{0.0f, 0.0f};
  // Carve the level's static colliders out of the floor.
  bool carveColliders = true;
  // The layers of the colliders carved (the default layer).
  std::int32_t carveLayers = 1;

  // What it added to the navigation mesh (0 entries when disabled).
  std::int32_t areaId = 0;
  std::vector<std::int32_t> obstacleIds;

  static void VisitFields(System::FieldList<LevelNavmeshSurface>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Carve(float floorHeight);
};
