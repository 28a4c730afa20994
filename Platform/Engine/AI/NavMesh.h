#pragma once
// The navigation mesh: where agents may walk on the level plane, and the paths across it.
//
// The walkable floor is a set of axis-aligned rectangles on the plane (x, z), each at a
// height; they are where an agent's centre may stand (author them as a real engine's baked
// mesh would come out). Obstacles carve holes: boxes added here (also baked from the
// level's colliders), and every enabled NavMeshObstacle. An obstacle's footprint is the
// outline of its shape seen from above, grown by the agents' radius (0.5 by default), with
// its corners kept at least that far (a square grows into a larger square). One agent type:
// the radius is the mesh's.
//
// Paths are shortest paths in the free space: straight when the line is free, otherwise
// through the corners of the grown obstacles and of the floor (A* over their visibility
// graph). Points off the mesh are taken to the nearest point of the free space, when it is
// within `ProjectionDistance` (5) of them. A target that cannot be reached gives a partial
// path, to the reachable point of the free space nearest to it.
//
// There is one area type, bit 0 of the area masks (`AllAreas` includes it). The mesh,
// its obstacles and settings go back to empty and their defaults when the engine resets.

#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

enum class NavMeshPathStatus : std::int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  // From the start to the end, each at the floor's height.
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // The sum of the straight pieces.
  float Length() const;
};

struct NavMeshHit {
  Vector3 position;
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr std::int32_t AllAreas = -1;
  static constexpr float ProjectionDistance = 5.0f;

  // A walkable rectangle; returns its id (positive). An empty rectangle is refused (0).
  static std::int32_t AddWalkableArea(float minX, float minZ, float maxX, float maxZ, float height = 0.0f);
  static bool RemoveWalkableArea(std::int32_t id);
  // A box carved out of the floor (its footprint, grown by the agents' radius); returns its id.
  static std::int32_t AddObstacle(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity());
  static bool RemoveObstacle(std::int32_t id);
  // Carves, as they stand now, the enabled non-trigger colliders on `layerMask` (objects
  // active) that reach into the agents' band above the floor: higher than `floorHeight` +
  // 0.4 (a step) at their top, lower than `floorHeight` + the agents' height at their
  // bottom. Returns how many were carved. They do not follow later moves.
  static std::int32_t CarveColliders(std::int32_t layerMask = ~0, float floorHeight = 0.0f);
  // No areas and no obstacles added here (obstacle components stay).
  static void Clear();

  static float AgentRadius();  // 0.5
  static void SetAgentRadius(float radius);
  static float AgentHeight();  // 2
  static void SetAgentHeight(float height);

  // The point of the mesh nearest to `sourcePosition`, within `maxDistance`.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, std::int32_t areaMask);
  // A path between two points, both taken onto the mesh. False (and an invalid path) when
  // either is too far from it.
  static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, std::int32_t areaMask, NavMeshPath& path);
  // Whether a point stands on the free space (on a rectangle, outside every grown obstacle).
  static bool IsWalkable(Vector3 position);
};

}  // namespace Engine
