/*
 * Holds a body's settings and motion and gathers what is applied to it until the physics step uses
 * it. AddForce and AddTorque feed four linear and four angular sums, one per force mode, and the
 * other Add methods reduce to these two. Constructors enter the body in the shared PhysicsWorld
 * and the destructor takes it out. The pose lives in the transform alone.
 */
#include "Platform/Engine/Physics/Rigidbody.h"

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/PhysicsWorld.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

namespace {

// The modes stay in separate sums because mass and step length act on them differently: for mass 2
// and a step of 0.02, a Force of 10 adds 0.1 to the velocity, an Impulse of 10 adds 5.
void Accumulate(ForceMode mode, Vector3 value, Vector3& force, Vector3& acceleration, Vector3& impulse,
                Vector3& velocityChange) {
  switch (mode) {
    case ForceMode::Force:
      force += value;
      break;
    case ForceMode::Acceleration:
      acceleration += value;
      break;
    case ForceMode::Impulse:
      impulse += value;
      break;
    case ForceMode::VelocityChange:
      velocityChange += value;
      break;
  }
}

}  // namespace

Rigidbody::Rigidbody() { Detail::PhysicsWorld::Get().Add(*this); }

Rigidbody::Rigidbody(const Rigidbody& other) : Component(other) {
  *this = other;
  Detail::PhysicsWorld::Get().Add(*this);
}

// Pending forces, pending moves, the last inertia and slot_ stay as they are in the target. A new
// setting must be added both here and in VisitFields.
Rigidbody& Rigidbody::operator=(const Rigidbody& other) {
  if (this == &other) return *this;
  Component::operator=(other);
  mass_ = other.mass_;
  drag_ = other.drag_;
  angularDrag_ = other.angularDrag_;
  maxAngularVelocity_ = other.maxAngularVelocity_;
  useGravity_ = other.useGravity_;
  isKinematic_ = other.isKinematic_;
  detectCollisions_ = other.detectCollisions_;
  constraints_ = other.constraints_;
  velocity_ = other.velocity_;
  angularVelocity_ = other.angularVelocity_;
  centerOfMass_ = other.centerOfMass_;
  return *this;
}

Rigidbody::~Rigidbody() { Detail::PhysicsWorld::Get().Remove(*this); }

void Rigidbody::SetMass(float value) {
  // Written as a negation so that NaN is refused too.
  if (!(value > 0.0f)) {
    Debug::LogError("A body's mass must be positive.");
    return;
  }
  mass_ = value;
}

void Rigidbody::SetIsKinematic(bool value) {
  if (value == isKinematic_) return;
  isKinematic_ = value;
  if (value) {
    velocity_ = Vector3::Zero();
    angularVelocity_ = Vector3::Zero();
    // Sums gathered earlier would otherwise still apply if the body turned non-kinematic again
    // before the next step.
    ClearForces();
  }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * centerOfMass_;
}

Vector3 Rigidbody::InertiaTensor() const { return Detail::PhysicsWorld::Get().InertiaOf(*this); }

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
void Rigidbody::SetPosition(Vector3 value) { GetTransform().SetPosition(value); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetRotation(Quaternion value) { GetTransform().SetRotation(value); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  Accumulate(mode, force, force_, acceleration_, impulse_, velocityChange_);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(GetTransform().Rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_) return;
  Accumulate(mode, torque, torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (isKinematic_) return;
  AddForce(force, mode);
  // A force whose line passes through the centre of mass gives a zero torque.
  AddTorque(Vector3::Cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  const Vector3 com = WorldCenterOfMass();
  const float distance = (com - explosionPosition).Magnitude();
  float falloff = 1.0f;
  // A radius of 10 and a distance of 4 give a falloff of 0.6; at the radius itself it reaches 0. A
  // negative radius counts as 0.
  if (explosionRadius > 0.0f) {
    if (distance > explosionRadius) return;
    falloff = 1.0f - distance / explosionRadius;
  }
  // Only the direction uses the lowered point; the distance above is measured from the real one.
  const Vector3 apparent = explosionPosition - Vector3::Up() * upwardsModifier;
  const Vector3 direction = (com - apparent).Normalized();
  AddForce(direction * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

void Rigidbody::ClearForces() {
  force_ = acceleration_ = impulse_ = velocityChange_ = Vector3::Zero();
  torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vector3::Zero();
}

}  // namespace Engine
