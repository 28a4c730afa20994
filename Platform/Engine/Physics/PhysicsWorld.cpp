/*
 * Keeps the registered colliders and bodies, answers ray and sphere queries through a tree of
 * bounding boxes, and runs the fixed-step simulation. Sync turns transforms into world shapes and
 * rebuilds or refits the tree; queries sync when needed, walk the tree, then test the exact
 * shapes. Step runs in a fixed order: sync, prepare, move, resolve, write transforms, report, each
 * stage using the states and shapes left by the one before. Tree leaves and step tables name
 * entries by index, so removed entries stay as holes until the next Sync compacts them.
 */
#include "Platform/Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <utility>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Collision.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/StandInHooks.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"

namespace Engine::Detail {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr std::int32_t LeafSize = 4;
// Refitting keeps the grouping chosen at build time, which loosens as colliders drift apart, so
// after this many syncs with movement the tree is built afresh.
constexpr std::int32_t RefitsBeforeRebuild = 60;
// Same value as Physics::DefaultContactOffset in the public header; the two are separate
// constants, so a change to one does not reach the other.
constexpr float ContactOffset = 0.01f;
constexpr float Friction = 0.6f;
constexpr float Bounciness = 0.0f;
constexpr int SolverPasses = 4;
// Caps the catch-up after a long frame: a 1 s frame with steps of 0.02 s adds only a third of a
// second, about 16 steps instead of 50.
constexpr double MaximumFrameTime = 1.0 / 3.0;
constexpr double TimeTolerance = 1e-9;
// Same value as Physics::RayStartTolerance, which callers see; the queries use this copy.
constexpr float RayStartTolerance = 1e-4f;

enum MessageKind { Enter = 0, Stay = 1, Exit = 2 };

// The live filter shared by queries and contacts, so disabling a collider or changing its layer
// needs no sync. The attachment test comes first because the object is read further down. With the
// default ray mask, ~4, a collider on layer 2 gives bit 0 and is refused.
bool Takes(const Collider& c, std::uint32_t mask, bool triggers) {
  if (!c.IsAttached() || c.IsDestroyed() || !c.IsEnabled()) return false;
  if (c.IsTrigger() && !triggers) return false;
  const GameObject& obj = c.GetGameObject();
  if (!obj.ActiveInHierarchy()) return false;
  return ((mask >> static_cast<std::uint32_t>(obj.GetLayer())) & 1u) != 0;
}

// An explicit Ignore or Collide overrides the global setting; only UseGlobal consults it.
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// Closed on all sides, so boxes that merely share a face count as overlapping and touching shapes
// reach the exact test.
bool BoxesOverlap(Vector3 amin, Vector3 amax, Vector3 bmin, Vector3 bmax) {
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

// A zero direction component is taken as a tiny one, so the slab test needs no branch and
// never multiplies 0 by infinity: a ray parallel to a slab and outside it would reach it only
// some 1e29 units away, where the other slabs of a finite box have long ended. Along such an
// axis the origin is moved a hair into the slab from either side (`low` for the lower face,
// `high` for the upper), so a ray running exactly in a face's plane still counts as inside.
RayProbe MakeProbe(Vector3 origin, Vector3 direction) {
  RayProbe probe{origin, origin, {}};
  auto axis = [](float o, float d, float& low, float& high, float& inverse) {
    if (d != 0.0f) {
      inverse = 1.0f / d;
      return;
    }
    inverse = 1e30f;
    // The pad grows with the coordinate because float spacing does: at 0 it is 1e-6, at 9 it is
    // 1e-5. A fixed pad would be rounded away far from the origin.
    const float pad = 1e-6f * (1.0f + (o < 0.0f ? -o : o));
    low = o + pad;
    high = o - pad;
  };
  axis(origin.x, direction.x, probe.low.x, probe.high.x, probe.inverse.x);
  axis(origin.y, direction.y, probe.low.y, probe.high.y, probe.inverse.y);
  axis(origin.z, direction.z, probe.low.z, probe.high.z, probe.inverse.z);
  return probe;
}

inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }

// Whether the ray meets the box within [0, limit] (NaN never does).
inline bool ProbeBox(const RayProbe& r, Vector3 lo, Vector3 hi, float limit) {
  // Each pair holds the distances at which the ray crosses the two faces of one axis, in either
  // order. From the origin along +x, a box spanning x 2 to 4 and y and z -1 to 1 gives 2 and 4 on
  // x and huge opposite values on y and z. So enter is 2 and exit is 4, a hit; with a limit of 1
  // exit becomes 1 and the box is missed.
  const float ax = (lo.x - r.low.x) * r.inverse.x;
  const float bx = (hi.x - r.high.x) * r.inverse.x;
  const float ay = (lo.y - r.low.y) * r.inverse.y;
  const float by = (hi.y - r.high.y) * r.inverse.y;
  const float az = (lo.z - r.low.z) * r.inverse.z;
  const float bz = (hi.z - r.high.z) * r.inverse.z;
  // The 0 here stops boxes behind the origin from counting, and lets a ray that starts inside a
  // box enter at 0.
  const float enter = Max(Max(Min(ax, bx), Min(ay, by)), Max(Min(az, bz), 0.0f));
  const float exit = Min(Min(Max(ax, bx), Max(ay, by)), Min(Max(az, bz), limit));
  return enter <= exit;
}

Vector3 Centroid(const WorldShape& s) { return (s.min + s.max) * 0.5f; }

Quaternion Normalize(Quaternion q) {
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negated comparison so that a NaN length falls back to the identity as well as a
  // zero one.
  if (!(n > 0.0f)) return Quaternion::Identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Clears the frozen world axes in both vectors. It runs after each velocity change and on each
// contact push, so neither forces nor contacts can move a body along a frozen axis.
void Freeze(RigidbodyConstraints c, Vector3& linear, Vector3& angular) {
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) linear.x = 0.0f;
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) linear.y = 0.0f;
  if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) linear.z = 0.0f;
  if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) angular.x = 0.0f;
  if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) angular.y = 0.0f;
  if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) angular.z = 0.0f;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may outlive any static at exit.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

// ---------------------------------------------------------------------------------------
// Registry

void PhysicsWorld::Add(Collider& collider) {
  StandInHooks::Ensure();
  collider.slot_ = entries_.size();
  // Serials only grow and are not reused within a run, unlike slots, which change on compaction.
  // Contact pairs and impulse records therefore name colliders by serial.
  collider.serial_ = ++nextSerial_;
  Entry entry;
  entry.collider = &collider;
  entries_.push_back(entry);
  dirty_ = setChanged_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  // A collider that was never added, or was already removed, may hold a slot now used by another
  // one. Comparing the pointer keeps it from removing its neighbour.
  if (collider.slot_ >= entries_.size() || entries_[collider.slot_].collider != &collider) return;
  // The entry stays as a hole so that indices held by the tree and by a running step keep their
  // meaning; queries skip it until Sync compacts.
  entries_[collider.slot_].collider = nullptr;
  ++removed_;
  dirty_ = setChanged_ = true;
}

void PhysicsWorld::Changed(Collider& collider) {
  if (collider.slot_ >= entries_.size() || entries_[collider.slot_].collider != &collider) return;
  // The shape depends on the collider's own values as well as on its pose, so an unchanged pose
  // must not hide this change from Sync.
  entries_[collider.slot_].stale = true;
  dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
  StandInHooks::Ensure();
  body.slot_ = bodies_.size();
  bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it == bodies_.end()) return;
  it = bodies_.erase(it);
  // Bodies behind the erased one move down by one, and their slots must follow. The order of
  // registration is kept.
  for (; it != bodies_.end(); ++it) (*it)->slot_ = static_cast<std::size_t>(it - bodies_.begin());
  // A body going away during a step leaves the step's records pointing at it.
  for (BodyState& s : states_) {
    if (s.body == &body) s.body = nullptr;
  }
}

// Walks from the object to the root, applying each parent's scale, then rotation, then offset. A
// local position (1, 0, 0) under an unrotated parent of scale 2 at (0, 5, 0) becomes (2, 5, 0).
// Scales multiply per axis, so the skew from a turned child of an unevenly scaled parent is not
// represented.
WorldPose PhysicsWorld::ReadPose(const Transform& transform) {
  WorldPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (const Transform* t = transform.GetParent(); t; t = t->GetParent()) {
    const Quaternion r = t->LocalRotation();
    const Vector3 s = t->LocalScale();
    pose.position = r * Vector3::Scale(s, pose.position) + t->LocalPosition();
    pose.rotation = r * pose.rotation;
    pose.scale = Vector3::Scale(s, pose.scale);
  }
  return pose;
}

// Returns the nearest body at or above the transform, or nullptr. It looks through all bodies at
// each level, which is why a step builds a sorted table instead of calling it for each collider.
Rigidbody* PhysicsWorld::FindBody(const Transform& transform) const {
  if (bodies_.empty()) return nullptr;
  for (const Transform* t = &transform; t; t = t->GetParent()) {
    const GameObject* obj = &t->GetGameObject();
    for (Rigidbody* body : bodies_) {
      if (body->IsAttached() && !body->IsDestroyed() && &body->GetGameObject() == obj) return body;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Sync and the hierarchy of bounds

void PhysicsWorld::Compact() {
  // Slides live entries down without reordering them, so index order remains registration order;
  // the tie rule in Raycast and the sort in OverlapSphere depend on this.
  std::size_t out = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].collider) continue;
    if (out != i) entries_[out] = entries_[i];
    entries_[out].collider->slot_ = out;
    ++out;
  }
  entries_.resize(out);
  removed_ = 0;
  // The indices stored in the tree are now out of date, so a refit would read the wrong shapes;
  // this forces a rebuild.
  setChanged_ = true;
}

void PhysicsWorld::Sync() {
  // Must come before the loop, which uses each entry's collider without a null check.
  if (removed_ > 0) Compact();
  bool moved = false;
  for (Entry& e : entries_) {
    // A component keeps its object, and so its transform, for its whole life; one not yet
    // attached (a copy being made) waits, seen by nothing.
    if (!e.transform) {
      if (!e.collider->IsAttached()) continue;
      e.transform = &e.collider->GetTransform();
    }
    const WorldPose pose = ReadPose(*e.transform);
    // The exact shape is recomputed only when the pose or the collider's own values changed, so
    // still colliders cost just the pose read.
    if (e.stale || !(pose == e.pose)) {
      e.pose = pose;
      e.shape = e.collider->ShapeAt(pose);
      e.stale = false;
      moved = true;
    }
  }
  // A change in the set of colliders needs new leaves, so it takes precedence over a refit.
  // Otherwise the first 59 syncs with movement refit the boxes and the 60th rebuilds. The refits
  // done inside a step are not counted.
  if (setChanged_) {
    BuildTree();
  } else if (moved) {
    if (++refits_ >= RefitsBeforeRebuild) {
      BuildTree();
    } else {
      Refit();
    }
  }
  setChanged_ = false;
  dirty_ = false;
  synced_ = true;
  syncedFrame_ = Time::FrameCount();
}

void PhysicsWorld::SyncForQuery() {
  // Within one frame the first query pays for the sync and later ones reuse it, unless something
  // was marked dirty or automatic syncing is on.
  if (dirty_ || autoSyncTransforms || !synced_ || syncedFrame_ != Time::FrameCount()) Sync();
}

void PhysicsWorld::BuildTree() {
  refits_ = 0;
  nodes_.clear();
  items_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) items_.push_back(static_cast<std::int32_t>(i));
  if (items_.empty()) return;
  // Only an estimate: an uneven split can need more nodes, and the vector then grows.
  nodes_.reserve(2 * items_.size() / LeafSize + 2);
  nodes_.emplace_back();
  BuildNode(0, 0, static_cast<std::int32_t>(items_.size()));
}

void PhysicsWorld::BuildNode(std::int32_t node, std::int32_t begin, std::int32_t end) {
  Vector3 lo{Infinity, Infinity, Infinity};
  Vector3 hi = -lo;
  // Two boxes are gathered: one around the full shapes, stored in the node, and one around their
  // centres, used only to choose the split. One large shape would otherwise decide the axis by its
  // size rather than by where the shapes lie.
  Vector3 clo = lo;
  Vector3 chi = hi;
  for (std::int32_t k = begin; k < end; ++k) {
    const WorldShape& s = entries_[static_cast<std::size_t>(items_[static_cast<std::size_t>(k)])].shape;
    lo = MinVector(lo, s.min);
    hi = MaxVector(hi, s.max);
    const Vector3 c = Centroid(s);
    clo = MinVector(clo, c);
    chi = MaxVector(chi, c);
  }
  // The node is looked up by index each time because the emplace_back calls below may move the
  // array, which would leave a held reference dangling.
  nodes_[static_cast<std::size_t>(node)].min = lo;
  nodes_[static_cast<std::size_t>(node)].max = hi;
  if (end - begin <= LeafSize) {
    nodes_[static_cast<std::size_t>(node)].first = begin;
    nodes_[static_cast<std::size_t>(node)].count = end - begin;
    return;
  }
  const Vector3 spread = chi - clo;
  // Splits along the axis where the centres spread most; on a tie x comes before y, and y before
  // z.
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Halving by count bounds the depth even when all centres coincide. Ten items split into 5 and
  // 5, then each 5 into leaves of 2 and 3.
  const std::int32_t mid = begin + (end - begin) / 2;
  // A total order (position, then index), so the split is the same on every run.
  std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                   [&](std::int32_t a, std::int32_t b) {
                     const float ca = Coord(Centroid(entries_[static_cast<std::size_t>(a)].shape), axis);
                     const float cb = Coord(Centroid(entries_[static_cast<std::size_t>(b)].shape), axis);
                     return ca < cb || (ca == cb && a < b);
                   });
  // The two children are added together, so storing the left index is enough: the right child is
  // the next one. A count of 0 marks an inner node.
  const auto left = static_cast<std::int32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  nodes_[static_cast<std::size_t>(node)].first = left;
  nodes_[static_cast<std::size_t>(node)].count = 0;
  BuildNode(left, begin, mid);
  BuildNode(left + 1, mid, end);
}

void PhysicsWorld::Refit() {
  // Children always come after their parent.
  for (std::size_t n = nodes_.size(); n-- > 0;) {
    Node& node = nodes_[n];
    Vector3 lo{Infinity, Infinity, Infinity};
    Vector3 hi = -lo;
    if (node.count > 0) {
      for (std::int32_t k = node.first; k < node.first + node.count; ++k) {
        const WorldShape& s = entries_[static_cast<std::size_t>(items_[static_cast<std::size_t>(k)])].shape;
        lo = MinVector(lo, s.min);
        hi = MaxVector(hi, s.max);
      }
    } else {
      const Node& l = nodes_[static_cast<std::size_t>(node.first)];
      const Node& r = nodes_[static_cast<std::size_t>(node.first + 1)];
      lo = MinVector(l.min, r.min);
      hi = MaxVector(l.max, r.max);
    }
    node.min = lo;
    node.max = hi;
  }
}

template <class Visit>
void PhysicsWorld::TraverseRay(const RayProbe& probe, const float& limit, Visit&& visit) const {
  // Children in a fixed order: for the short rays of a frame, ordering them by distance
  // costs more than it saves.
  if (nodes_.empty()) return;
  // Each level leaves at most one sibling waiting, and halving keeps the depth near the base-2
  // logarithm of the item count, so 64 places are enough for 32-bit indices.
  std::int32_t stack[64];
  std::int32_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!ProbeBox(probe, node.min, node.max, limit)) continue;
    if (node.count > 0) {
      for (std::int32_t k = node.first; k < node.first + node.count; ++k) visit(items_[static_cast<std::size_t>(k)]);
    } else {
      // The right child is pushed first so that the left one is visited first.
      stack[top++] = node.first + 1;
      stack[top++] = node.first;
    }
  }
}

template <class Visit>
void PhysicsWorld::TraverseBox(Vector3 min, Vector3 max, Visit&& visit) const {
  if (nodes_.empty()) return;
  std::int32_t stack[64];
  std::int32_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!BoxesOverlap(node.min, node.max, min, max)) continue;
    if (node.count > 0) {
      for (std::int32_t k = node.first; k < node.first + node.count; ++k) visit(items_[static_cast<std::size_t>(k)]);
    } else {
      stack[top++] = node.first + 1;
      stack[top++] = node.first;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  const Vector3 dir = direction.Normalized();
  // The negated comparison rejects NaN along with negative lengths. The hit is left untouched on
  // this path and on a miss.
  if (dir == Vector3::Zero() || !(maxDistance >= 0.0f)) return false;
  SyncForQuery();
  const auto mask = static_cast<std::uint32_t>(layerMask);
  const bool withTriggers = HitsTriggers(triggers, queriesHitTriggers);
  float best = maxDistance;
  std::int32_t bestIndex = -1;
  Vector3 bestNormal;
  const RayProbe probe = MakeProbe(origin, dir);
  TraverseRay(probe, best, [&](std::int32_t index) {
    // The geometry first; the collider itself (its flags and layer, read live) only for a hit.
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (!e.collider || !ProbeBox(probe, e.shape.min, e.shape.max, best)) return;
    float t;
    Vector3 n;
    if (!RayEntry(e.shape, origin, dir, best, t, n)) return;
    // Traversal order follows the tree, so an equal distance has to be settled by index: colliders
    // 3 and 7 both at distance 2 give 3, whichever is visited first.
    if (!(bestIndex < 0 || t < best || (t == best && index < bestIndex))) return;
    if (Contains(e.shape, origin, RayStartTolerance)) return;
    // Filters run before best is shortened, since a refused collider must not hide an accepted one
    // behind it.
    if (!Takes(*e.collider, mask, withTriggers)) return;
    best = t;
    bestIndex = index;
    bestNormal = n;
  });
  if (bestIndex < 0) return false;
  if (hit) {
    hit->distance = best;
    hit->point = origin + dir * best;
    hit->normal = bestNormal;
    hit->collider = entries_[static_cast<std::size_t>(bestIndex)].collider;
  }
  return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  // Cleared before the checks, so a rejected ray leaves an empty list and not old results.
  out.clear();
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance >= 0.0f)) return;
  SyncForQuery();
  const auto mask = static_cast<std::uint32_t>(layerMask);
  const bool withTriggers = HitsTriggers(triggers, queriesHitTriggers);
  TraverseRay(MakeProbe(origin, dir), maxDistance, [&](std::int32_t index) {
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (!e.collider) return;
    float t;
    Vector3 n;
    if (!RayEntry(e.shape, origin, dir, maxDistance, t, n)) return;
    if (Contains(e.shape, origin, RayStartTolerance) || !Takes(*e.collider, mask, withTriggers)) return;
    RaycastHit h;
    h.distance = t;
    h.point = origin + dir * t;
    h.normal = n;
    h.collider = e.collider;
    out.push_back(h);
  });
  // Nearest first; equal distances in registration order.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    // Sorting is needed because hits arrive in tree order. Serials give the same order as indices
    // and can be read from the hit itself.
    return a.distance < b.distance || (a.distance == b.distance && a.collider->serial_ < b.collider->serial_);
  });
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::int32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
  out.clear();
  if (!(radius >= 0.0f)) return;
  SyncForQuery();
  const auto mask = static_cast<std::uint32_t>(layerMask);
  const bool withTriggers = HitsTriggers(triggers, queriesHitTriggers);
  const Vector3 r{radius, radius, radius};
  // The shared scratch list saves an allocation per query. A step uses it too, but has finished
  // with it by the time callbacks may run queries.
  scratch_.clear();
  TraverseBox(center - r, center + r, [&](std::int32_t index) {
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (!e.collider || !BoxesOverlap(e.shape.min, e.shape.max, center - r, center + r)) return;
    if (!Takes(*e.collider, mask, withTriggers)) return;
    if (OverlapsSphere(e.shape, center, radius)) scratch_.push_back(index);
  });
  // Indices follow registration, so sorting them gives the promised order whatever shape the tree
  // has.
  std::sort(scratch_.begin(), scratch_.end());
  for (std::int32_t index : scratch_) out.push_back(entries_[static_cast<std::size_t>(index)].collider);
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, std::int32_t layerMask,
                               QueryTriggerInteraction triggers) {
  // Gathers the full list just to see whether it is empty, so it costs as much as OverlapSphere.
  std::vector<Collider*> found;
  OverlapSphere(center, radius, layerMask, triggers, found);
  return !found.empty();
}

void PhysicsWorld::CollectShapes(std::vector<std::pair<Collider*, WorldShape>>& out) {
  out.clear();
  Sync();
  for (const Entry& e : entries_) {
    // Colliders not yet attached have no shape worth copying. Enabled state, layer and trigger
    // flag are not looked at here, so disabled colliders are listed too.
    if (e.collider && e.transform) out.emplace_back(e.collider, e.shape);
  }
}

// ---------------------------------------------------------------------------------------
// The simulation

void PhysicsWorld::AdvanceFrame() {
  if (!autoSimulation) return;
  // With 0.05 s pending and steps of 0.02 s, two steps run and 0.01 s waits for the next frame.
  pendingTime_ += std::min(static_cast<double>(Time::DeltaTime()), MaximumFrameTime);
  for (;;) {
    // Read on each turn because a callback inside Step may change the step length.
    const double step = Time::FixedDeltaTime();
    if (pendingTime_ + TimeTolerance < step) break;
    Step(static_cast<float>(step));
    // The tolerance can leave the remainder a hair below zero; it is kept, so the rounding evens
    // out over later frames.
    pendingTime_ -= step;
  }
}

Vector3 PhysicsWorld::InverseInertiaTimes(const BodyState& state, Vector3 v) const {
  // The inertia is stored as a diagonal in the body's own frame, so the vector is turned into that
  // frame, scaled there and turned back.
  const Vector3 local = state.rotation.Inverse() * v;
  return state.rotation * Vector3::Scale(state.invInertia, local);
}

// Approximates the body by the solid box that bounds its colliders in its own frame. Mass 12 and
// size (2, 1, 1) give (2, 5, 5). Only the size counts, not how far the box lies from the centre of
// mass. A state index of 0 or more uses the step's grouped shapes; -1 searches all colliders and
// reads their poses afresh.
Vector3 PhysicsWorld::ComputeInertia(const Rigidbody& body, Vector3 position, Quaternion rotation,
                                     std::int32_t state) const {
  Vector3 lo{Infinity, Infinity, Infinity};
  Vector3 hi = -lo;
  bool any = false;
  const Quaternion inverse = rotation.Inverse();
  auto add = [&](Vector3 world, float grow) {
    const Vector3 local = inverse * (world - position);
    const Vector3 g{grow, grow, grow};
    lo = MinVector(lo, local - g);
    hi = MaxVector(hi, local + g);
    any = true;
  };
  auto addShape = [&](const WorldShape& s) {
    switch (s.kind) {
      case ShapeKind::Box:
        for (int i = 0; i < 8; ++i) {
          const float sx = (i & 1) ? 1.0f : -1.0f;
          const float sy = (i & 2) ? 1.0f : -1.0f;
          const float sz = (i & 4) ? 1.0f : -1.0f;
          add(s.center + s.axis[0] * (sx * s.half.x) + s.axis[1] * (sy * s.half.y) + s.axis[2] * (sz * s.half.z), 0.0f);
        }
        break;
      case ShapeKind::Sphere:
        add(s.center, s.radius);
        break;
      case ShapeKind::Capsule:
        add(s.SegmentStart(), s.radius);
        add(s.SegmentEnd(), s.radius);
        break;
    }
  };
  if (state >= 0) {
    const auto st = static_cast<std::size_t>(state);
    for (std::int32_t k = stateFirst_[st]; k < stateFirst_[st + 1]; ++k) {
      addShape(entries_[static_cast<std::size_t>(stateEntries_[static_cast<std::size_t>(k)])].shape);
    }
  } else {
    for (const Entry& e : entries_) {
      if (e.collider && e.collider->IsAttached() && !e.collider->IsDestroyed() &&
          FindBody(e.collider->GetTransform()) == &body) {
        addShape(e.collider->ShapeAt(ReadPose(e.collider->GetTransform())));
      }
    }
  }
  const float m = body.Mass();
  // With no collider the body counts as a solid unit cube: m / 12 * (1 + 1) is m / 6 on each axis.
  if (!any) return Vector3::One() * (m / 6.0f);
  const Vector3 size = hi - lo;
  // Keeps each axis above zero for thin or tiny shapes, because PrepareBodies divides by these
  // values.
  const float floor = 1e-4f * m;
  return {std::max(floor, m / 12.0f * (size.y * size.y + size.z * size.z)),
          std::max(floor, m / 12.0f * (size.x * size.x + size.z * size.z)),
          std::max(floor, m / 12.0f * (size.x * size.x + size.y * size.y))};
}

Vector3 PhysicsWorld::InertiaOf(const Rigidbody& body) const {
  const WorldPose pose = ReadPose(body.GetTransform());
  return ComputeInertia(body, pose.position, pose.rotation, -1);
}

void PhysicsWorld::PrepareBodies(float dt) {
  states_.clear();
  // The bodies of objects active in the hierarchy are simulated.
  auto& byObject = byObject_;
  byObject.clear();
  for (Rigidbody* body : bodies_) {
    if (!body->IsAttached() || body->IsDestroyed() || !body->GetGameObject().ActiveInHierarchy()) continue;
    BodyState s;
    s.body = body;
    s.object = &body->GetGameObject();
    s.dynamic = !body->IsKinematic();
    const WorldPose pose = ReadPose(body->GetTransform());
    s.position = pose.position;
    s.rotation = pose.rotation;
    s.comLocal = body->CenterOfMass();
    s.com = s.position + s.rotation * s.comLocal;
    // An inverse mass of zero makes a kinematic body immovable in the contact formulas without a
    // special case.
    s.invMass = s.dynamic ? 1.0f / body->Mass() : 0.0f;
    byObject.emplace_back(s.object, static_cast<std::int32_t>(states_.size()));
    states_.push_back(s);
  }
  // Sorted by address purely for the binary search below; address order does not reach the
  // results.
  std::sort(byObject.begin(), byObject.end());
  // Each collider belongs to the nearest body up its hierarchy.
  entryState_.assign(entries_.size(), -1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Collider* c = entries_[i].collider;
    if (!c || !c->IsAttached() || c->IsDestroyed()) continue;
    for (const Transform* t = &c->GetTransform(); t; t = t->GetParent()) {
      const void* obj = &t->GetGameObject();
      // State indices start at 0, so searching with -1 lands on the first pair of that object, the
      // lowest state if it carries several bodies.
      auto it = std::lower_bound(byObject.begin(), byObject.end(), std::make_pair(obj, std::int32_t{-1}));
      if (it != byObject.end() && it->first == obj) {
        entryState_[i] = it->second;
        break;
      }
    }
  }
  // Group the entries by body.
  stateFirst_.assign(states_.size() + 1, 0);
  for (std::int32_t s : entryState_) {
    if (s >= 0) ++stateFirst_[static_cast<std::size_t>(s) + 1];
  }
  for (std::size_t s = 1; s < stateFirst_.size(); ++s) stateFirst_[s] += stateFirst_[s - 1];
  stateEntries_.assign(static_cast<std::size_t>(stateFirst_.back()), 0);
  auto& fill = fill_;
  fill.assign(stateFirst_.begin(), stateFirst_.end() - 1);
  for (std::size_t i = 0; i < entryState_.size(); ++i) {
    const std::int32_t s = entryState_[i];
    if (s >= 0) stateEntries_[static_cast<std::size_t>(fill[static_cast<std::size_t>(s)]++)] = static_cast<std::int32_t>(i);
  }

  // Velocities.
  for (std::size_t si = 0; si < states_.size(); ++si) {
    BodyState& s = states_[si];
    Rigidbody& b = *s.body;
    // Needs the grouping built above, and must come before the angular part below, which divides
    // by this inertia.
    const Vector3 inertia = ComputeInertia(b, s.position, s.rotation, static_cast<std::int32_t>(si));
    b.inertia_ = inertia;
    s.invInertia = s.dynamic ? Vector3{1.0f / inertia.x, 1.0f / inertia.y, 1.0f / inertia.z} : Vector3::Zero();
    if (!s.dynamic) {
      // Forces given to a kinematic body are dropped, so they cannot pile up and burst out when it
      // becomes dynamic.
      b.ClearForces();
      continue;
    }
    const float m = b.Mass();
    Vector3 v = b.velocity_;
    if (b.useGravity_) v += gravity * dt;
    // Forces and accelerations act over the step, impulses and velocity changes at once. With mass
    // 2 and a step of 0.02 s, a force of 10 adds 0.1 to the speed and an impulse of 10 adds 5.
    v += (b.force_ / m + b.acceleration_) * dt + b.impulse_ / m + b.velocityChange_;
    // Dividing, rather than subtracting a share, means strong drag slows the body towards zero but
    // never reverses it. Speed 10 with drag 1 and a step of 0.02 s becomes about 9.8.
    v = v / (1.0f + b.drag_ * dt);
    Vector3 w = b.angularVelocity_;
    w += InverseInertiaTimes(s, b.torque_ * dt + b.angularImpulse_) + b.angularAcceleration_ * dt +
         b.angularVelocityChange_;
    w = w / (1.0f + b.angularDrag_ * dt);
    const float speed = w.Magnitude();
    if (speed > b.maxAngularVelocity_ && speed > 0.0f) w = w * (b.maxAngularVelocity_ / speed);
    Freeze(b.constraints_, v, w);
    b.velocity_ = v;
    b.angularVelocity_ = w;
    b.ClearForces();
  }
}

void PhysicsWorld::ShiftBody(std::int32_t state, Vector3 newPosition, Quaternion newRotation) {
  BodyState& s = states_[static_cast<std::size_t>(state)];
  const Quaternion delta = newRotation * s.rotation.Inverse();
  const bool turned = !(newRotation == s.rotation);
  for (std::int32_t k = stateFirst_[static_cast<std::size_t>(state)]; k < stateFirst_[static_cast<std::size_t>(state) + 1];
       ++k) {
    WorldShape& shape = entries_[static_cast<std::size_t>(stateEntries_[static_cast<std::size_t>(k)])].shape;
    // Offsets are taken from the old position, so the state's pose may be overwritten only after
    // all shapes have moved. Without a turn the rotation is skipped, which also avoids rounding
    // drift in the axes.
    shape.center = newPosition + (turned ? delta * (shape.center - s.position) : shape.center - s.position);
    if (turned) {
      for (Vector3& axis : shape.axis) axis = delta * axis;
    }
    // Updates the shape's own box but not the tree, so a Refit must follow before the tree is
    // walked again.
    UpdateBounds(shape);
  }
  if (!(newPosition == s.position) || turned) s.moved = true;
  s.position = newPosition;
  s.rotation = newRotation;
  s.com = s.position + s.rotation * s.comLocal;
}

void PhysicsWorld::MoveBodies(float dt) {
  for (std::size_t si = 0; si < states_.size(); ++si) {
    BodyState& s = states_[si];
    Rigidbody& b = *s.body;
    Vector3 position = s.position;
    Quaternion rotation = s.rotation;
    if (s.dynamic) {
      // Uses the velocity already updated by PrepareBodies, so gravity and forces act within the
      // same step.
      const Vector3 com = s.com + b.velocity_ * dt;
      const Vector3 w = b.angularVelocity_;
      const float speed = w.Magnitude();
      if (speed > 0.0f) {
        // Angular velocity is in radians per second and AngleAxis takes degrees: a speed of pi
        // over 0.02 s is 3.6 degrees.
        const float degrees = speed * dt * (180.0f / std::numbers::pi_v<float>);
        rotation = Normalize(Quaternion::AngleAxis(degrees, w / speed) * rotation);
      }
      // The body turns about its centre of mass, so its origin is worked back from there. With the
      // centre one unit above the origin and held still, a half turn about z moves the origin two
      // units up.
      position = com - rotation * s.comLocal;
    } else {
      s.moveVelocity = Vector3::Zero();
      // Kinematic bodies do not integrate velocity, so the speed implied by the move is kept for
      // contacts. Moving 0.1 in 0.02 s counts as 5 per second, which lets a moving platform push
      // and drag what touches it.
      if (b.movePosition_) s.moveVelocity = (*b.movePosition_ - s.position) / dt;
    }
    // A requested pose overrides the integrated one, for dynamic bodies too, and is used up by
    // this step.
    if (b.movePosition_) position = *b.movePosition_;
    if (b.moveRotation_) rotation = Normalize(*b.moveRotation_);
    b.movePosition_.reset();
    b.moveRotation_.reset();
    ShiftBody(static_cast<std::int32_t>(si), position, rotation);
  }
}

Vector3 PhysicsWorld::PointVelocity(std::int32_t state, Vector3 point) const {
  // State -1 means a collider without a simulated body, which counts as standing still.
  if (state < 0) return Vector3::Zero();
  const BodyState& s = states_[static_cast<std::size_t>(state)];
  if (!s.body) return Vector3::Zero();
  if (!s.dynamic) return s.moveVelocity;
  return s.body->velocity_ + Vector3::Cross(s.body->angularVelocity_, point - s.com);
}

void PhysicsWorld::ApplyImpulse(std::int32_t state, Vector3 impulse, Vector3 point) {
  BodyState& s = states_[static_cast<std::size_t>(state)];
  if (!s.dynamic || !s.body) return;
  Rigidbody& b = *s.body;
  Vector3 v = b.velocity_ + impulse * s.invMass;
  // The lever arm runs from the centre of mass, so an impulse through that centre changes the
  // linear velocity only.
  Vector3 w = b.angularVelocity_ + InverseInertiaTimes(s, Vector3::Cross(point - s.com, impulse));
  Freeze(b.constraints_, v, w);
  b.velocity_ = v;
  b.angularVelocity_ = w;
}

// Separates one overlapping pair and corrects its velocities. The caller guarantees that a belongs
// to a dynamic body; b may be dynamic, kinematic or without a body. The contact normal points from
// b towards a.
void PhysicsWorld::Resolve(std::int32_t a, std::int32_t b, const Penetration& contact) {
  const std::int32_t sa = entryState_[static_cast<std::size_t>(a)];
  const std::int32_t sb = entryState_[static_cast<std::size_t>(b)];
  BodyState& A = states_[static_cast<std::size_t>(sa)];
  const bool bDynamic = sb >= 0 && states_[static_cast<std::size_t>(sb)].dynamic;
  const float invA = A.invMass;
  const float invB = bDynamic ? states_[static_cast<std::size_t>(sb)].invMass : 0.0f;
  const float total = invA + invB;
  if (!(total > 0.0f)) return;
  const Vector3 n = contact.normal;

  // Push apart, each body by its share of the inverse mass (frozen axes stay).
  auto push = [&](std::int32_t state, Vector3 shift) {
    BodyState& s = states_[static_cast<std::size_t>(state)];
    Vector3 unused;
    if (s.body) Freeze(s.body->constraints_, shift, unused);
    ShiftBody(state, s.position + shift, s.rotation);
  };
  // The lighter body moves further. Masses 1 and 3 with depth 0.04 have inverse masses 1 and 1/3,
  // so a moves 0.03 and b moves 0.01.
  push(sa, n * (contact.depth * invA / total));
  if (bDynamic) push(sb, -n * (contact.depth * invB / total));

  // Remove the approaching velocity at the contact, then friction within the cone.
  const Vector3 p = contact.point;
  const Vector3 rel = PointVelocity(sa, p) - PointVelocity(sb, p);
  const float vn = Vector3::Dot(rel, n);
  // A pair already separating needs no impulse. It returns without a record, so its callback
  // measures the relative velocity afterwards instead.
  if (vn >= 0.0f) return;
  // How much velocity along dir a unit impulse at the contact gives this body: its inverse mass
  // plus the part that comes from turning. Bodies that cannot be pushed give 0.
  auto effective = [&](std::int32_t state, Vector3 dir) {
    if (state < 0) return 0.0f;
    const BodyState& s = states_[static_cast<std::size_t>(state)];
    if (!s.dynamic) return 0.0f;
    const Vector3 r = p - s.com;
    return s.invMass + Vector3::Dot(dir, Vector3::Cross(InverseInertiaTimes(s, Vector3::Cross(r, dir)), r));
  };
  const float kn = effective(sa, n) + effective(sb, n);
  if (!(kn > 0.0f)) return;
  // Approaching at 2 with a combined response of 1 gives an impulse of 2, which just stops the
  // approach because the bounciness is 0.
  const float jn = -(1.0f + Bounciness) * vn / kn;
  ApplyImpulse(sa, n * jn, p);
  if (bDynamic) ApplyImpulse(sb, -n * jn, p);
  Vector3 totalImpulse = n * jn;

  // Measured again because the normal impulse may have set the bodies turning and so changed the
  // sliding speed.
  const Vector3 rel2 = PointVelocity(sa, p) - PointVelocity(sb, p);
  const Vector3 tangent = rel2 - n * Vector3::Dot(rel2, n);
  const float slide = tangent.Magnitude();
  if (slide > 1e-6f) {
    const Vector3 t = tangent / slide;
    const float kt = effective(sa, t) + effective(sb, t);
    if (kt > 0.0f) {
      // Friction stops the slide at most and never reverses it, and is capped by the normal
      // impulse: with an impulse of 2 the cap is 1.2.
      const float jt = std::min(slide / kt, Friction * jn);
      ApplyImpulse(sa, -t * jt, p);
      if (bDynamic) ApplyImpulse(sb, t * jt, p);
      totalImpulse -= t * jt;
    }
  }
  // A pair may leave one record per pass. Deliver adds up their impulses and takes the approach
  // velocity from the first.
  impulses_.push_back(ImpulseRecord{entries_[static_cast<std::size_t>(a)].collider->serial_,
                                    entries_[static_cast<std::size_t>(b)].collider->serial_, totalImpulse, rel});
}

void PhysicsWorld::ResolveContacts() {
  constexpr std::uint32_t everything = ~0u;
  for (int pass = 0; pass < SolverPasses; ++pass) {
    // The previous pass, or MoveBodies before the first, moved shapes without touching the tree.
    // Pushing one pair apart can press another together, hence several passes.
    Refit();
    for (std::size_t ai = 0; ai < entries_.size(); ++ai) {
      const std::int32_t sa = entryState_[ai];
      if (sa < 0) continue;
      const BodyState& A = states_[static_cast<std::size_t>(sa)];
      if (!A.dynamic || !A.body || !A.body->detectCollisions_) continue;
      const Collider* ca = entries_[ai].collider;
      if (!ca || !Takes(*ca, everything, false)) continue;
      scratch_.clear();
      // Candidates are collected before any is resolved, because resolving moves the shapes. The
      // overlap test below therefore reads the current boxes again.
      TraverseBox(entries_[ai].shape.min, entries_[ai].shape.max,
                  [&](std::int32_t index) { scratch_.push_back(index); });
      for (std::int32_t bi : scratch_) {
        const auto b = static_cast<std::size_t>(bi);
        if (b == ai) continue;
        const std::int32_t sb = entryState_[b];
        // Colliders of the same body form one rigid whole and do not push each other.
        if (sb == sa) continue;
        if (sb >= 0) {
          const BodyState& B = states_[static_cast<std::size_t>(sb)];
          if (!B.body || !B.body->detectCollisions_) continue;
          if (B.dynamic && b < ai) continue;  // resolved from the other side
        }
        const Collider* cb = entries_[b].collider;
        if (!cb || !Takes(*cb, everything, false)) continue;
        const WorldShape& shapeA = entries_[ai].shape;
        const WorldShape& shapeB = entries_[b].shape;
        if (!BoxesOverlap(shapeA.min, shapeA.max, shapeB.min, shapeB.max)) continue;
        // A gap limit of 0 means that only real overlap is resolved; mere nearness matters later,
        // in ReportContacts.
        const Penetration contact = Penetrate(shapeA, shapeB, 0.0f);
        if (contact.depth > 0.0f) Resolve(static_cast<std::int32_t>(ai), bi, contact);
      }
    }
  }
}

void PhysicsWorld::ReportContacts() {
  constexpr std::uint32_t everything = ~0u;
  // The last solver pass may have moved shapes after its own refit.
  Refit();
  current_.clear();
  const Vector3 offset{ContactOffset, ContactOffset, ContactOffset};
  for (std::size_t ai = 0; ai < entries_.size(); ++ai) {
    const std::int32_t sa = entryState_[ai];
    if (sa < 0 || !states_[static_cast<std::size_t>(sa)].body) continue;
    Collider* ca = entries_[ai].collider;
    if (!ca || !Takes(*ca, everything, true)) continue;
    scratch_.clear();
    TraverseBox(entries_[ai].shape.min - offset, entries_[ai].shape.max + offset,
                [&](std::int32_t index) { scratch_.push_back(index); });
    for (std::int32_t bi : scratch_) {
      const auto b = static_cast<std::size_t>(bi);
      if (b == ai) continue;
      const std::int32_t sb = entryState_[b];
      if (sb == sa) continue;
      if (sb >= 0 && states_[static_cast<std::size_t>(sb)].body && b < ai) continue;  // seen from the other side
      Collider* cb = entries_[b].collider;
      if (!cb || !Takes(*cb, everything, true)) continue;
      const WorldShape& shapeA = entries_[ai].shape;
      const WorldShape& shapeB = entries_[b].shape;
      if (!BoxesOverlap(shapeA.min - offset, shapeA.max + offset, shapeB.min, shapeB.max)) continue;
      const bool trigger = ca->IsTrigger() || cb->IsTrigger();
      const BodyState& A = states_[static_cast<std::size_t>(sa)];
      const BodyState* B = sb >= 0 ? &states_[static_cast<std::size_t>(sb)] : nullptr;
      if (!trigger) {
        // Two bodies that are both kinematic report no collision, but a trigger is reported for
        // any pair with a body on at least one side.
        const bool anyDynamic = A.dynamic || (B && B->dynamic);
        if (!anyDynamic || !A.body->detectCollisions_ || (B && B->body && !B->body->detectCollisions_)) continue;
      }
      // Resolved shapes end up just touching, so collisions are reported within a small gap;
      // without it a resting body would flicker between enter and exit. Triggers must really
      // touch.
      const float gapLimit = trigger ? 0.0f : ContactOffset;
      const Penetration contact = Penetrate(shapeA, shapeB, gapLimit);
      if (contact.depth < -gapLimit) continue;
      Pair pair;
      pair.trigger = trigger;
      // Ordering by serial gives a pair the same key each step, whichever side found it. The
      // normal is flipped along with it, so it points towards the first collider.
      const bool aFirst = ca->serial_ < cb->serial_;
      pair.first = aFirst ? ca->serial_ : cb->serial_;
      pair.second = aFirst ? cb->serial_ : ca->serial_;
      // Handles are kept instead of pointers because the pair is remembered until the next step,
      // and its colliders may be destroyed in between.
      pair.firstRef = (aFirst ? ca : cb)->Handle();
      pair.secondRef = (aFirst ? cb : ca)->Handle();
      pair.normal = aFirst ? contact.normal : -contact.normal;
      pair.point = contact.point;
      pair.separation = -contact.depth;
      current_.push_back(std::move(pair));
    }
  }
  std::sort(current_.begin(), current_.end());

  // Work out the messages before any callback runs: callbacks may change the world.
  std::vector<std::pair<Pair, int>> messages = std::move(messages_);
  messages.clear();
  std::size_t p = 0;
  for (const Pair& now : current_) {
    while (p < pairs_.size() && pairs_[p] < now) ++p;
    // Both lists are sorted, so one walk matches them. If a collider's trigger flag changed in
    // between, the old pair exits as its former kind and the new one enters.
    const bool known = p < pairs_.size() && !(now < pairs_[p]) && pairs_[p].trigger == now.trigger;
    messages.emplace_back(now, known ? Stay : Enter);
  }
  std::size_t c = 0;
  for (const Pair& before : pairs_) {
    while (c < current_.size() && current_[c] < before) ++c;
    const bool still = c < current_.size() && !(before < current_[c]) && current_[c].trigger == before.trigger;
    if (!still) messages.emplace_back(before, Exit);
  }
  // Swapped before delivery, so the remembered pairs are complete even if a callback resets the
  // world. The messages live in a local list for the same reason.
  pairs_.swap(current_);
  for (const auto& [pair, kind] : messages) Deliver(pair, kind);
  messages_ = std::move(messages);
}

void PhysicsWorld::Deliver(const Pair& pair, int kind) {
  // These owning pointers keep both colliders' memory valid while callbacks run, even if a
  // callback destroys one.
  auto first = std::dynamic_pointer_cast<Collider>(pair.firstRef.lock());
  auto second = std::dynamic_pointer_cast<Collider>(pair.secondRef.lock());
  if (!first || !second) return;
  constexpr std::uint32_t everything = ~0u;
  // A pair whose collider was disabled, deactivated or destroyed ends without a message.
  if (!Takes(*first, everything, true) || !Takes(*second, everything, true)) return;
  // Nothing to build when no component of either side listens.
  auto listens = [&](Collider& c) {
    if (c.GetGameObject().GetComponent<CollisionCallbacks>()) return true;
    Rigidbody* body = FindBody(c.GetTransform());
    return body && body->GetGameObject().ActiveInHierarchy() && body->GetGameObject().GetComponent<CollisionCallbacks>();
  };
  if (!listens(*first) && !listens(*second)) return;

  auto velocityOf = [&](Collider& c) {
    Rigidbody* body = FindBody(c.GetTransform());
    if (!body || body->IsKinematic()) {
      if (body) {
        for (const BodyState& s : states_) {
          if (s.body == body) return s.moveVelocity;
        }
      }
      return Vector3::Zero();
    }
    return body->Velocity() + Vector3::Cross(body->AngularVelocity(), pair.point - body->WorldCenterOfMass());
  };
  auto impulseOn = [&](const Collider& self, const Collider& other) {
    Vector3 sum;
    for (const ImpulseRecord& r : impulses_) {
      if (r.a == self.serial_ && r.b == other.serial_) sum += r.impulseOnA;
      // Records store the impulse on their first collider; the other side receives the opposite,
      // so the sign depends on who asks.
      if (r.b == self.serial_ && r.a == other.serial_) sum -= r.impulseOnA;
    }
    return sum;
  };

  auto tell = [&](Collider& self, Collider& other, Vector3 normalTowardsSelf) {
    Collision collision;
    if (!pair.trigger) {
      collision.collider = &other;
      collision.rigidbody = FindBody(other.GetTransform());
      collision.gameObject = &other.GetGameObject();
      collision.transform = &other.GetTransform();
      collision.relativeVelocity = velocityOf(self) - velocityOf(other);
      // When the step resolved the contact, the velocity it met.
      for (const ImpulseRecord& r : impulses_) {
        if (r.a == self.serial_ && r.b == other.serial_) {
          collision.relativeVelocity = r.approach;
          break;
        }
        if (r.b == self.serial_ && r.a == other.serial_) {
          collision.relativeVelocity = -r.approach;
          break;
        }
      }
      collision.impulse = impulseOn(self, other);
      // An ended contact has no current point, so exit messages carry an empty contact list.
      if (kind != Exit) {
        collision.contacts.push_back(ContactPoint{pair.point, normalTowardsSelf, pair.separation, &self, &other});
      }
    }
    // The collider's object, then the object of the body it belongs to.
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* body = FindBody(self.GetTransform())) {
      // A collider on the body's own object would otherwise be told twice.
      if (&body->GetGameObject() != targets[0]) targets[1] = &body->GetGameObject();
    }
    ObjectRef otherRef = other.Handle();
    for (GameObject* target : targets) {
      if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) continue;
      for (CollisionCallbacks* receiver : target->GetComponents<CollisionCallbacks>()) {
        auto* component = dynamic_cast<Component*>(receiver);
        if (!component || component->IsDestroyed()) continue;
        // Scripts that have not awoken yet are passed over, so a callback is not the first code
        // they run.
        if (const ScriptBehaviour* script = component->AsScript(); script && !script->HasAwoken()) continue;
        // An earlier receiver may have destroyed the other collider, which the message refers to.
        if (!IsAlive(otherRef)) return;
        try {
          if (pair.trigger) {
            if (kind == Enter) receiver->OnTriggerEnter(other);
            if (kind == Stay) receiver->OnTriggerStay(other);
            if (kind == Exit) receiver->OnTriggerExit(other);
          } else {
            if (kind == Enter) receiver->OnCollisionEnter(collision);
            if (kind == Stay) receiver->OnCollisionStay(collision);
            if (kind == Exit) receiver->OnCollisionExit(collision);
          }
        } catch (...) {
          Debug::LogException(std::current_exception(), component->Handle());
        }
      }
    }
  };
  tell(*first, *second, pair.normal);
  // The first side's callbacks may have destroyed either collider, so both are checked again
  // before the second side is told.
  if (IsAlive(pair.firstRef) && IsAlive(pair.secondRef)) tell(*second, *first, -pair.normal);
}

void PhysicsWorld::Step(float dt) {
  // The flag makes a Simulate call from inside a callback do nothing, since the step's shared
  // tables are in use. Later stages divide by dt and rely on it being positive.
  if (stepping_ || !(dt > 0.0f)) return;
  stepping_ = true;
  Sync();
  if (bodies_.empty()) {
    // A pair needs a body on one side, so without bodies none can form and the remembered ones are
    // dropped.
    pairs_.clear();
    stepping_ = false;
    return;
  }
  impulses_.clear();
  PrepareBodies(dt);
  MoveBodies(dt);
  ResolveContacts();
  // The bodies' transforms take their final pose, parents before children (a body below
  // another keeps its own pose); the colliders follow at the next sync.
  fill_.clear();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    // Bodies that did not move are left out, so their transforms are not rewritten with rounded
    // values.
    if (states_[i].body && !states_[i].body->IsDestroyed() && states_[i].moved) fill_.push_back(static_cast<std::int32_t>(i));
  }
  auto depth = [&](std::int32_t i) {
    std::int32_t d = 0;
    for (const Transform* t = states_[static_cast<std::size_t>(i)].body->GetTransform().GetParent(); t; t = t->GetParent()) ++d;
    return d;
  };
  std::sort(fill_.begin(), fill_.end(), [&](std::int32_t a, std::int32_t b) {
    const std::int32_t da = depth(a);
    const std::int32_t db = depth(b);
    return da != db ? da < db : a < b;
  });
  for (std::int32_t i : fill_) {
    const BodyState& s = states_[static_cast<std::size_t>(i)];
    Transform& t = s.body->GetTransform();
    t.SetPosition(s.position);
    t.SetRotation(s.rotation);
  }
  // Runs after the transforms are written, so callbacks see the final poses, and before the states
  // are cleared, because Deliver reads them.
  ReportContacts();
  states_.clear();
  impulses_.clear();
  // The transforms have changed since the sync at the start, so the next query must read them
  // again.
  dirty_ = true;
  stepping_ = false;
}

// Restores the settings and forgets contacts and pending time, without exit messages. Colliders
// and bodies stay registered, and the next query syncs them afresh.
void PhysicsWorld::ResetState() {
  gravity = {0.0f, -9.81f, 0.0f};
  queriesHitTriggers = true;
  autoSyncTransforms = false;
  autoSimulation = true;
  pendingTime_ = 0.0;
  pairs_.clear();
  current_.clear();
  states_.clear();
  impulses_.clear();
  synced_ = false;
  dirty_ = true;
}

}  // namespace Engine::Detail
