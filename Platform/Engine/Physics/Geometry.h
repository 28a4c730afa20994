#pragma once
// Internal to the physics stand-in: collider shapes placed in the world and the exact
// geometry on them (ray entry, containment, closest points, overlaps, penetration).
//
// All math is single precision, as the engine's vectors are. Shapes are convex: an oriented
// box, a sphere, or a capsule (a segment swept by a radius).

#include <cstdint>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"

namespace Engine::Detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// A world pose as the transform hierarchy gives it (see Transform): position, rotation, and
// the lossy scale.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();
  bool operator==(const WorldPose&) const = default;
};

// A collider in world space.
struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center;
  // Box: the unit axes of its faces. Capsule: axis[0] is the unit direction of its segment.
  Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  // Box: half the size along each axis.
  Vector3 half;
  // Sphere and capsule.
  float radius = 0.0f;
  // Capsule: half the length of the inner segment (0 for a capsule that is a sphere).
  float halfSegment = 0.0f;
  // The axis-aligned bounds.
  Vector3 min;
  Vector3 max;

  Vector3 SegmentStart() const { return center - axis[0] * halfSegment; }
  Vector3 SegmentEnd() const { return center + axis[0] * halfSegment; }
};

// Shapes from a collider's own values and its transform's world pose, as a real engine
// places them: the centre goes through the full pose; a box is scaled per axis and keeps the
// transform's rotation; a sphere takes the largest absolute scale; a capsule scales its
// height by its own axis and its radius by the larger of the two others.
WorldShape MakeBox(const WorldPose& pose, Vector3 center, Vector3 size);
WorldShape MakeSphere(const WorldPose& pose, Vector3 center, float radius);
// `direction`: 0 along the local x axis, 1 along y, 2 along z.
WorldShape MakeCapsule(const WorldPose& pose, Vector3 center, float radius, float height, std::int32_t direction);
void UpdateBounds(WorldShape& shape);

// A point of the pose's local space in the world.
Vector3 TransformPoint(const WorldPose& pose, Vector3 local);

// Whether the point lies inside the shape or within `tolerance` of its surface.
bool Contains(const WorldShape& shape, Vector3 point, float tolerance);

// The first point where a ray from outside the shape enters it, within `maxDistance`.
// `direction` is a unit vector. Entering through a box edge or corner gives the normal of the
// face whose slab the ray entered last (x before y before z on a tie).
bool RayEntry(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
              Vector3& normal);

// The point of the shape nearest to `point` (the point itself when it is inside).
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point);

// Whether the shape and the sphere touch or overlap.
bool OverlapsSphere(const WorldShape& shape, Vector3 center, float radius);

// How two shapes meet: `normal` points from b towards a (the way to push a out of b),
// `depth` is how far they overlap along it (negative: the gap between them, exact for pairs
// without boxes and a lower bound of the gap otherwise), `point` a point of the contact.
struct Penetration {
  Vector3 normal;
  Vector3 point;
  float depth = 0.0f;
};
// `gapLimit`: the work may stop as soon as the gap is known to exceed it (the depth is then
// below -gapLimit, and normal and point are not computed).
Penetration Penetrate(const WorldShape& a, const WorldShape& b, float gapLimit = 3.4e38f);

// The closest points of two segments [p0, p1] and [q0, q1].
void ClosestSegmentPoints(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point);

// Ray against an axis-aligned box: the entry and exit parameters of the ray's line inside it.
bool RayAabb(Vector3 origin, Vector3 direction, Vector3 min, Vector3 max, float maxDistance, float& enter);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Abs(float v) { return v < 0.0f ? -v : v; }
inline float Max3(float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
inline float Coord(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline Vector3 AbsVector(Vector3 v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }
inline Vector3 MinVector(Vector3 a, Vector3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
inline Vector3 MaxVector(Vector3 a, Vector3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }

}  // namespace Engine::Detail
