/*
 * Forwards static physics calls to the single PhysicsWorld, which holds the settings, the
 * colliders and the bodies. The overloads differ only in how they unpack a Ray and in whether they
 * pass a place for the hit; direction checks, syncing and filtering all happen in the world.
 * Setters call StandInHooks::Ensure before they write, as the world does when a collider or body
 * is added, while getters and queries go straight to the world.
 */
#include "Platform/Engine/Physics/Physics.h"

#include "Platform/Engine/Physics/PhysicsWorld.h"
#include "Platform/Engine/Physics/StandInHooks.h"

namespace Engine {

namespace {
// The world is created on the first call, so any of these functions may be the first to use
// physics.
Detail::PhysicsWorld& World() { return Detail::PhysicsWorld::Get(); }
}  // namespace

Vector3 Physics::Gravity() { return World().gravity; }
void Physics::SetGravity(Vector3 value) {
  Detail::StandInHooks::Ensure();
  World().gravity = value;
}
bool Physics::QueriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) {
  Detail::StandInHooks::Ensure();
  World().queriesHitTriggers = value;
}
bool Physics::AutoSyncTransforms() { return World().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool value) {
  Detail::StandInHooks::Ensure();
  World().autoSyncTransforms = value;
}
bool Physics::AutoSimulation() { return World().autoSimulation; }
void Physics::SetAutoSimulation(bool value) {
  Detail::StandInHooks::Ensure();
  World().autoSimulation = value;
}

// Syncs unconditionally, whereas queries sync only when the world counts itself out of date.
void Physics::SyncTransforms() { World().Sync(); }
// Leaves the frame accumulator alone and works with automatic simulation off. A step that is zero,
// negative or NaN, or a call made from a contact callback, does nothing.
void Physics::Simulate(float step) { World().Step(step); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hitInfo);
}

// The direction is normalised again by the world, so a Ray whose public direction field was
// changed after construction still measures true distances.
bool Physics::Raycast(const Ray& ray, float maxDistance, std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, &hitInfo);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, std::int32_t layerMask,
                       QueryTriggerInteraction triggers) {
  // From (0, 0, 0) to (0, 3, 4) the length is 5, so hits lie between 0 and 5. Equal end points
  // give a zero direction, which returns false and leaves hitInfo as it was.
  const Vector3 d = end - start;
  return World().Raycast(start, d, d.Magnitude(), layerMask, triggers, &hitInfo);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, hits);
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::int32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
  return hits;
}

std::size_t Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                                     std::int32_t layerMask, QueryTriggerInteraction triggers) {
  // The world clears the list even when it rejects the ray, so a bad ray returns 0 rather than the
  // previous count.
  World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, results);
  return results.size();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  World().OverlapSphere(center, radius, layerMask, triggers, found);
  return found;
}

std::size_t Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                           std::int32_t layerMask, QueryTriggerInteraction triggers) {
  World().OverlapSphere(center, radius, layerMask, triggers, results);
  return results.size();
}

// The default mask here leaves out layer 2, while OverlapSphere defaults to all layers, so the two
// can disagree about the same sphere.
bool Physics::CheckSphere(Vector3 center, float radius, std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return World().CheckSphere(center, radius, layerMask, triggers);
}

}  // namespace Engine
