/*
 * Places boxes, spheres and capsules in the world and computes ray hits, nearest points, overlaps
 * and penetration on them. The Make functions turn a pose and a collider's own values into a
 * WorldShape and finish with UpdateBounds, and the queries then work on that shape alone. Box work
 * happens in the box's own frame, where the box is axis-aligned and centred at the origin. Spheres
 * are treated as capsules with a segment of no length wherever pairs are compared, so Penetrate
 * needs just three pair routines. Nothing here keeps state between calls.
 */
#include "Platform/Engine/Physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine::Detail {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

Vector3 UnitAxis(std::int32_t index) {
  return index == 0 ? Vector3::Right() : (index == 2 ? Vector3::Forward() : Vector3::Up());
}

// The axes are orthonormal, so dot products undo the rotation and distances measured in the local
// frame equal world distances. FromLocal is the inverse.
Vector3 ToLocal(const WorldShape& box, Vector3 point) {
  const Vector3 d = point - box.center;
  return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 FromLocal(const WorldShape& box, Vector3 local) {
  return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

// Squared distance from a local point to a box of half extents h centred at the origin.
float DistanceSqToBox(Vector3 p, Vector3 h) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float v = Coord(p, i);
    const float e = Coord(h, i);
    const float out = v > e ? v - e : (v < -e ? -e - v : 0.0f);
    sum += out * out;
  }
  return sum;
}

Vector3 ClampToBox(Vector3 p, Vector3 h) {
  return {Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)};
}

// The parameter in [0, 1] of the point of segment a + t d (local to a box of half extents
// h) nearest to the box. The squared distance is piecewise quadratic and convex in t: its
// pieces break where the segment crosses a face plane, and each piece has its minimum in
// closed form.
float SegmentBoxParameter(Vector3 a, Vector3 d, Vector3 h) {
  // Room for the two ends plus two face planes on each of three axes. With a.x = -3, d.x = 4 and
  // h.x = 1 the planes give t = 0.5 and t = 1, and only 0.5 is added because 1 is already there.
  std::array<float, 8> cuts{};
  std::size_t count = 0;
  cuts[count++] = 0.0f;
  cuts[count++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float di = Coord(d, i);
    if (di == 0.0f) continue;
    const float ai = Coord(a, i);
    const float hi = Coord(h, i);
    for (float plane : {-hi, hi}) {
      const float t = (plane - ai) / di;
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  // At most 8 values: an insertion sort.
  for (std::size_t i = 1; i < count; ++i) {
    const float v = cuts[i];
    std::size_t j = i;
    for (; j > 0 && cuts[j - 1] > v; --j) cuts[j] = cuts[j - 1];
    cuts[j] = v;
  }
  float bestT = 0.0f;
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const float t0 = cuts[k];
    const float t1 = cuts[k + 1];
    // No face plane is crossed inside a piece, so its middle tells for the whole piece on which
    // side of each slab the segment lies.
    const float mid = 0.5f * (t0 + t1);
    float num = 0.0f;
    float den = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float ai = Coord(a, i);
      const float di = Coord(d, i);
      const float hi = Coord(h, i);
      const float v = ai + mid * di;
      float s = 0.0f;
      if (v > hi) s = 1.0f;
      if (v < -hi) s = -1.0f;
      if (s == 0.0f) continue;
      // An axis outside the slab adds (ai + t * di - s * hi) squared to the distance. Setting the
      // derivative of the sum to zero gives t = -num / den, which is then clamped to the piece.
      // Axes inside the slab add nothing and are skipped.
      num += di * (ai - s * hi);
      den += di * di;
    }
    // A piece along which the distance does not change (parallel to a face): its middle.
    const float t = den > 0.0f ? Clamp(-num / den, t0, t1) : mid;
    const float value = DistanceSqToBox(a + d * t, h);
    // The strict comparison keeps the earliest piece when several reach the same distance.
    if (value < best) {
      best = value;
      bestT = t;
    }
  }
  return bestT;
}

// Needs a unit direction. It finds the nearest approach to the centre and steps back by half the
// chord: from (0, 0, -5) along +z towards a unit sphere at the origin, tc is 5, gap is 1 and the
// hit is at 4. A negative hit means the sphere is behind the origin or encloses it, and both count
// as a miss.
bool RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius, float& t, Vector3& normal) {
  const Vector3 oc = origin - center;
  const float along = Vector3::Dot(oc, direction);
  // The ray's nearest approach to the centre, measured along the ray.
  const float tc = -along;
  const Vector3 q = oc + direction * tc;
  const float gap = radius * radius - q.SqrMagnitude();
  if (gap < 0.0f) return false;
  const float hit = tc - std::sqrt(gap);
  if (hit < 0.0f) return false;
  t = hit;
  normal = (origin + direction * hit - center).Normalized();
  return true;
}

std::array<Vector3, 8> BoxCorners(const WorldShape& box) {
  std::array<Vector3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the signs, so i = 5 is the corner at +x, -y, +z.
    const float sx = (i & 1) ? 1.0f : -1.0f;
    const float sy = (i & 2) ? 1.0f : -1.0f;
    const float sz = (i & 4) ? 1.0f : -1.0f;
    corners[static_cast<std::size_t>(i)] = box.center + box.axis[0] * (sx * box.half.x) +
                                           box.axis[1] * (sy * box.half.y) + box.axis[2] * (sz * box.half.z);
  }
  return corners;
}

// The average of the box's corners that reach furthest along `direction`.
Vector3 SupportFeature(const WorldShape& box, Vector3 direction) {
  const auto corners = BoxCorners(box);
  float best = -Infinity;
  for (const Vector3& c : corners) best = std::max(best, Vector3::Dot(c, direction));
  // The tolerance grows with the box so that rounding does not split the corners of one face or
  // edge. Depending on the direction, the average is then a corner, the middle of an edge or the
  // centre of a face. For finite input the corner that set best always passes, so count is at
  // least 1.
  const float tolerance = 1e-3f * (1.0f + Max3(box.half.x, box.half.y, box.half.z));
  Vector3 sum;
  int count = 0;
  for (const Vector3& c : corners) {
    if (Vector3::Dot(c, direction) >= best - tolerance) {
      sum += c;
      ++count;
    }
  }
  return sum / static_cast<float>(count);
}

// Half the length of the box's projection on a unit axis. A cube with half extents of 0.5 measured
// along the diagonal between its x and y axes gives 0.5 * 0.707 * 2 = 0.707.
float BoxRadiusAlong(const WorldShape& box, Vector3 axis) {
  return box.half.x * Abs(Vector3::Dot(axis, box.axis[0])) + box.half.y * Abs(Vector3::Dot(axis, box.axis[1])) +
         box.half.z * Abs(Vector3::Dot(axis, box.axis[2]));
}

void RoundSegment(const WorldShape& s, Vector3& p0, Vector3& p1) {
  if (s.kind == ShapeKind::Capsule) {
    p0 = s.SegmentStart();
    p1 = s.SegmentEnd();
  } else {
    p0 = p1 = s.center;
  }
}

Penetration RoundRound(const WorldShape& a, const WorldShape& b) {
  Vector3 a0, a1, b0, b1, pa, pb;
  RoundSegment(a, a0, a1);
  RoundSegment(b, b0, b1);
  ClosestSegmentPoints(a0, a1, b0, b1, pa, pb);
  Vector3 d = pa - pb;
  float dist = d.Magnitude();
  Penetration result;
  // When the segments cross or coincide, their difference has no usable direction. The line
  // between the centres stands in, and if those coincide too, up does, so the normal is always of
  // unit length.
  if (dist > 1e-6f) {
    result.normal = d / dist;
  } else {
    const Vector3 centres = a.center - b.center;
    result.normal = centres.SqrMagnitude() > 1e-12f ? centres.Normalized() : Vector3::Up();
    dist = 0.0f;
  }
  result.depth = a.radius + b.radius - dist;
  // The point lies halfway through the overlap, or halfway across the gap. With both radii 1 and
  // the segments 1.5 apart, depth is 0.5 and the point sits 0.75 from b's segment.
  result.point = pb + result.normal * (b.radius - 0.5f * result.depth);
  return result;
}

// A box (b) and a sphere or capsule (round); the normal points from the box to the round shape.
Penetration BoxRound(const WorldShape& box, const WorldShape& round) {
  Vector3 s0, s1;
  RoundSegment(round, s0, s1);
  const Vector3 a = ToLocal(box, s0);
  const Vector3 d = ToLocal(box, s1) - a;
  const float t = SegmentBoxParameter(a, d, box.half);
  const Vector3 local = a + d * t;
  const Vector3 onBoxLocal = ClampToBox(local, box.half);
  const Vector3 gapLocal = local - onBoxLocal;
  const float dist = gapLocal.Magnitude();
  Penetration result;
  // The segment is outside the box, so the nearest points give the exact direction. Depth turns
  // negative once the distance exceeds the radius.
  if (dist > 1e-6f) {
    const Vector3 onBox = FromLocal(box, onBoxLocal);
    const Vector3 onSegment = FromLocal(box, local);
    result.normal = (onSegment - onBox) / dist;
    result.depth = round.radius - dist;
    result.point = onBox;
    return result;
  }
  // The segment reaches into the box: separate along the axis of least overlap, the box's
  // face axes first and the axes across the segment when clearly better.
  const Vector3 between = round.center - box.center;
  const Vector3 u = round.kind == ShapeKind::Capsule ? round.axis[0] : Vector3::Zero();
  // Signed gap between the two projections on a unit axis, negative while they overlap. The
  // largest value therefore marks the least overlap: of -0.5, -2 and -3, the first wins and depth
  // becomes 0.5.
  auto separation = [&](Vector3 axis) {
    return Abs(Vector3::Dot(between, axis)) -
           (BoxRadiusAlong(box, axis) + round.halfSegment * Abs(Vector3::Dot(axis, u)) + round.radius);
  };
  Vector3 bestAxis = box.axis[0];
  float best = -Infinity;
  for (const Vector3& axis : box.axis) {
    const float s = separation(axis);
    if (s > best) {
      best = s;
      bestAxis = axis;
    }
  }
  if (round.kind == ShapeKind::Capsule && round.halfSegment > 0.0f) {
    for (const Vector3& boxAxis : box.axis) {
      const Vector3 cross = Vector3::Cross(u, boxAxis);
      // A capsule nearly parallel to a box axis gives a cross product too short to normalize
      // reliably.
      if (cross.SqrMagnitude() < 1e-6f) continue;
      const Vector3 axis = cross.Normalized();
      const float s = separation(axis);
      if (s > best + 1e-4f) {
        best = s;
        bestAxis = axis;
      }
    }
  }
  result.normal = Vector3::Dot(between, bestAxis) >= 0.0f ? bestAxis : -bestAxis;
  result.depth = -best;
  result.point = FromLocal(box, local);
  return result;
}

// Separating axis test over the three face axes of each box and the nine cross products of their
// edges. The axis with the largest signed gap gives the normal and depth, and the first gap above
// gapLimit ends the work.
Penetration BoxBox(const WorldShape& a, const WorldShape& b, float gapLimit) {
  const Vector3 between = a.center - b.center;
  float best = -Infinity;
  Vector3 bestAxis = Vector3::Up();
  int source = 0;  // 0: a face of b, 1: a face of a, 2: an edge pair
  auto consider = [&](Vector3 axis, int from, float bias) {
    const float s = Abs(Vector3::Dot(between, axis)) - (BoxRadiusAlong(a, axis) + BoxRadiusAlong(b, axis));
    // Later candidates must win by a margin, so rounding among near ties does not switch the kind
    // of contact. With a face at -0.2, an edge pair at -0.19995 is refused because it does not
    // exceed -0.1999.
    if (s > best + bias) {
      best = s;
      bestAxis = axis;
      source = from;
    }
    return best > gapLimit;
  };
  Penetration result;
  auto apart = [&] {
    result.depth = -best;
    return result;
  };
  for (const Vector3& axis : b.axis) {
    if (consider(axis, 0, 0.0f)) return apart();
  }
  for (const Vector3& axis : a.axis) {
    if (consider(axis, 1, 1e-5f)) return apart();
  }
  for (const Vector3& ea : a.axis) {
    for (const Vector3& eb : b.axis) {
      const Vector3 cross = Vector3::Cross(ea, eb);
      // Nearly parallel edges give no dependable direction, so the pair is skipped.
      if (cross.SqrMagnitude() < 1e-6f) continue;
      if (consider(cross.Normalized(), 2, 1e-4f)) return apart();
    }
  }
  result.normal = Vector3::Dot(between, bestAxis) >= 0.0f ? bestAxis : -bestAxis;
  result.depth = -best;
  const Vector3 ofA = SupportFeature(a, -result.normal);
  const Vector3 ofB = SupportFeature(b, result.normal);
  // If the axis is a face of one box, the contact is the part of the other box that reaches
  // deepest towards it. For an edge pair it is the middle between the two deepest features.
  result.point = source == 0 ? ofA : (source == 1 ? ofB : (ofA + ofB) * 0.5f);
  return result;
}

}  // namespace

Vector3 TransformPoint(const WorldPose& pose, Vector3 local) {
  // Scale comes first, then rotation, then translation. Another order would skew the offset under
  // uneven scale.
  return pose.rotation * Vector3::Scale(pose.scale, local) + pose.position;
}

// Call this after the centre, axes and sizes are set, because it derives min and max from them.
void UpdateBounds(WorldShape& shape) {
  Vector3 extents;
  Vector3 low = shape.center;
  Vector3 high = shape.center;
  switch (shape.kind) {
    case ShapeKind::Box:
      for (int i = 0; i < 3; ++i) {
        // Reach of the rotated box along one world axis. With half extents of 1 and a turn of 45
        // degrees about z, x gets 0.707 + 0.707 = 1.414.
        const float e = Abs(Coord(shape.axis[0], i)) * shape.half.x +
                        Abs(Coord(shape.axis[1], i)) * shape.half.y +
                        Abs(Coord(shape.axis[2], i)) * shape.half.z;
        (i == 0 ? extents.x : (i == 1 ? extents.y : extents.z)) = e;
      }
      break;
    case ShapeKind::Sphere:
      extents = {shape.radius, shape.radius, shape.radius};
      break;
    case ShapeKind::Capsule: {
      const Vector3 p0 = shape.SegmentStart();
      const Vector3 p1 = shape.SegmentEnd();
      const Vector3 r{shape.radius, shape.radius, shape.radius};
      shape.min = MinVector(p0, p1) - r;
      shape.max = MaxVector(p0, p1) + r;
      // The segment's two ends already fix both bounds, so the symmetric extents below do not
      // apply.
      return;
    }
  }
  shape.min = low - extents;
  shape.max = high + extents;
}

WorldShape MakeBox(const WorldPose& pose, Vector3 center, Vector3 size) {
  WorldShape shape;
  shape.kind = ShapeKind::Box;
  shape.center = TransformPoint(pose, center);
  shape.axis[0] = pose.rotation * Vector3::Right();
  shape.axis[1] = pose.rotation * Vector3::Up();
  shape.axis[2] = pose.rotation * Vector3::Forward();
  // The axes stay unit vectors and half carries the scale. Taking absolute values keeps the half
  // sizes from going negative: scale 2 with size -3 gives 3.
  shape.half = AbsVector(Vector3::Scale(pose.scale, size)) * 0.5f;
  UpdateBounds(shape);
  return shape;
}

WorldShape MakeSphere(const WorldPose& pose, Vector3 center, float radius) {
  WorldShape shape;
  shape.kind = ShapeKind::Sphere;
  shape.center = TransformPoint(pose, center);
  const Vector3 s = AbsVector(pose.scale);
  shape.radius = Abs(radius) * Max3(s.x, s.y, s.z);
  UpdateBounds(shape);
  return shape;
}

WorldShape MakeCapsule(const WorldPose& pose, Vector3 center, float radius, float height, std::int32_t direction) {
  WorldShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = TransformPoint(pose, center);
  // An index out of range falls back to the y axis.
  const std::int32_t axis = direction < 0 || direction > 2 ? 1 : direction;
  const Vector3 s = AbsVector(pose.scale);
  const float along = Coord(s, axis);
  const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  shape.radius = Abs(radius) * across;
  const float worldHeight = Abs(height) * along;
  // Height includes both round ends, so radius 0.5 and height 2 at scale 1 leave a half segment of
  // 0.5. A height below the diameter leaves 0, which makes the capsule a sphere.
  shape.halfSegment = std::max(0.0f, 0.5f * worldHeight - shape.radius);
  shape.axis[0] = pose.rotation * UnitAxis(axis);
  shape.axis[1] = Vector3::Zero();
  shape.axis[2] = Vector3::Zero();
  UpdateBounds(shape);
  return shape;
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point) {
  const Vector3 ab = b - a;
  const float len = ab.SqrMagnitude();
  // len is the squared length, which turns the dot product below into a fraction of the segment. A
  // segment without length returns here, before the division.
  if (len <= 0.0f) return a;
  const float t = Clamp(Vector3::Dot(point - a, ab) / len, 0.0f, 1.0f);
  return a + ab * t;
}

void ClosestSegmentPoints(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
  constexpr float tiny = 1e-12f;
  const Vector3 d1 = p1 - p0;
  const Vector3 d2 = q1 - q0;
  const Vector3 r = p0 - q0;
  const float a = d1.SqrMagnitude();
  const float e = d2.SqrMagnitude();
  const float f = Vector3::Dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= tiny && e <= tiny) {
    // Both are points.
  } else if (a <= tiny) {
    t = Clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= tiny) {
      s = Clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // denom vanishes for parallel segments, where many pairs are equally near, and s then starts
      // at 0.
      s = denom > tiny ? Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // t was computed for an unlimited second line. Once it is clamped to an end, s must be
      // solved again for that end. For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), t comes out as -0.5
      // and is set to 0, and s becomes 0.5.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

bool Contains(const WorldShape& shape, Vector3 point, float tolerance) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Vector3 local = ToLocal(shape, point);
      return Abs(local.x) <= shape.half.x + tolerance && Abs(local.y) <= shape.half.y + tolerance &&
             Abs(local.z) <= shape.half.z + tolerance;
    }
    case ShapeKind::Sphere: {
      const float r = shape.radius + tolerance;
      return (point - shape.center).SqrMagnitude() <= r * r;
    }
    case ShapeKind::Capsule: {
      const float r = shape.radius + tolerance;
      return (point - ClosestPointOnSegment(shape.SegmentStart(), shape.SegmentEnd(), point)).SqrMagnitude() <= r * r;
    }
  }
  return false;
}

bool RayEntry(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
              Vector3& normal) {
  float t = Infinity;
  Vector3 n;
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Vector3 o = ToLocal(shape, origin);
      const Vector3 d{Vector3::Dot(direction, shape.axis[0]), Vector3::Dot(direction, shape.axis[1]),
                      Vector3::Dot(direction, shape.axis[2])};
      // The ray is inside the box while it is inside all three slabs, so the latest entry and the
      // earliest exit decide. With half size 1, origin -5 and direction 1 on an axis, that slab
      // spans 4 to 6.
      float enter = -Infinity;
      float exit = Infinity;
      int enterAxis = -1;
      for (int i = 0; i < 3; ++i) {
        const float oi = Coord(o, i);
        const float di = Coord(d, i);
        const float hi = Coord(shape.half, i);
        // A ray parallel to the slab never crosses its planes. It misses if it starts outside and
        // otherwise puts no limit on the interval, and dividing by zero is avoided.
        if (di == 0.0f) {
          if (Abs(oi) > hi) return false;
          continue;
        }
        float t1 = (-hi - oi) / di;
        float t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
          enter = t1;
          enterAxis = i;
        }
        if (t2 < exit) exit = t2;
        if (enter > exit) return false;
      }
      // A negative entry means the box is behind the origin or contains it.
      if (enterAxis < 0 || enter < 0.0f) return false;
      t = enter;
      n = Coord(d, enterAxis) > 0.0f ? -shape.axis[enterAxis] : shape.axis[enterAxis];
      break;
    }
    case ShapeKind::Sphere:
      if (!RaySphere(origin, direction, shape.center, shape.radius, t, n)) return false;
      break;
    case ShapeKind::Capsule: {
      const Vector3 p0 = shape.SegmentStart();
      const Vector3 p1 = shape.SegmentEnd();
      const Vector3 u = shape.axis[0];
      const float length = 2.0f * shape.halfSegment;
      if (length > 0.0f) {
        // The side: the infinite cylinder around the segment, kept between its ends.
        const Vector3 oc = origin - p0;
        const float ocAlong = Vector3::Dot(oc, u);
        const float dAlong = Vector3::Dot(direction, u);
        const Vector3 ocAcross = oc - u * ocAlong;
        const Vector3 dAcross = direction - u * dAlong;
        const float a = dAcross.SqrMagnitude();
        // A ray along the axis cannot enter through the side, so the end spheres decide alone.
        if (a > 1e-12f) {
          const float b = Vector3::Dot(ocAcross, dAcross);
          const float c = ocAcross.SqrMagnitude() - shape.radius * shape.radius;
          const float disc = b * b - a * c;
          if (disc >= 0.0f) {
            const float hit = (-b - std::sqrt(disc)) / a;
            const float along = ocAlong + hit * dAlong;
            // Beyond the segment's ends the infinite cylinder is not part of the capsule, so such
            // a hit is dropped.
            if (hit >= 0.0f && along >= 0.0f && along <= length) {
              t = hit;
              n = (ocAcross + dAcross * hit).Normalized();
            }
          }
        }
      }
      // The ends: the ray enters the capsule where it first enters one of the three solids it
      // is made of.
      for (const Vector3& end : {p0, p1}) {
        float te;
        Vector3 ne;
        if (RaySphere(origin, direction, end, shape.radius, te, ne) && te < t) {
          t = te;
          n = ne;
        }
      }
      if (t == Infinity) return false;
      break;
    }
  }
  if (t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

Vector3 ClosestPoint(const WorldShape& shape, Vector3 point) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Vector3 local = ToLocal(shape, point);
      // Returning the point itself keeps it exact, where a trip through the local frame would add
      // rounding.
      if (Abs(local.x) <= shape.half.x && Abs(local.y) <= shape.half.y && Abs(local.z) <= shape.half.z) return point;
      return FromLocal(shape, ClampToBox(local, shape.half));
    }
    case ShapeKind::Sphere: {
      const Vector3 d = point - shape.center;
      const float dist = d.Magnitude();
      // The division is reached only when dist exceeds the radius, so with the non-negative radius
      // from MakeSphere it is never by zero.
      return dist <= shape.radius ? point : shape.center + d * (shape.radius / dist);
    }
    case ShapeKind::Capsule: {
      const Vector3 q = ClosestPointOnSegment(shape.SegmentStart(), shape.SegmentEnd(), point);
      const Vector3 d = point - q;
      const float dist = d.Magnitude();
      return dist <= shape.radius ? point : q + d * (shape.radius / dist);
    }
  }
  return point;
}

bool OverlapsSphere(const WorldShape& shape, Vector3 center, float radius) {
  // Squaring would hide a negative radius, so it is refused here. A zero radius tests a single
  // point, and touching counts.
  if (radius < 0.0f) return false;
  switch (shape.kind) {
    case ShapeKind::Box:
      return DistanceSqToBox(ToLocal(shape, center), shape.half) <= radius * radius;
    case ShapeKind::Sphere: {
      const float r = shape.radius + radius;
      return (center - shape.center).SqrMagnitude() <= r * r;
    }
    case ShapeKind::Capsule: {
      const float r = shape.radius + radius;
      return (center - ClosestPointOnSegment(shape.SegmentStart(), shape.SegmentEnd(), center)).SqrMagnitude() <= r * r;
    }
  }
  return false;
}

Penetration Penetrate(const WorldShape& a, const WorldShape& b, float gapLimit) {
  const bool aBox = a.kind == ShapeKind::Box;
  const bool bBox = b.kind == ShapeKind::Box;
  if (aBox && bBox) return BoxBox(a, b, gapLimit);
  if (!aBox && !bBox) return RoundRound(a, b);
  // BoxRound's normal runs from the box to the round shape, which already is from b to a here. In
  // the last case the box is a, so the normal has to be flipped.
  if (bBox) return BoxRound(b, a);
  Penetration flipped = BoxRound(a, b);
  flipped.normal = -flipped.normal;
  return flipped;
}

bool RayAabb(Vector3 origin, Vector3 direction, Vector3 min, Vector3 max, float maxDistance, float& enter) {
  // Starting at 0 makes an origin inside the box a hit with enter = 0, unlike RayEntry. Starting
  // t1 at maxDistance drops far boxes: for a box from -1 to 1, origin -3 and direction 1, the
  // entry is 2, so a limit of 1 fails.
  float t0 = 0.0f;
  float t1 = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float o = Coord(origin, i);
    const float d = Coord(direction, i);
    const float lo = Coord(min, i);
    const float hi = Coord(max, i);
    if (d == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float a = (lo - o) / d;
    float b = (hi - o) / d;
    if (a > b) std::swap(a, b);
    if (a > t0) t0 = a;
    if (b < t1) t1 = b;
    if (t0 > t1) return false;
  }
  enter = t0;
  return true;
}

}  // namespace Engine::Detail
