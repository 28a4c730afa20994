#pragma once
// Internal to the navigation stand-in: the walkable rectangles, the carved outlines, the
// visibility graph over their corners, path planning and the agents' frame. Code uses
// NavMesh, NavMeshAgent and NavMeshObstacle, which forward here.
//
// Geometry lives on the plane (x, z), held as Vector2 (x, y = world z). Outlines are convex
// and counter-clockwise seen from above with x right and z up. The free space is the union
// of the rectangles (closed) minus the interiors of the grown outlines; tests allow
// `Tolerance` (0.0001), so paths may run along an outline's edge and through its corners.

#include <cstdint>
#include <vector>

#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace Engine

namespace Engine::Detail {

class NavMeshWorld {
 public:
  static NavMeshWorld& Get();

  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle);
  void Remove(NavMeshObstacle& obstacle);

  std::int32_t AddArea(float minX, float minZ, float maxX, float maxZ, float height);
  bool RemoveArea(std::int32_t id);
  std::int32_t AddObstacle(std::vector<Vector2> outline);
  bool RemoveObstacle(std::int32_t id);
  std::int32_t CarveColliders(std::int32_t layerMask, float floorHeight);
  void ClearStatic();
  float AgentRadius() const { return agentRadius_; }
  void SetAgentRadius(float radius);
  float AgentHeight() const { return agentHeight_; }
  void SetAgentHeight(float height);

  bool Sample(Vector3 position, float maxDistance, Vector3& onMesh);
  bool Plan(Vector3 from, Vector3 to, NavMeshPath& path);
  bool IsWalkable(Vector3 position);

  // Agents.
  bool Place(NavMeshAgent& agent, bool warn);
  bool Usable(NavMeshAgent& agent, const char* call);
  void Follow(NavMeshAgent& agent, const NavMeshPath& path);
  std::uint64_t Version();

  // The frame hook: obstacles, then every agent.
  void AdvanceFrame();
  void ResetState();

  static constexpr float Tolerance = 1e-4f;

  // The convex hull (counter-clockwise, no collinear points) and the grown outline.
  static std::vector<Vector2> Hull(std::vector<Vector2> points);
  static std::vector<Vector2> Grow(const std::vector<Vector2>& outline, float radius);

 private:
  NavMeshWorld() = default;

  struct Area {
    std::int32_t id;
    float minX, minZ, maxX, maxZ, height;
  };
  struct Outline {
    std::int32_t id;
    std::vector<Vector2> points;
  };

  void Refresh();
  void Rebuild();
  bool InAreas(Vector2 p) const;
  bool Free(Vector2 p) const;
  bool SegmentFree(Vector2 a, Vector2 b) const;
  bool Project(Vector2 p, Vector2& out) const;
  float HeightAt(Vector2 p) const;
  bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out);
  void Move(NavMeshAgent& agent, float dt);

  std::vector<Area> areas_;
  std::vector<Outline> static_;
  std::int32_t nextId_ = 0;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2.0f;

  // Derived from the above; rebuilt when it changes.
  bool dirty_ = true;
  std::uint64_t version_ = 1;
  std::vector<std::vector<Vector2>> componentOutlines_;
  std::vector<std::vector<Vector2>> outlinesNow_;
  std::vector<std::vector<Vector2>> carved_;
  std::vector<Vector2> nodes_;
  std::vector<std::vector<std::int32_t>> links_;
  std::vector<Vector2> boundaryPoints_;
};

}  // namespace Engine::Detail
