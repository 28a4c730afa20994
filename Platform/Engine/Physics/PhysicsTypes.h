#pragma once
// The values the physics queries and bodies pass around: rays, hits, bounds, and the
// enumerations of trigger handling, force modes and body constraints.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Boxed.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A half-line: an origin and a unit direction (the constructor normalises it; a (nearly)
// zero direction stays zero and such a ray hits nothing).
struct Ray {
  Vector3 origin;
  Vector3 direction;

  constexpr Ray() = default;
  Ray(Vector3 originValue, Vector3 directionValue) : origin(originValue), direction(directionValue.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a ray cast found. `collider` is for immediate use (as lookups are); hold a
// `Ref<Collider>` across frames.
struct RaycastHit {
  Vector3 point;
  // The surface normal at the point, a unit vector facing the ray.
  Vector3 normal;
  // From the ray's origin to the point.
  float distance = 0.0f;
  Collider* collider = nullptr;

  // The collider's transform and object, and the body it belongs to (nullptr when none).
  Transform* GetTransform() const;
  GameObject* GetGameObject() const;
  Rigidbody* GetRigidbody() const;
};

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr Vector3 Size() const { return extents * 2.0f; }
  // Closed: points on the faces are inside.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& o) const {
    const Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

// Whether a query sees trigger colliders: as `Physics::QueriesHitTriggers()` says, never,
// or always.
enum class QueryTriggerInteraction : std::int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How `Rigidbody::AddForce` reads its vector: a force (mass times acceleration, spread over
// the step), an acceleration (mass ignored), an impulse (mass times velocity change, at
// once), or a velocity change (mass ignored).
enum class ForceMode : std::int32_t { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Axes along or about which a body does not move (world axes), combinable with `|`.
enum class RigidbodyConstraints : std::int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace Engine

template <>
struct System::EnumNames<Engine::RigidbodyConstraints> {
  using E = Engine::RigidbodyConstraints;
  static constexpr bool Flags = true;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::None, "None"},
      {E::FreezePositionX, "FreezePositionX"},
      {E::FreezePositionY, "FreezePositionY"},
      {E::FreezePositionZ, "FreezePositionZ"},
      {E::FreezeRotationX, "FreezeRotationX"},
      {E::FreezeRotationY, "FreezeRotationY"},
      {E::FreezeRotationZ, "FreezeRotationZ"},
      {E::FreezePosition, "FreezePosition"},
      {E::FreezeRotation, "FreezeRotation"},
      {E::FreezeAll, "FreezeAll"},
  };
};
