#pragma once
// Contact callbacks: what the physics step tells the components of the objects whose
// colliders start, go on or stop touching.
//
// A component receives them by deriving from `CollisionCallbacks` besides its component
// base:
//
//   class Bottle : public Engine::ScriptBehaviour, public Engine::CollisionCallbacks {
//    protected:
//     void OnCollisionEnter(const Engine::Collision& collision) override {
//       if (collision.gameObject->CompareTag("Floor")) Break();
//     }
//   };
//
// Which pairs report (checked at every physics step, see Physics.h):
// - collisions (OnCollisionEnter/Stay/Exit): two non-trigger colliders of which at least one
//   belongs to a non-kinematic body, touching or within the contact offset (0.01);
// - triggers (OnTriggerEnter/Stay/Exit): a trigger collider and any other collider, at least
//   one of the two belonging to a body (kinematic or not), overlapping or touching;
// - colliders of the same body never pair; two static colliders never report.
// Each side is told about the other: the components of the collider's object and, when the
// collider belongs to a body on a parent, those of the body's object, in component order.
// Scripts receive them also while disabled (not before they awoke); objects must be active.
// Enter and Stay come in pair order (by the colliders' registration), then Exit. A pair ends
// with Exit when its colliders separate; it ends silently when one of them is disabled,
// deactivated or destroyed. An exception leaving a callback is written to the console as an
// exception line and the other callbacks still run.

#include <cstddef>
#include <vector>

#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards this one.
  Vector3 normal;
  // Negative while the shapes overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision as one side sees it: everything names the other side. For immediate use.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // This side's velocity minus the other's at the contact: as the step met them when it
  // resolved the contact, else as they are.
  Vector3 relativeVelocity;
  // The impulse the step applied to this side (zero when it had nothing to resolve).
  Vector3 impulse;
  // Empty on Exit.
  std::vector<ContactPoint> contacts;

  std::size_t ContactCount() const { return contacts.size(); }
  const ContactPoint& GetContact(std::size_t index) const { return contacts.at(index); }
};

class CollisionCallbacks {
 public:
  virtual ~CollisionCallbacks() = default;

  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

 protected:
  CollisionCallbacks() = default;
  CollisionCallbacks(const CollisionCallbacks&) = default;
  CollisionCallbacks& operator=(const CollisionCallbacks&) = default;
};

}  // namespace Engine
