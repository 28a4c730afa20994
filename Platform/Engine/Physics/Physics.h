#pragma once
// The physics world: queries against the colliders, the settings, and the fixed-step
// simulation of bodies (Rigidbody.h) with contact callbacks (Collision.h).
//
// Queries
// - A collider is seen while it is enabled, on an object active in the hierarchy, on a
//   layer inside the query's mask (bit n for layer n), and, for a trigger, when the query
//   hits triggers (`QueryTriggerInteraction`, by default `QueriesHitTriggers()`, true).
// - Rays: the direction is normalised; a zero direction, a negative or NaN length hit
//   nothing. A hit is the first point where the ray enters a collider within `maxDistance`
//   (inclusive), with the outward unit normal of the surface there and the distance along
//   the ray.
// - **A ray that starts inside a collider, or on its surface, does not hit that collider**
//   (it may hit others). "On" means within `RayStartTolerance` (0.0001) of the surface, so a
//   ray cast again from a hit point, along the reflected direction or straight on through a
//   thin prop, never finds the surface it starts from.
// - Equal distances are ordered by the colliders' registration (the order they were added);
//   so is every list of results. RaycastAll lists each collider once, nearest first.
// - OverlapSphere lists the colliders that touch or overlap the sphere (its surface
//   included), in registration order.
//
// When colliders follow their transforms ("sync")
// - At every physics step, before the first query of each frame, after colliders were
//   added, removed or changed their own values, and on `SyncTransforms()`. A transform moved
//   after a query in the same frame is seen from the next frame (or the next sync); with
//   `SetAutoSyncTransforms(true)` every query syncs first (slower). Enabled flags, object
//   activity, layers and trigger flags are always read live.
//
// The simulation
// - Each frame (the Input stage, before Start and Update) the scaled frame time, at most
//   1/3 s, is added to an accumulator, and fixed steps of `Time::FixedDeltaTime()` run while
//   it holds one (within 1 ns). `Simulate(step)` runs one step by hand; with
//   `SetAutoSimulation(false)` frames run none.
// - A step: sync, move the bodies (Rigidbody.h), resolve contacts (4 passes), then report
//   contacts (Collision.h).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

class Collider;

class Physics {
 public:
  static constexpr std::int32_t IgnoreRaycastLayer = 1 << 2;
  static constexpr std::int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr std::int32_t AllLayers = ~0;
  static constexpr float RayStartTolerance = 1e-4f;
  static constexpr float DefaultContactOffset = 0.01f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Settings (back to their defaults when the engine resets).
  static Vector3 Gravity();  // (0, -9.81, 0)
  static void SetGravity(Vector3 value);
  static bool QueriesHitTriggers();  // true
  static void SetQueriesHitTriggers(bool value);
  static bool AutoSyncTransforms();  // false
  static void SetAutoSyncTransforms(bool value);
  static bool AutoSimulation();  // true
  static void SetAutoSimulation(bool value);

  static void SyncTransforms();
  // One physics step of `step` seconds (positive), whatever the clock says.
  static void Simulate(float step);

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Infinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The ray from start to end (its length the distance between them).
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, std::int32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            std::int32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                            std::int32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As RaycastAll, into `results` (cleared first; its storage is reused). Returns the count.
  static std::size_t RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
                                     std::int32_t layerMask = DefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::int32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::size_t OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                           std::int32_t layerMask = AllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, std::int32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
