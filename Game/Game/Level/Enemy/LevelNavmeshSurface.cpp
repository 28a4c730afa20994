/*
 * Turns the serialized rectangle into a walkable area when enabled and, if asked, adds one box
 * obstacle for each static collider that blocks it. The ids handed back are kept in `areaId` and
 * `obstacleIds`, and `OnDisable` removes by those ids alone.
 */
#include "Game/Game/Level/Enemy/LevelNavmeshSurface.h"

#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Rigidbody.h"

void LevelNavmeshSurface::VisitFields(System::FieldList<LevelNavmeshSurface>& f) {
  f.Public("size", &LevelNavmeshSurface::size);
  f.Public("center", &LevelNavmeshSurface::center);
  f.Public("carveColliders", &LevelNavmeshSurface::carveColliders);
  f.Public("carveLayers", &LevelNavmeshSurface::carveLayers);
}

void LevelNavmeshSurface::OnEnable() {
  const Engine::Vector3 at = GetTransform().Position();
  // `size` and `center` are 2D, so their y runs along world z. A 20 by 20 floor centred on an
  // object at x 5 spans x from -5 to 15.
  const float halfX = size.x * 0.5f;
  const float halfZ = size.y * 0.5f;
  const float x = at.x + center.x;
  const float z = at.z + center.y;
  areaId = Engine::NavMesh::AddWalkableArea(x - halfX, z - halfZ, x + halfX, z + halfZ, at.y);
  // Id 0 means no area was added, and carving is skipped because there is no floor to cut.
  if (areaId == 0) {
    Engine::Debug::LogError("The level's walkable floor is empty; its size must be positive.", Handle());
    return;
  }
  if (carveColliders) Carve(at.y);
}

void LevelNavmeshSurface::Carve(float floorHeight) {
  // Only colliders reaching into the band between step height and agent height block. With the
  // floor at 0, a kerb 0.4 high stays walkable, as does a beam starting at the agent's height.
  const float stepTop = floorHeight + 0.4f;
  const float agentTop = floorHeight + Engine::NavMesh::AgentHeight();
  for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(false)) {
    if (!collider->IsEnabled() || collider->IsTrigger()) continue;
    Engine::GameObject& obj = collider->GetGameObject();
    // One bit per layer: the default mask 1 lets through layer 0 only.
    if ((carveLayers & (1 << obj.GetLayer())) == 0) continue;
    // Moving things and things that carve themselves are not part of the static floor.
    if (Engine::Rigidbody* body = collider->AttachedRigidbody(); body && !body->IsKinematic()) continue;
    if (obj.GetComponent<Engine::NavMeshObstacle>()) continue;
    if (obj.GetComponentInParent<Engine::NavMeshAgent>(true)) continue;
    const Engine::Bounds bounds = collider->GetBounds();
    if (bounds.Max().y <= stepTop || bounds.Min().y >= agentTop) continue;
    const std::int32_t id = Engine::NavMesh::AddObstacle(bounds.center, bounds.Size());
    if (id != 0) obstacleIds.push_back(id);
  }
}

void LevelNavmeshSurface::OnDisable() {
  for (std::int32_t id : obstacleIds) Engine::NavMesh::RemoveObstacle(id);
  obstacleIds.clear();
  if (areaId != 0) Engine::NavMesh::RemoveWalkableArea(areaId);
  areaId = 0;
}
