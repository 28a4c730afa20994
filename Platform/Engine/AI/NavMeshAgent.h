#pragma once
// An agent that walks its object along paths on the navigation mesh (NavMesh.h).
//
// - An enabled agent on an active object is placed on the mesh (its object moved to the
//   nearest point of the free space, within NavMesh::ProjectionDistance) at its first use or
//   frame; otherwise a warning is written and it stays off the mesh until it can be placed.
//   Disabling it (or its object) takes it off the mesh and clears its path.
// - `SetDestination` plans at once (no pending state) and the agent walks from the next
//   frame. Path calls on an agent that is disabled or off the mesh write an error line and
//   do nothing (false).
// - Every frame, after Update and the routines (before LateUpdate), each agent in the order
//   they were made, on the frame's scaled time dt:
//   1. when its path's holes changed, it re-plans to the same destination;
//   2. its speed goes towards the wanted speed by at most `acceleration` x dt: the wanted
//      speed is `speed`, with auto-braking min(speed, sqrt(2 acceleration d)) for the
//      distance d left to the stopping point (`stoppingDistance` before the end), and 0
//      when stopped (`isStopped`), without a path, or arrived;
//   3. it moves speed x dt along the path's corners (never past the stopping point), so
//      it stays on the planned free path and walks exactly its length; the object's
//      position is set (the floor's height plus `baseOffset`);
//   4. `velocity` is the move over dt; with `updateRotation` the object turns about the
//      vertical axis towards the move by at most `angularSpeed` degrees per second.
//   Agents do not avoid each other.
// - `remainingDistance` is the distance along the path from the agent to its end (0 without
//   a path); `destination` is the path's end, or the agent's position without a path.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

namespace Detail {
class NavMeshWorld;
}

class NavMeshAgent final : public Behaviour {
 public:
  NavMeshAgent();
  NavMeshAgent(const NavMeshAgent& other);
  NavMeshAgent& operator=(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float Speed() const { return speed_; }
  void SetSpeed(float value) { speed_ = value < 0.0f ? 0.0f : value; }
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float value) { angularSpeed_ = value < 0.0f ? 0.0f : value; }
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float value) { acceleration_ = value < 0.0f ? 0.0f : value; }
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float value) { stoppingDistance_ = value < 0.0f ? 0.0f : value; }
  bool AutoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool value) { autoBraking_ = value; }
  float BaseOffset() const { return baseOffset_; }
  void SetBaseOffset(float value) { baseOffset_ = value; }
  float Radius() const { return radius_; }
  void SetRadius(float value) { radius_ = value; }
  float Height() const { return height_; }
  void SetHeight(float value) { height_ = value; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool value) { updateRotation_ = value; }

  bool SetDestination(Vector3 target);
  Vector3 Destination() const;
  bool CalculatePath(Vector3 target, NavMeshPath& path);
  // Follows a path computed before (its end becomes the destination).
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  // Moves the agent to the point of the mesh nearest to `position`; clears its path.
  bool Warp(Vector3 position);

  bool IsStopped() const { return isStopped_; }
  void SetIsStopped(bool value);

  bool HasPath() const { return !corners_.empty(); }
  bool PathPending() const { return false; }
  NavMeshPathStatus PathStatus() const { return status_; }
  // The remaining path: the agent's position, then the corners still ahead.
  NavMeshPath Path() const;
  float RemainingDistance() const;
  // The corner the agent walks towards (its position without a path).
  Vector3 SteeringTarget() const;
  Vector3 Velocity() const { return velocity_; }
  // The velocity the agent wants: towards the next corner at the wanted speed.
  Vector3 DesiredVelocity() const;
  bool IsOnNavMesh() const;

  static void VisitFields(System::FieldList<NavMeshAgent>& f) {
    f.NonPublic("speed", &NavMeshAgent::speed_).FormerlyNamed("m_Speed");
    f.NonPublic("angularSpeed", &NavMeshAgent::angularSpeed_).FormerlyNamed("m_AngularSpeed");
    f.NonPublic("acceleration", &NavMeshAgent::acceleration_).FormerlyNamed("m_Acceleration");
    f.NonPublic("stoppingDistance", &NavMeshAgent::stoppingDistance_).FormerlyNamed("m_StoppingDistance");
    f.NonPublic("autoBraking", &NavMeshAgent::autoBraking_).FormerlyNamed("m_AutoBraking");
    f.NonPublic("baseOffset", &NavMeshAgent::baseOffset_).FormerlyNamed("m_BaseOffset");
    f.NonPublic("radius", &NavMeshAgent::radius_).FormerlyNamed("m_Radius");
    f.NonPublic("height", &NavMeshAgent::height_).FormerlyNamed("m_Height");
    f.NonPublic("updateRotation", &NavMeshAgent::updateRotation_);
    f.NonPublic("isStopped", &NavMeshAgent::isStopped_);
  }

 private:
  friend class Detail::NavMeshWorld;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  float baseOffset_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  // Run-time state.
  bool placed_ = false;
  bool warned_ = false;
  std::vector<Vector3> corners_;  // still ahead, the last one is the destination
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 target_;                // what SetDestination was given
  std::uint64_t meshVersion_ = 0;
  float currentSpeed_ = 0.0f;
  Vector3 velocity_;
  std::size_t slot_ = 0;
};

}  // namespace Engine
