/*
 * Ties the collider components to the physics world and answers questions about a single collider.
 * Construction and destruction add and remove the collider there, and the shape setters store
 * their value and then report it through ShapeChanged. Queries about one collider take its
 * transform's pose at the time of the call, let the derived class turn that into a world shape in
 * ShapeAt, and pass the shape to the free geometry functions.
 */
#include "Platform/Engine/Physics/Collider.h"

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/PhysicsWorld.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

// The derived part does not exist yet at this point, so Add must not call ShapeAt, which is still
// pure virtual here. The same holds for Remove in the destructor.
Collider::Collider() { Detail::PhysicsWorld::Get().Add(*this); }

// A copy registers as a collider of its own. slot_ and serial_ are left out because they describe
// the original's registration.
Collider::Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {
  Detail::PhysicsWorld::Get().Add(*this);
}

Collider& Collider::operator=(const Collider& other) {
  if (this != &other) {
    Behaviour::operator=(other);
    // slot_ and serial_ stay untouched, since this object keeps its own registration and only
    // takes over the other's values.
    isTrigger_ = other.isTrigger_;
    ShapeChanged();
  }
  return *this;
}

Collider::~Collider() { Detail::PhysicsWorld::Get().Remove(*this); }

void Collider::ShapeChanged() { Detail::PhysicsWorld::Get().Changed(*this); }

Detail::WorldShape Collider::LiveShape() const {
  return ShapeAt(Detail::PhysicsWorld::ReadPose(GetTransform()));
}

Bounds Collider::GetBounds() const {
  if (IsDestroyed() || !IsEnabled() || !GetGameObject().ActiveInHierarchy()) return Bounds();
  const Detail::WorldShape shape = LiveShape();
  return Bounds::FromMinMax(shape.min, shape.max);
}

Rigidbody* Collider::AttachedRigidbody() const { return Detail::PhysicsWorld::Get().FindBody(GetTransform()); }

Vector3 Collider::ClosestPoint(Vector3 position) const { return Detail::ClosestPoint(LiveShape(), position); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
  // Written as a negated comparison so that a NaN distance is refused along with negative ones.
  if (ray.direction == Vector3::Zero() || !(maxDistance >= 0.0f)) return false;
  const Detail::WorldShape shape = LiveShape();
  // RayEntry expects an origin outside the shape, so starts inside or on it are turned away first.
  // hitInfo is written only on a hit.
  if (Detail::Contains(shape, ray.origin, Physics::RayStartTolerance)) return false;
  float distance;
  Vector3 normal;
  if (!Detail::RayEntry(shape, ray.origin, ray.direction, maxDistance, distance, normal)) return false;
  hitInfo.distance = distance;
  hitInfo.point = ray.GetPoint(distance);
  hitInfo.normal = normal;
  hitInfo.collider = const_cast<Collider*>(this);
  return true;
}

// ---------------------------------------------------------------------------------------

void BoxCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
  size_ = value;
  ShapeChanged();
}

Detail::WorldShape BoxCollider::ShapeAt(const Detail::WorldPose& pose) const {
  return Detail::MakeBox(pose, center_, size_);
}

void SphereCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

Detail::WorldShape SphereCollider::ShapeAt(const Detail::WorldPose& pose) const {
  return Detail::MakeSphere(pose, center_, radius_);
}

void CapsuleCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(std::int32_t value) {
  // A refused value leaves the former direction in place and does not notify the world.
  if (value < 0 || value > 2) {
    Debug::LogError("A capsule's direction is 0 (x), 1 (y) or 2 (z).");
    return;
  }
  direction_ = value;
  ShapeChanged();
}

Detail::WorldShape CapsuleCollider::ShapeAt(const Detail::WorldPose& pose) const {
  return Detail::MakeCapsule(pose, center_, radius_, height_, direction_);
}

// ---------------------------------------------------------------------------------------

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
GameObject* RaycastHit::GetGameObject() const { return collider ? &collider->GetGameObject() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

}  // namespace Engine
