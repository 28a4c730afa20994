/*
 * Forwards the static navigation calls to the one shared NavMeshWorld, which holds the areas and
 * obstacles and does the planning. What is added here is the area-mask test, the turning of a box
 * into points on the plane, and the filling of hit results.
 */
#include "Platform/Engine/AI/NavMesh.h"

#include "Platform/Engine/AI/NavMeshWorld.h"
#include "Platform/Engine/Physics/Geometry.h"

namespace Engine {

namespace {
Detail::NavMeshWorld& World() { return Detail::NavMeshWorld::Get(); }
// Only bit 0 counts: AllAreas (-1) has it set and passes, while a mask of 2 fails.
bool WalkableMask(std::int32_t areaMask) { return (areaMask & 1) != 0; }
}  // namespace

float NavMeshPath::Length() const {
  float length = 0.0f;
  // Starting at the second corner makes the length 0 for a path with no corner or just one.
  for (std::size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).Magnitude();
  return length;
}

std::int32_t NavMesh::AddWalkableArea(float minX, float minZ, float maxX, float maxZ, float height) {
  return World().AddArea(minX, minZ, maxX, maxZ, height);
}

bool NavMesh::RemoveWalkableArea(std::int32_t id) { return World().RemoveArea(id); }

std::int32_t NavMesh::AddObstacle(Vector3 center, Vector3 size, Quaternion rotation) {
  const Detail::WorldShape box = Detail::MakeBox(Detail::WorldPose{center, rotation, Vector3::One()}, Vector3::Zero(), size);
  std::vector<Vector2> points;
  // The bits of i choose the sign along each box axis: i = 5 (binary 101) gives +x, -y, +z. All
  // eight corners are projected because a tilted box can show any of them in its outline from
  // above; in an upright box the top and bottom corners coincide in pairs, so the list holds
  // duplicates and is not in outline order.
  for (int i = 0; i < 8; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f;
    const float sy = (i & 2) ? 1.0f : -1.0f;
    const float sz = (i & 4) ? 1.0f : -1.0f;
    const Vector3 c = box.center + box.axis[0] * (sx * box.half.x) + box.axis[1] * (sy * box.half.y) +
                      box.axis[2] * (sz * box.half.z);
    points.push_back({c.x, c.z});
  }
  return World().AddObstacle(std::move(points));
}

bool NavMesh::RemoveObstacle(std::int32_t id) { return World().RemoveObstacle(id); }

std::int32_t NavMesh::CarveColliders(std::int32_t layerMask, float floorHeight) {
  return World().CarveColliders(layerMask, floorHeight);
}

void NavMesh::Clear() { World().ClearStatic(); }

float NavMesh::AgentRadius() { return World().AgentRadius(); }
void NavMesh::SetAgentRadius(float radius) { World().SetAgentRadius(radius); }
float NavMesh::AgentHeight() { return World().AgentHeight(); }
void NavMesh::SetAgentHeight(float height) { World().SetAgentHeight(height); }

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, std::int32_t areaMask) {
  // Reset first, so that a failed call leaves no earlier result behind: hit is false and the
  // distance infinite.
  hit = NavMeshHit{};
  if (!WalkableMask(areaMask)) return false;
  Vector3 onMesh;
  if (!World().Sample(sourcePosition, maxDistance, onMesh)) return false;
  hit.position = onMesh;
  // Measured in three dimensions, so height counts: a source 2 above its nearest mesh point gets
  // distance 2.
  hit.distance = (onMesh - sourcePosition).Magnitude();
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, std::int32_t areaMask, NavMeshPath& path) {
  if (!WalkableMask(areaMask)) {
    // A reused path would otherwise keep its old corners and status after the refusal.
    path.ClearCorners();
    return false;
  }
  return World().Plan(sourcePosition, targetPosition, path);
}

bool NavMesh::IsWalkable(Vector3 position) { return World().IsWalkable(position); }

}  // namespace Engine
