/*
 * Holds one agent's settings and remaining path, and leaves registration, placement and planning
 * to the shared NavMeshWorld. Path changes first ask the world whether the agent is usable, then
 * hand it a path to follow. Destination, remaining distance and steering are all derived from the
 * corners still ahead. Corners lie at floor height, so the base offset is taken off the object's
 * position wherever the two are compared or a plan starts.
 */
#include "Platform/Engine/AI/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "Platform/Engine/AI/NavMeshWorld.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

namespace {
Detail::NavMeshWorld& World() { return Detail::NavMeshWorld::Get(); }
}  // namespace

NavMeshAgent::NavMeshAgent() { World().Add(*this); }

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) : Behaviour(other) {
  *this = other;
  // Assignment does not register, so the copy must be added as an agent of its own.
  World().Add(*this);
}

NavMeshAgent& NavMeshAgent::operator=(const NavMeshAgent& other) {
  if (this == &other) return *this;
  Behaviour::operator=(other);
  // Only settings are copied, the stopped flag among them. Path, velocity, placement and slot_ are
  // left out: an assigned agent keeps its own, and a newly copied one starts from the defaults.
  speed_ = other.speed_;
  angularSpeed_ = other.angularSpeed_;
  acceleration_ = other.acceleration_;
  stoppingDistance_ = other.stoppingDistance_;
  autoBraking_ = other.autoBraking_;
  baseOffset_ = other.baseOffset_;
  radius_ = other.radius_;
  height_ = other.height_;
  updateRotation_ = other.updateRotation_;
  isStopped_ = other.isStopped_;
  return *this;
}

// Matches the registration made by both constructors, so the world is not left with a destroyed
// agent.
NavMeshAgent::~NavMeshAgent() { World().Remove(*this); }

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!World().Usable(*this, "SetDestination")) return false;
  NavMeshPath path;
  // Planning into a local path means a failed plan leaves the corners and target_ of the current
  // one in place.
  if (!World().Plan(GetTransform().Position() - Vector3::Up() * baseOffset_, target, path)) return false;
  World().Follow(*this, path);
  // Keeps the point as requested; the last corner may differ from it when the target was taken
  // onto the mesh or the path is partial.
  target_ = target;
  return true;
}

Vector3 NavMeshAgent::Destination() const {
  // On a partial path this is the reachable end, not the point that was asked for.
  if (HasPath()) return corners_.back();
  return GetTransform().Position() - Vector3::Up() * baseOffset_;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
  path.ClearCorners();
  if (!World().Usable(*this, "CalculatePath")) return false;
  return World().Plan(GetTransform().Position() - Vector3::Up() * baseOffset_, target, path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  if (!World().Usable(*this, "SetPath")) return false;
  // An unusable path is not merely refused: the path being followed is dropped as well.
  if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
    ResetPath();
    return false;
  }
  World().Follow(*this, path);
  target_ = path.corners.back();
  return true;
}

void NavMeshAgent::ResetPath() {
  if (!World().Usable(*this, "ResetPath")) return;
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  velocity_ = Vector3::Zero();
  currentSpeed_ = 0.0f;
}

bool NavMeshAgent::Warp(Vector3 position) {
  // Being off the mesh is no obstacle here, unlike for the path calls, so a warp can bring a stray
  // agent back.
  if (!IsAttached() || IsDestroyed() || !IsEnabled() || !GetGameObject().ActiveInHierarchy()) return false;
  GetTransform().SetPosition(position);
  // Placement and path belong to the former position, so they are dropped before placing again.
  // The object has already moved by then, even if placing fails.
  placed_ = false;
  warned_ = false;
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  velocity_ = Vector3::Zero();
  currentSpeed_ = 0.0f;
  return World().Place(*this, true);
}

void NavMeshAgent::SetIsStopped(bool value) {
  if (!World().Usable(*this, "isStopped")) return;
  isStopped_ = value;
}

NavMeshPath NavMeshAgent::Path() const {
  NavMeshPath path;
  if (!HasPath()) return path;
  path.corners.push_back(GetTransform().Position() - Vector3::Up() * baseOffset_);
  path.corners.insert(path.corners.end(), corners_.begin(), corners_.end());
  path.status = status_;
  return path;
}

float NavMeshAgent::RemainingDistance() const {
  if (!HasPath()) return 0.0f;
  Vector3 from = GetTransform().Position() - Vector3::Up() * baseOffset_;
  float length = 0.0f;
  for (const Vector3& corner : corners_) {
    // From (0, 0, 0) with corners (3, 0, 0) and (3, 0, 4) the sum is 3 + 4 = 7, not the straight
    // 5.
    length += (corner - from).Magnitude();
    from = corner;
  }
  return length;
}

Vector3 NavMeshAgent::SteeringTarget() const {
  if (!HasPath()) return GetTransform().Position() - Vector3::Up() * baseOffset_;
  return corners_.front();
}

Vector3 NavMeshAgent::DesiredVelocity() const {
  if (!HasPath() || isStopped_) return Vector3::Zero();
  const Vector3 to = corners_.front() - (GetTransform().Position() - Vector3::Up() * baseOffset_);
  const float remaining = RemainingDistance();
  // Besides ending the walk at the stopping point, this keeps the distance under the square root
  // positive.
  if (remaining <= stoppingDistance_ + 1e-5f) return Vector3::Zero();
  float wanted = speed_;
  // The highest speed from which braking at acceleration_ still ends at the stopping point. With
  // the defaults (speed 3.5, acceleration 8), 0.25 left gives sqrt(4) = 2, while 1 left gives
  // sqrt(16) = 4, capped to 3.5.
  if (autoBraking_) wanted = std::min(wanted, std::sqrt(2.0f * acceleration_ * (remaining - stoppingDistance_)));
  return to.Normalized() * wanted;
}

bool NavMeshAgent::IsOnNavMesh() const {
  // placed_ is a stored flag, so the present state is tested as well; attachment comes before the
  // game object is asked for.
  return placed_ && IsAttached() && IsEnabled() && !IsDestroyed() && GetGameObject().ActiveInHierarchy();
}

}  // namespace Engine
