#pragma once
// The base of the collider components (BoxCollider, SphereCollider, CapsuleCollider): a
// convex shape placed by its transform's world pose, seen by the physics queries and bodies
// while it is enabled on an object active in the hierarchy.
//
// - The object's layer (0 to 31) decides which layer masks see it; `isTrigger` makes it a
//   trigger: queries see it only when asked to (QueryTriggerInteraction), bodies pass
//   through it and get trigger callbacks instead of collisions.
// - A collider belongs to the nearest body (`Rigidbody`) on its object or a parent; one
//   without a body is static.
// - Shapes follow their transforms when the physics world syncs (see Physics.h): at every
//   physics step, before the first query of each frame, and on `Physics::SyncTransforms()`.
//   Changing a collider's own values (centre, size ...) takes effect at the next query.
// - Colliders are made by `GameObject::AddComponent`; copies (the engine's Instantiate) are
//   colliders of their own, seen after the original in every ordering.

#include <cstddef>
#include <cstdint>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Physics/Geometry.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

class Rigidbody;
namespace Detail {
class PhysicsWorld;
}

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value) { isTrigger_ = value; }

  // The world bounds of the shape as its transform stands now; empty (zero size at the
  // origin) while the collider is disabled or its object inactive.
  Bounds GetBounds() const;
  // The body the collider moves with: a Rigidbody on its object or the nearest parent.
  Rigidbody* AttachedRigidbody() const;
  // The point of the shape nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(Vector3 position) const;
  // A ray cast against this collider alone (layers, triggers and the enabled flag are not
  // looked at); the rule for rays starting inside or on it is Physics::Raycast's.
  bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

  // The shape in the world for a pose of the collider's transform.
  virtual Detail::WorldShape ShapeAt(const Detail::WorldPose& pose) const = 0;

  static void VisitFields(System::FieldList<Collider>& f) {
    f.NonPublic("isTrigger", &Collider::isTrigger_).FormerlyNamed("m_IsTrigger");
  }

 protected:
  Collider();
  Collider(const Collider& other);
  Collider& operator=(const Collider& other);
  // Tells the physics world that the collider's own values changed.
  void ShapeChanged();

 private:
  friend class Detail::PhysicsWorld;

  Detail::WorldShape LiveShape() const;

  bool isTrigger_ = false;
  // The collider's place in the physics world and its registration number (the order of
  // equal-distance hits and of overlap results).
  std::size_t slot_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace Engine
