/*
 * Builds a flat visibility graph from axis-aligned walkable rectangles minus convex outlines, and
 * walks agents along the shortest paths through it. Changes to the rectangles, fixed outlines or
 * agent radius only set dirty_; Refresh also compares the carving obstacles' outlines with those
 * last built and runs Rebuild if anything differs. Geometry is worked out in the x/z plane, and
 * heights are looked up from the rectangles afterwards. AdvanceFrame refreshes first, then places
 * and moves the active agents, which re-plan when version_ differs from the one stored with their
 * path.
 */
#include "Platform/Engine/AI/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/PhysicsWorld.h"
#include "Platform/Engine/Physics/StandInHooks.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Format.h"

namespace Engine::Detail {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// An obstacle whose top is no more than this above the floor is stepped over: CarveColliders
// leaves it out.
constexpr float StepHeight = 0.4f;

// Positive when b points counter-clockwise of a; the hull, winding and intersection tests depend
// on this sign.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
// Drops the height: from here on a Vector2's y holds the world z.
Vector2 Flat(Vector3 v) { return {v.x, v.z}; }
// A zero vector stays zero rather than being divided by its length.
Vector2 Unit(Vector2 v) {
  const float m = v.Magnitude();
  return m > 0.0f ? v / m : Vector2::Zero();
}
// Outward for a counter-clockwise outline.
Vector2 OutwardNormal(Vector2 from, Vector2 to) { return Unit({to.y - from.y, from.x - to.x}); }

// Needs a counter-clockwise convex outline. A point on an edge, or less than the tolerance inside
// it, counts as outside, so the outline's own corners can serve as path corners and paths may run
// along its edges.
bool StrictlyInside(const std::vector<Vector2>& outline, Vector2 p, float tolerance) {
  const std::size_t n = outline.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % n];
    if (Dot(OutwardNormal(a, b), p - a) >= -tolerance) return false;
  }
  return true;
}

// Whether the segment runs through the outline's interior shrunk by the tolerance.
bool CrossesInterior(const std::vector<Vector2>& outline, Vector2 s, Vector2 e, float tolerance) {
  const std::size_t n = outline.size();
  if (n < 3) return false;
  // Clips the segment s + d * t against each edge's half-plane and keeps the range enter..exit
  // that lies inside all of them. For a unit square at the origin, zero tolerance and a segment
  // from (-1, 0.5) to (3, 0.5), the left edge gives enter 0.25 and the right edge exit 0.5, so it
  // crosses.
  const Vector2 d = e - s;
  float enter = 0.0f;
  float exit = 1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % n];
    const Vector2 normal = OutwardNormal(a, b);
    const float num = -tolerance - Dot(normal, s - a);
    const float den = Dot(normal, d);
    // Parallel to this edge, so t cannot change the side: either the whole segment is outside, or
    // this edge sets no limit.
    if (den == 0.0f) {
      if (num <= 0.0f) return false;
      continue;
    }
    const float t = num / den;
    if (den > 0.0f) {
      exit = std::min(exit, t);
    } else {
      enter = std::max(enter, t);
    }
    if (enter >= exit) return false;
  }
  // A vanishing overlap is a touch at a corner, not a crossing.
  return exit - enter > 1e-6f;
}

// Solves a + r * t = c + s * u with cross products. Touching end points count as meeting; parallel
// segments do not, even when they overlap, and then `at` is left as it was.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& at) {
  const Vector2 r = b - a;
  const Vector2 s = d - c;
  const float denom = Cross(r, s);
  if (std::fabs(denom) < 1e-12f) return false;
  const float t = Cross(c - a, s) / denom;
  const float u = Cross(c - a, r) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  at = a + r * t;
  return true;
}

Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  const Vector2 ab = b - a;
  const float len = Dot(ab, ab);
  // A segment of no length has no direction to project on, and dividing by len would fail.
  if (len <= 0.0f) return a;
  const float t = std::clamp(Dot(p - a, ab) / len, 0.0f, 1.0f);
  return a + ab * t;
}

// A disc seen as the regular octagon around it.
void AddOctagon(Vector2 center, float radius, std::vector<Vector2>& out) {
  // The octagon's sides, not its corners, touch the disc, so the disc is wholly covered: radius 1
  // puts the corners at about 1.082. Rising angles give the counter-clockwise order that the
  // outline tests need.
  const float reach = radius / std::cos(std::numbers::pi_v<float> / 8.0f);
  for (int k = 0; k < 8; ++k) {
    const float angle = (22.5f + 45.0f * static_cast<float>(k)) * (std::numbers::pi_v<float> / 180.0f);
    out.push_back(center + Vector2{std::cos(angle), std::sin(angle)} * reach);
  }
}

// Projects the shape straight down and takes the convex hull, whatever its tilt. A capsule becomes
// the hull of the octagons around its two ends, which also covers the stretch between them.
std::vector<Vector2> Footprint(const WorldShape& shape) {
  std::vector<Vector2> points;
  switch (shape.kind) {
    case ShapeKind::Box:
      for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs, so 0 to 7 visits all eight corners of the box.
        const float sx = (i & 1) ? 1.0f : -1.0f;
        const float sy = (i & 2) ? 1.0f : -1.0f;
        const float sz = (i & 4) ? 1.0f : -1.0f;
        points.push_back(Flat(shape.center + shape.axis[0] * (sx * shape.half.x) + shape.axis[1] * (sy * shape.half.y) +
                              shape.axis[2] * (sz * shape.half.z)));
      }
      break;
    case ShapeKind::Sphere:
      AddOctagon(Flat(shape.center), shape.radius, points);
      break;
    case ShapeKind::Capsule:
      AddOctagon(Flat(shape.SegmentStart()), shape.radius, points);
      AddOctagon(Flat(shape.SegmentEnd()), shape.radius, points);
      break;
  }
  return NavMeshWorld::Hull(std::move(points));
}

// Writes into `out` so that Refresh can reuse its storage. Both the upright box and the disc skip
// Hull, and so must produce counter-clockwise corners themselves.
void ObstacleOutline(const NavMeshObstacle& obstacle, std::vector<Vector2>& out) {
  const WorldPose pose = PhysicsWorld::ReadPose(obstacle.GetTransform());
  if (obstacle.Shape() == NavMeshObstacleShape::Box) {
    // An obstacle turned only about the vertical axis (the usual case) is its box's top face.
    const WorldShape box = MakeBox(pose, obstacle.Center(), obstacle.Size());
    // With the box's up axis exactly vertical, top and bottom faces project onto the same four
    // corners.
    if (box.axis[1].x == 0.0f && box.axis[1].z == 0.0f) {
      const Vector2 c = Flat(box.center);
      const Vector2 ax = Flat(box.axis[0]) * box.half.x;
      const Vector2 az = Flat(box.axis[2]) * box.half.z;
      out.clear();
      const Vector2 corners[4] = {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
      // Counter-clockwise seen from above (x right, z up) whatever the turn.
      const bool flipped = Cross(corners[1] - corners[0], corners[2] - corners[1]) < 0.0f;
      // A mirrored pose can make the corners run clockwise; reading them backwards restores the
      // order that OutwardNormal relies on.
      for (int i = 0; i < 4; ++i) out.push_back(corners[flipped ? 3 - i : i]);
      return;
    }
    out = Footprint(box);
    return;
  }
  // The larger horizontal scale is used so that the disc stays a disc: radius 0.5 under scale (2,
  // 1, 3) becomes 1.5. The obstacle's height plays no part in the outline.
  const Vector3 s = AbsVector(pose.scale);
  out.clear();
  AddOctagon(Flat(TransformPoint(pose, obstacle.Center())), std::fabs(obstacle.Radius()) * std::max(s.x, s.z), out);
}

// The order matters: the game object is asked for only once the component is known to be attached
// and not destroyed.
bool Active(const Behaviour& b) {
  return b.IsAttached() && !b.IsDestroyed() && b.IsEnabled() && b.GetGameObject().ActiveInHierarchy();
}

}  // namespace

NavMeshWorld& NavMeshWorld::Get() {
  // Never destroyed: components may outlive any static at exit.
  static NavMeshWorld* world = new NavMeshWorld();
  return *world;
}

// ---------------------------------------------------------------------------------------
// Outlines

std::vector<Vector2> NavMeshWorld::Hull(std::vector<Vector2> points) {
  // Monotone chain: with the points sorted by x, then y, one pass forward builds the lower side
  // and one pass back the upper, giving a counter-clockwise result. Points on a straight edge are
  // dropped. Points all on one line leave only two, which the inside tests treat as enclosing
  // nothing.
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vector2> hull(2 * points.size());
  std::size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Keeps the second pass from popping corners of the finished lower side.
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    const Vector2 p = points[i];
    while (k >= lower && Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = p;
  }
  // The second pass ends on the starting point again, so the last entry is a repeat.
  hull.resize(k - 1);
  return hull;
}

// Pushes each edge out by the radius, so that an agent can then be treated as a point. Expects a
// counter-clockwise convex outline; one with fewer than three corners, or a radius that is not
// positive, comes back unchanged.
std::vector<Vector2> NavMeshWorld::Grow(const std::vector<Vector2>& outline, float radius) {
  const std::size_t n = outline.size();
  if (!(radius > 0.0f) || n < 3) return outline;
  std::vector<Vector2> grown;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 prev = outline[(i + n - 1) % n];
    const Vector2 v = outline[i];
    const Vector2 next = outline[(i + 1) % n];
    const Vector2 n1 = OutwardNormal(prev, v);
    const Vector2 n2 = OutwardNormal(v, next);
    const float turn = std::clamp(Dot(n1, n2), -1.0f, 1.0f);
    const Vector2 bisector = Unit(n1 + n2);
    // Half-angle formula: `turn` is the cosine of the angle between the two normals. At a square
    // corner turn is 0 and cosHalf 0.707, so radius 0.5 moves the corner 0.707 along the bisector,
    // which is 0.5 on each axis.
    const float cosHalf = std::sqrt((1.0f + turn) * 0.5f);
    if (turn >= 0.0f) {
      // Up to a right angle: one corner where the two grown edges meet.
      grown.push_back(v + bisector * (radius / cosHalf));
    } else {
      // Sharper: two corners, each on a tangent to the rounded corner.
      const float cosQuarter = std::sqrt((1.0f + cosHalf) * 0.5f);
      // Cutting the tip keeps sharp corners from reaching far out. In an equilateral triangle turn
      // is -0.5, so cosHalf is 0.5 and cosQuarter 0.866: with radius 0.5 the two corners lie 0.577
      // away, where a single one would lie 1.0 away.
      grown.push_back(v + Unit(n1 + bisector) * (radius / cosQuarter));
      grown.push_back(v + Unit(bisector + n2) * (radius / cosQuarter));
    }
  }
  return grown;
}

// ---------------------------------------------------------------------------------------
// Registry and settings

void NavMeshWorld::Add(NavMeshAgent& agent) {
  StandInHooks::Ensure();
  agent.slot_ = agents_.size();
  agents_.push_back(&agent);
}

// Finds the entry by address; removing an agent that is not listed does nothing.
void NavMeshWorld::Remove(NavMeshAgent& agent) {
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it != agents_.end()) agents_.erase(it);
}

void NavMeshWorld::Add(NavMeshObstacle& obstacle) {
  StandInHooks::Ensure();
  obstacles_.push_back(&obstacle);
}

void NavMeshWorld::Remove(NavMeshObstacle& obstacle) {
  auto it = std::find(obstacles_.begin(), obstacles_.end(), &obstacle);
  if (it != obstacles_.end()) obstacles_.erase(it);
}

std::int32_t NavMeshWorld::AddArea(float minX, float minZ, float maxX, float maxZ, float height) {
  StandInHooks::Ensure();
  // Written as negated comparisons so that NaN bounds are refused along with empty rectangles. Ids
  // are incremented before use, so 0 can mean that nothing was added.
  if (!(maxX > minX) || !(maxZ > minZ)) return 0;
  // Rectangles and fixed outlines draw from the same counter, so an id belongs to one or the other
  // and must go to the matching remove method.
  areas_.push_back(Area{++nextId_, minX, minZ, maxX, maxZ, height});
  dirty_ = true;
  return nextId_;
}

bool NavMeshWorld::RemoveArea(std::int32_t id) {
  auto it = std::find_if(areas_.begin(), areas_.end(), [id](const Area& a) { return a.id == id; });
  if (it == areas_.end()) return false;
  areas_.erase(it);
  dirty_ = true;
  return true;
}

std::int32_t NavMeshWorld::AddObstacle(std::vector<Vector2> outline) {
  StandInHooks::Ensure();
  // Hull puts corners given in any order into the convex counter-clockwise form that Grow and the
  // inside tests need; a concave outline is filled out to its hull.
  static_.push_back(Outline{++nextId_, Hull(std::move(outline))});
  dirty_ = true;
  return nextId_;
}

bool NavMeshWorld::RemoveObstacle(std::int32_t id) {
  auto it = std::find_if(static_.begin(), static_.end(), [id](const Outline& o) { return o.id == id; });
  if (it == static_.end()) return false;
  static_.erase(it);
  dirty_ = true;
  return true;
}

// Takes a snapshot: the outlines become fixed obstacles that do not follow their colliders, and a
// second call adds them again. The caller gets a count and no ids, so ClearStatic is the way to
// drop them.
std::int32_t NavMeshWorld::CarveColliders(std::int32_t layerMask, float floorHeight) {
  std::vector<std::pair<Collider*, WorldShape>> shapes;
  PhysicsWorld::Get().CollectShapes(shapes);
  std::int32_t count = 0;
  // Unsigned, so that shifting a mask with the top bit set does not drag the sign along.
  const auto mask = static_cast<std::uint32_t>(layerMask);
  for (const auto& [collider, shape] : shapes) {
    if (!Active(*collider) || collider->IsTrigger()) continue;
    if (((mask >> static_cast<std::uint32_t>(collider->GetGameObject().GetLayer())) & 1u) == 0) continue;
    // Only shapes in the band an agent's body passes through are carved. With the floor at 0 and
    // agent height 2, a slab from 0 to 0.3 is stepped over, a beam starting at 2.1 is walked
    // under, and a crate from 0 to 1 is carved.
    if (!(shape.max.y > floorHeight + StepHeight) || !(shape.min.y < floorHeight + agentHeight_)) continue;
    AddObstacle(Footprint(shape));
    ++count;
  }
  return count;
}

void NavMeshWorld::ClearStatic() {
  areas_.clear();
  static_.clear();
  dirty_ = true;
}

void NavMeshWorld::SetAgentRadius(float radius) {
  StandInHooks::Ensure();
  // With the arguments in this order, a NaN radius also ends up as 0.
  agentRadius_ = std::max(0.0f, radius);
  dirty_ = true;
}

void NavMeshWorld::SetAgentHeight(float height) {
  StandInHooks::Ensure();
  // No rebuild is needed: the height is used only by later CarveColliders calls, and outlines
  // already carved stay as they are.
  agentHeight_ = std::max(0.0f, height);
}

// Registered agents and obstacles stay listed, and version_ keeps counting, so a path made before
// the reset is still seen as outdated. Ids start again from 1, so ids from before must not be used
// afterwards.
void NavMeshWorld::ResetState() {
  areas_.clear();
  static_.clear();
  nextId_ = 0;
  agentRadius_ = 0.5f;
  agentHeight_ = 2.0f;
  componentOutlines_.clear();
  dirty_ = true;
}

// ---------------------------------------------------------------------------------------
// The free space and its graph

void NavMeshWorld::Refresh() {
  // The obstacles' outlines as they stand, compared with those the mesh was built with
  // (the lists' storage is kept from frame to frame).
  std::size_t count = 0;
  // Each enabled, carving obstacle fills the next slot. outlinesNow_ may be longer than `count`,
  // with leftovers from earlier frames at its end, so only the first `count` entries mean
  // anything.
  for (NavMeshObstacle* obstacle : obstacles_) {
    if (!Active(*obstacle) || !obstacle->Carving()) continue;
    if (outlinesNow_.size() <= count) outlinesNow_.emplace_back();
    ObstacleOutline(*obstacle, outlinesNow_[count++]);
  }
  // The comparison goes by position in the list, so a move, a resize, or an obstacle switched on
  // or off is noticed without the setters having to report it.
  bool same = count == componentOutlines_.size();
  for (std::size_t i = 0; same && i < count; ++i) same = outlinesNow_[i] == componentOutlines_[i];
  if (!same) {
    componentOutlines_.assign(outlinesNow_.begin(), outlinesNow_.begin() + static_cast<std::ptrdiff_t>(count));
    dirty_ = true;
  }
  if (dirty_) Rebuild();
}

// The order of steps matters: carved_ must be complete before nodes are added, since Free reads
// it, and nodes_ must be final before linking, since links_ holds indices into it. Linking tests
// every pair of nodes against every outline, so the cost climbs steeply with the number of
// corners.
void NavMeshWorld::Rebuild() {
  dirty_ = false;
  ++version_;
  carved_.clear();
  for (const Outline& o : static_) carved_.push_back(Grow(o.points, agentRadius_));
  for (const auto& outline : componentOutlines_) carved_.push_back(Grow(outline, agentRadius_));

  // Every edge of the free space's boundary pieces: the rectangles' and the outlines'.
  std::vector<std::pair<Vector2, Vector2>> edges;
  for (const Area& a : areas_) {
    const Vector2 c[4] = {{a.minX, a.minZ}, {a.maxX, a.minZ}, {a.maxX, a.maxZ}, {a.minX, a.maxZ}};
    for (int i = 0; i < 4; ++i) edges.emplace_back(c[i], c[(i + 1) % 4]);
  }
  // Rectangle edges come first in `edges`; this count lets the loops below pick out just those.
  const std::size_t areaEdges = edges.size();
  for (const auto& outline : carved_) {
    for (std::size_t i = 0; i < outline.size(); ++i) edges.emplace_back(outline[i], outline[(i + 1) % outline.size()]);
  }

  // Corners a shortest path may bend at: the outlines' corners, the rectangles' corners and
  // where rectangle edges cross (the inner corners of overlapping rectangles).
  nodes_.clear();
  auto addNode = [&](Vector2 p) {
    // Corners buried in another outline or lying off the rectangles are no use to a path. Those
    // within a millionth of a known node are skipped as duplicates.
    if (!Free(p)) return;
    for (const Vector2& q : nodes_) {
      if ((q - p).SqrMagnitude() < 1e-12f) return;
    }
    nodes_.push_back(p);
  };
  for (const auto& outline : carved_) {
    for (const Vector2& p : outline) addNode(p);
  }
  for (std::size_t i = 0; i < areaEdges; ++i) addNode(edges[i].first);
  for (std::size_t i = 0; i < areaEdges; ++i) {
    for (std::size_t j = i + 1; j < areaEdges; ++j) {
      Vector2 at;
      if (SegmentsMeet(edges[i].first, edges[i].second, edges[j].first, edges[j].second, at)) addNode(at);
    }
  }
  links_.assign(nodes_.size(), {});
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    for (std::size_t j = i + 1; j < nodes_.size(); ++j) {
      // Nodes are linked when they see each other, in both directions, so any link can be walked
      // in a straight line.
      if (SegmentFree(nodes_[i], nodes_[j])) {
        links_[i].push_back(static_cast<std::int32_t>(j));
        links_[j].push_back(static_cast<std::int32_t>(i));
      }
    }
  }
  // Where any two boundary edges meet: candidates for the nearest free point.
  boundaryPoints_.clear();
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      Vector2 at;
      if (SegmentsMeet(edges[i].first, edges[i].second, edges[j].first, edges[j].second, at) && Free(at)) {
        boundaryPoints_.push_back(at);
      }
    }
  }
}

bool NavMeshWorld::InAreas(Vector2 p) const {
  for (const Area& a : areas_) {
    // The tolerance closes hairline gaps between rectangles that share a side.
    if (p.x >= a.minX - Tolerance && p.x <= a.maxX + Tolerance && p.y >= a.minZ - Tolerance && p.y <= a.maxZ + Tolerance) {
      return true;
    }
  }
  return false;
}

// Inside at least one rectangle and in no grown outline's interior; borders count as free.
bool NavMeshWorld::Free(Vector2 p) const {
  if (!InAreas(p)) return false;
  for (const auto& outline : carved_) {
    if (StrictlyInside(outline, p, Tolerance)) return false;
  }
  return true;
}

bool NavMeshWorld::SegmentFree(Vector2 a, Vector2 b) const {
  // Covered by the rectangles: the pieces inside each one must leave no gap.
  bool covered = false;
  std::vector<std::pair<float, float>> pieces;
  const Vector2 d = b - a;
  for (const Area& area : areas_) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    // Clips the segment against the widened rectangle: it is inside where p[k] * t <= q[k] for all
    // four sides. A negative p[k] bounds where the segment enters, a positive one where it leaves,
    // and zero means it runs parallel to that side.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - (area.minX - Tolerance), (area.maxX + Tolerance) - a.x, a.y - (area.minZ - Tolerance),
                        (area.maxZ + Tolerance) - a.y};
    bool inside = true;
    for (int k = 0; k < 4 && inside; ++k) {
      if (p[k] == 0.0f) {
        if (q[k] < 0.0f) inside = false;
        continue;
      }
      const float r = q[k] / p[k];
      if (p[k] < 0.0f) {
        t0 = std::max(t0, r);
      } else {
        t1 = std::min(t1, r);
      }
      if (t0 > t1) inside = false;
    }
    if (!inside) continue;
    if (t0 <= 0.0f && t1 >= 1.0f) {
      covered = true;
      break;
    }
    pieces.emplace_back(t0, t1);
  }
  if (!covered) {
    // Sorted by entry, the pieces are joined end to end. With rectangles spanning x 0..2 and 2..5,
    // a walk from x 1 to 4 gives about 0..0.33 and 0.33..1, so reach gets to 1. A gap stops the
    // sweep early and the segment is refused.
    std::sort(pieces.begin(), pieces.end());
    float reach = 0.0f;
    for (const auto& [t0, t1] : pieces) {
      if (t0 > reach + 1e-6f) break;
      reach = std::max(reach, t1);
    }
    if (reach < 1.0f - 1e-6f) return false;
  }
  for (const auto& outline : carved_) {
    if (CrossesInterior(outline, a, b, Tolerance)) return false;
  }
  return true;
}

// The nearest free point to p, measured flat. It is sought among the closest points of every
// boundary edge and the places where edges meet, as the closest point of one edge may itself be
// covered by another outline. On failure `out` is not written.
bool NavMeshWorld::Project(Vector2 p, Vector2& out) const {
  if (Free(p)) {
    out = p;
    return true;
  }
  float best = Infinity;
  auto consider = [&](Vector2 q) {
    const float d = (q - p).SqrMagnitude();
    // The distance is compared first, as it is far cheaper than Free.
    if (d < best && Free(q)) {
      best = d;
      out = q;
    }
  };
  for (const Area& a : areas_) {
    consider({std::clamp(p.x, a.minX, a.maxX), std::clamp(p.y, a.minZ, a.maxZ)});
    const Vector2 c[4] = {{a.minX, a.minZ}, {a.maxX, a.minZ}, {a.maxX, a.maxZ}, {a.minX, a.maxZ}};
    for (int i = 0; i < 4; ++i) consider(ClosestOnSegment(c[i], c[(i + 1) % 4], p));
  }
  for (const auto& outline : carved_) {
    for (std::size_t i = 0; i < outline.size(); ++i) consider(ClosestOnSegment(outline[i], outline[(i + 1) % outline.size()], p));
  }
  for (const Vector2& q : nodes_) consider(q);
  for (const Vector2& q : boundaryPoints_) consider(q);
  return best < Infinity;
}

// The gap is zero inside a rectangle, and the strict comparison lets the earliest in the list win
// where several overlap. Outside them all the nearest one counts; with no rectangles the height is
// 0.
float NavMeshWorld::HeightAt(Vector2 p) const {
  float bestGap = Infinity;
  float height = 0.0f;
  for (const Area& a : areas_) {
    const float dx = std::max({a.minX - p.x, 0.0f, p.x - a.maxX});
    const float dz = std::max({a.minZ - p.y, 0.0f, p.y - a.maxZ});
    const float gap = dx * dx + dz * dz;
    if (gap < bestGap) {
      bestGap = gap;
      height = a.height;
    }
  }
  return height;
}

// A* over the corner graph, with start and target joined in by sight tests rather than stored as
// nodes. `out` always begins with `from`. Returns false when the target cannot be reached, and the
// path then leads as near to it as can be found.
bool NavMeshWorld::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out) {
  out.clear();
  out.push_back(from);
  if (SegmentFree(from, to)) {
    out.push_back(to);
    return true;
  }
  const std::size_t n = nodes_.size();
  std::vector<float> g(n, Infinity);
  std::vector<std::int32_t> parent(n, -1);
  std::vector<bool> closed(n, false);
  using Item = std::pair<float, std::int32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  // Seeds the search with every corner the start can see; their parent stays -1, which ends the
  // walk back at the bottom.
  for (std::size_t i = 0; i < n; ++i) {
    if (!SegmentFree(from, nodes_[i])) continue;
    g[i] = Distance(from, nodes_[i]);
    open.emplace(g[i] + Distance(nodes_[i], to), static_cast<std::int32_t>(i));
  }
  float goalCost = Infinity;
  std::int32_t goalParent = -1;
  while (!open.empty()) {
    const auto [f, node] = open.top();
    open.pop();
    const auto i = static_cast<std::size_t>(node);
    // A corner is queued again whenever a cheaper way to it turns up; the cheapest entry comes out
    // first and the later ones are stale.
    if (closed[i]) continue;
    // f uses the straight distance to the target, which is never longer than the real way, so
    // nothing left in the queue can beat the path already found.
    if (f >= goalCost) break;
    closed[i] = true;
    if (SegmentFree(nodes_[i], to)) {
      const float cost = g[i] + Distance(nodes_[i], to);
      if (cost < goalCost) {
        goalCost = cost;
        goalParent = node;
      }
    }
    for (std::int32_t next : links_[i]) {
      const auto j = static_cast<std::size_t>(next);
      if (closed[j]) continue;
      const float cost = g[i] + Distance(nodes_[i], nodes_[j]);
      if (cost < g[j]) {
        g[j] = cost;
        parent[j] = node;
        open.emplace(cost + Distance(nodes_[j], to), next);
      }
    }
  }
  std::int32_t last = goalParent;
  const bool complete = goalParent >= 0;
  Vector2 end = to;
  if (!complete) {
    // Partial: to the reachable free point nearest to the target. Candidates are the
    // reached corners and, on every boundary edge, the point nearest to the target; one is
    // reachable when the start or a reached corner sees it.
    std::vector<Vector2> candidates;
    for (std::size_t i = 0; i < n; ++i) {
      if (closed[i]) candidates.push_back(nodes_[i]);
    }
    for (const Area& a : areas_) {
      const Vector2 c[4] = {{a.minX, a.minZ}, {a.maxX, a.minZ}, {a.maxX, a.maxZ}, {a.minX, a.maxZ}};
      for (int k = 0; k < 4; ++k) candidates.push_back(ClosestOnSegment(c[k], c[(k + 1) % 4], to));
    }
    for (const auto& outline : carved_) {
      for (std::size_t k = 0; k < outline.size(); ++k) {
        candidates.push_back(ClosestOnSegment(outline[k], outline[(k + 1) % outline.size()], to));
      }
    }
    candidates.insert(candidates.end(), boundaryPoints_.begin(), boundaryPoints_.end());
    // A candidate must be nearer to the target than the start is, or the path stays at the start
    // and holds that one point.
    float nearest = Distance(from, to);
    end = from;
    last = -1;
    for (const Vector2& q : candidates) {
      const float d = Distance(q, to);
      if (!(d < nearest - 1e-6f) || !Free(q)) continue;
      float bestCost = Infinity;
      // -2 means not reachable, -1 straight from the start, and anything else is the index of the
      // last corner before the candidate.
      std::int32_t via = -2;
      if (SegmentFree(from, q)) {
        bestCost = Distance(from, q);
        via = -1;
      }
      for (std::size_t i = 0; i < n; ++i) {
        // Without a path to the target the search has run until the queue was empty, so `closed`
        // marks every corner that can be reached.
        if (!closed[i] || !(g[i] + Distance(nodes_[i], q) < bestCost)) continue;
        if (SegmentFree(nodes_[i], q)) {
          bestCost = g[i] + Distance(nodes_[i], q);
          via = static_cast<std::int32_t>(i);
        }
      }
      if (via == -2) continue;
      nearest = d;
      end = q;
      last = via;
    }
  }
  std::vector<Vector2> chain;
  // Parents lead from the end back to the start, hence the reversed copy into `out`.
  for (std::int32_t k = last; k >= 0; k = parent[static_cast<std::size_t>(k)]) chain.push_back(nodes_[static_cast<std::size_t>(k)]);
  out.insert(out.end(), chain.rbegin(), chain.rend());
  // The end may already be the last point, when it is a reached corner or the start itself; it is
  // not repeated.
  if (!(out.back() == end)) out.push_back(end);
  return complete;
}

// ---------------------------------------------------------------------------------------
// Queries

bool NavMeshWorld::Sample(Vector3 position, float maxDistance, Vector3& onMesh) {
  Refresh();
  if (areas_.empty()) return false;
  Vector2 q;
  if (!Project(Flat(position), q)) return false;
  const Vector3 point{q.x, HeightAt(q), q.y};
  // The point is chosen by flat distance, but the limit applies in three dimensions: from 3 above
  // open floor, a maxDistance of 2 fails.
  if (!((point - position).Magnitude() <= maxDistance)) return false;
  onMesh = point;
  return true;
}

bool NavMeshWorld::Plan(Vector3 from, Vector3 to, NavMeshPath& path) {
  path.ClearCorners();
  Vector3 start, end;
  // Both ends are first moved onto the mesh, so the path may start and end a little away from the
  // points asked for. If either is too far off, the path is left without corners.
  if (!Sample(from, NavMesh::ProjectionDistance, start) || !Sample(to, NavMesh::ProjectionDistance, end)) return false;
  std::vector<Vector2> points;
  const bool complete = FindPath(Flat(start), Flat(end), points);
  for (const Vector2& p : points) path.corners.push_back({p.x, HeightAt(p), p.y});
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

bool NavMeshWorld::IsWalkable(Vector3 position) {
  Refresh();
  // Only x and z count; a point high above the floor is still walkable.
  return Free(Flat(position));
}

std::uint64_t NavMeshWorld::Version() {
  // Refreshing first makes the number take in obstacles that have moved since the last query.
  Refresh();
  return version_;
}

// ---------------------------------------------------------------------------------------
// Agents

bool NavMeshWorld::Place(NavMeshAgent& agent, bool warn) {
  if (agent.placed_) return true;
  Transform& t = agent.GetTransform();
  const Vector3 position = t.Position();
  Vector3 onMesh;
  // The pivot sits baseOffset_ above the floor, so the feet are sampled and the offset is added
  // back after. With offset 1 and the floor at 0, a pivot at y 1 samples y 0 and stays put.
  if (!Sample(position - Vector3::Up() * agent.baseOffset_, NavMesh::ProjectionDistance, onMesh)) {
    if (warn && !agent.warned_) {
      Debug::LogWarning(System::Format("Failed to place the agent of '{0}': it is not close enough to the navigation mesh.",
                                       agent.GetGameObject().GetName()),
                        agent.Handle());
      // Keeps the warning from repeating every frame; a successful placement arms it again.
      agent.warned_ = true;
    }
    return false;
  }
  const Vector3 placed = onMesh + Vector3::Up() * agent.baseOffset_;
  if (!(placed == position)) t.SetPosition(placed);
  agent.placed_ = true;
  agent.warned_ = false;
  return true;
}

bool NavMeshWorld::Usable(NavMeshAgent& agent, const char* call) {
  // Tries to place the agent on the spot, so a call made before its first frame on the mesh can
  // still succeed.
  if (Active(agent) && Place(agent, true)) return true;
  Debug::LogError(System::Format("\"{0}\" can only be called on an active agent that has been placed on a NavMesh.", call),
                  agent.Handle());
  return false;
}

void NavMeshWorld::Follow(NavMeshAgent& agent, const NavMeshPath& path) {
  // The first corner is where the agent already stands, so it is dropped unless it is the only
  // one.
  agent.corners_.assign(path.corners.size() > 1 ? path.corners.begin() + 1 : path.corners.begin(), path.corners.end());
  agent.status_ = path.status;
  agent.meshVersion_ = version_;
}

void NavMeshWorld::Move(NavMeshAgent& agent, float dt) {
  Transform& t = agent.GetTransform();
  const Vector3 start = t.Position();
  Vector2 p = Flat(start);
  // Project takes its point by value, so p can be both input and result. This pulls the agent out
  // when a hole has opened over it; if nothing is free, p stays as it is.
  if (!Free(p)) Project(p, p);
  const Vector3 floorPosition{p.x, HeightAt(p), p.y};

  // The mesh was rebuilt since this path was planned, so its corners may now lead through a hole.
  // If no new plan can be made, the path is dropped.
  if (agent.HasPath() && agent.meshVersion_ != version_) {
    NavMeshPath path;
    if (Plan(floorPosition, agent.target_, path)) {
      Follow(agent, path);
    } else {
      agent.corners_.clear();
      agent.status_ = NavMeshPathStatus::PathInvalid;
    }
  }

  const bool hasPath = agent.HasPath();
  float remaining = 0.0f;
  if (hasPath) {
    Vector3 from = floorPosition;
    for (const Vector3& c : agent.corners_) {
      remaining += (c - from).Magnitude();
      from = c;
    }
  }
  const float stopAt = agent.stoppingDistance_;
  const bool arrived = !hasPath || remaining <= stopAt + 1e-5f;
  float wanted = arrived || agent.isStopped_ ? 0.0f : agent.speed_;
  // The highest speed from which the agent can still stop in time, from v * v = 2 * a * d: with
  // acceleration 8 and 1 unit to go it is 4. The root is taken of a positive number, since an
  // agent that has arrived wants speed 0.
  if (wanted > 0.0f && agent.autoBraking_) wanted = std::min(wanted, std::sqrt(2.0f * agent.acceleration_ * (remaining - stopAt)));
  const float change = agent.acceleration_ * dt;
  if (!hasPath) {
    agent.currentSpeed_ = 0.0f;
  } else if (agent.currentSpeed_ < wanted) {
    agent.currentSpeed_ = std::min(wanted, agent.currentSpeed_ + change);
  } else {
    agent.currentSpeed_ = std::max(wanted, agent.currentSpeed_ - change);
  }
  // Limits the step so that a long frame cannot carry the agent past its stopping point.
  float left = hasPath ? std::min(agent.currentSpeed_ * dt, std::max(0.0f, remaining - stopAt)) : 0.0f;

  Vector2 current = p;
  Vector2 heading;
  const float planned = left;
  // Spends the step corner by corner, so one frame may round several bends. With 3 left and
  // corners 1 and then 5 away, it passes the first and goes 2 towards the second. The last corner
  // is kept even when reached.
  while (left > 0.0f && !agent.corners_.empty()) {
    const Vector2 corner = Flat(agent.corners_.front());
    const float d = Distance(current, corner);
    if (d > 0.0f) heading = (corner - current) / d;
    if (d <= left) {
      current = corner;
      left -= d;
      if (agent.corners_.size() == 1) break;
      agent.corners_.erase(agent.corners_.begin());
    } else {
      current = current + (corner - current) * (left / d);
      left = 0.0f;
    }
  }
  while (agent.corners_.size() > 1 && Flat(agent.corners_.front()) == current) agent.corners_.erase(agent.corners_.begin());

  // The speed is what the agent really did: held back at the stopping point, it is at rest.
  if (dt > 0.0f) agent.currentSpeed_ = std::min(agent.currentSpeed_, (planned - left) / dt);

  const Vector3 end{current.x, HeightAt(current) + agent.baseOffset_, current.y};
  // Taken from the whole displacement, so being pulled onto the mesh or changing floor height
  // shows up in the velocity too.
  agent.velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::Zero();
  if (!(end == start)) t.SetPosition(end);

  // It turns towards the piece of path it walks (not the move, which may be tiny).
  if (agent.updateRotation_ && planned > left && heading.SqrMagnitude() > 0.0f) {
    const Vector3 forward = t.Rotation() * Vector3::Forward();
    const float degrees = 180.0f / std::numbers::pi_v<float>;
    // The x component goes first because yaw 0 faces +z and grows towards +x.
    const float yaw = std::atan2(forward.x, forward.z) * degrees;
    const float wantedYaw = std::atan2(heading.x, heading.y) * degrees;
    // Wraps the difference into -180..180 so that the agent turns the short way: from 170 to -170
    // the plain difference is -340, which becomes 20.
    float delta = std::remainder(wantedYaw - yaw, 360.0f);
    const float step = agent.angularSpeed_ * dt;
    delta = std::clamp(delta, -step, step);
    // Rebuilds the rotation from yaw alone, so any pitch or roll is lost.
    t.SetRotation(Quaternion::Euler(0.0f, yaw + delta, 0.0f));
  }
}

void NavMeshWorld::AdvanceFrame() {
  // Must come before the agents move, so that each of them compares its path with the current
  // version_.
  Refresh();
  const float dt = Time::DeltaTime();
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& agent = *agents_[i];
    if (agent.IsDestroyed()) continue;
    if (!Active(agent)) {
      // Switching an agent off costs it its place and its path; once active again it is placed
      // afresh from wherever its transform then is.
      if (agent.placed_) {
        agent.placed_ = false;
        agent.corners_.clear();
        agent.status_ = NavMeshPathStatus::PathInvalid;
      }
      agent.velocity_ = Vector3::Zero();
      agent.currentSpeed_ = 0.0f;
      continue;
    }
    if (!Place(agent, true)) continue;
    Move(agent, dt);
  }
}

}  // namespace Engine::Detail
