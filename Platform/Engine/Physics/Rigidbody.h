#pragma once
// A body the physics step moves: its object's transform (and the colliders on it and on its
// children that have no body of their own) follows gravity, forces and contacts.
//
// The step (Physics.h) runs on the fixed physics step, in scaled time. Per step and body,
// in order:
//   1. a kinematic body takes the pose asked by MovePosition/MoveRotation (its velocity
//      for contacts is that move over the step); forces on it are dropped;
//   2. a non-kinematic body: v += (g + F/m + a) dt + J/m + dv, then v /= 1 + drag dt (g when
//      `useGravity`; F, a, J, dv the forces, accelerations, impulses and velocity changes
//      added since the last step); the same for the angular velocity with the torques
//      through the inertia tensor, angular drag, and the limit `maxAngularVelocity`;
//      frozen axes (constraints) are zeroed;
//   3. the centre of mass moves by v dt and the body turns by its angular velocity dt
//      (semi-implicit Euler), then a MovePosition/MoveRotation teleports it;
//   4. contacts against other colliders are resolved: the bodies are pushed apart along the
//      contact normal and the approaching velocity is removed (no bounce; friction 0.6).
// Nothing is applied between steps: velocity reads what the last step left (or what was
// set). Bodies do not sleep. The inertia tensor is that of a solid box around the body's
// colliders (a unit cube without colliders); the centre of mass is `centerOfMass` in the
// object's space (its origin by default).

#include <optional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

namespace Detail {
class PhysicsWorld;
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  Rigidbody& operator=(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Must be positive; another value is refused with an error line.
  void SetMass(float value);
  float Drag() const { return drag_; }
  void SetDrag(float value) { drag_ = value < 0.0f ? 0.0f : value; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value) { angularDrag_ = value < 0.0f ? 0.0f : value; }
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value) { maxAngularVelocity_ = value < 0.0f ? 0.0f : value; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool value) { useGravity_ = value; }
  bool IsKinematic() const { return isKinematic_; }
  // Becoming kinematic stops the body (velocities zeroed, pending forces dropped).
  void SetIsKinematic(bool value);
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool value) { detectCollisions_ = value; }
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value) { constraints_ = value; }

  Vector3 Velocity() const { return velocity_; }
  void SetVelocity(Vector3 value) { velocity_ = value; }
  // Radians per second about each world axis.
  Vector3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 value) { angularVelocity_ = value; }

  Vector3 CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(Vector3 local) { centerOfMass_ = local; }
  Vector3 WorldCenterOfMass() const;
  // The diagonal of the inertia tensor in the body's space (as the last step computed it,
  // or as it would now).
  Vector3 InertiaTensor() const;

  // The transform's pose; setting it teleports the body at once.
  Vector3 Position() const;
  void SetPosition(Vector3 value);
  Quaternion Rotation() const;
  void SetRotation(Quaternion value);
  // Moves the body to the pose at the next step (a kinematic body pushes what it meets).
  void MovePosition(Vector3 position) { movePosition_ = position; }
  void MoveRotation(Quaternion rotation) { moveRotation_ = rotation; }

  // Forces are applied at the next step (see the top). Kinematic bodies ignore them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force itself, plus the torque (point - centre of mass) x
  // force.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // A blast at `explosionPosition`: a force of `explosionForce` along the line from the
  // blast (lowered by `upwardsModifier`) to the body's centre of mass, scaled by 1 - d / r
  // for the distance d from the blast to the centre of mass; nothing beyond the radius. A
  // radius of 0 applies the full force at any distance. No torque.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  // The velocity of a world point moving with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // The settings and the motion a copy starts with (the forces of a step are not stored).
  static void VisitFields(System::FieldList<Rigidbody>& f) {
    f.NonPublic("mass", &Rigidbody::mass_).FormerlyNamed("m_Mass");
    f.NonPublic("drag", &Rigidbody::drag_).FormerlyNamed("m_Drag");
    f.NonPublic("angularDrag", &Rigidbody::angularDrag_).FormerlyNamed("m_AngularDrag");
    f.NonPublic("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
    f.NonPublic("useGravity", &Rigidbody::useGravity_).FormerlyNamed("m_UseGravity");
    f.NonPublic("isKinematic", &Rigidbody::isKinematic_).FormerlyNamed("m_IsKinematic");
    f.NonPublic("detectCollisions", &Rigidbody::detectCollisions_);
    f.NonPublic("constraints", &Rigidbody::constraints_).FormerlyNamed("m_Constraints");
    f.NonPublic("velocity", &Rigidbody::velocity_);
    f.NonPublic("angularVelocity", &Rigidbody::angularVelocity_);
    f.NonPublic("centerOfMass", &Rigidbody::centerOfMass_);
  }

 private:
  friend class Detail::PhysicsWorld;

  void ClearForces();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 centerOfMass_;
  // Added since the last step: linear (force, acceleration, impulse, velocity change) and
  // the same for the rotation.
  Vector3 force_, acceleration_, impulse_, velocityChange_;
  Vector3 torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_;
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
  // The inertia diagonal of the last step.
  Vector3 inertia_ = Vector3::One() * (1.0f / 6.0f);
  std::size_t slot_ = 0;
};

}  // namespace Engine
