#pragma once
// Internal to the physics stand-in: the registry of colliders and bodies, the world shapes
// with a bounding volume hierarchy over them, the queries, and the fixed-step simulation
// with its contact reports. Code uses Physics, Collider and Rigidbody, which forward here.
//
// Colliders are listed in registration order (removed ones leave a hole until the next
// sync), and that index is the order of equal-distance hits and of every result list. A sync
// reads every collider's world pose in one walk up its hierarchy and recomputes the shapes
// that moved; the hierarchy is rebuilt when colliders come or go and refitted when they only
// move.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/Geometry.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"

namespace Engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Engine::Detail {

// A ray prepared for slab tests against many boxes.
struct RayProbe {
  Vector3 low;   // the origin, as the lower faces see it
  Vector3 high;  // the origin, as the upper faces see it
  Vector3 inverse;
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Registry (component constructors and destructors).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Changed(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // Settings.
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = false;
  bool autoSimulation = true;

  void Sync();
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                  QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
  void OverlapSphere(Vector3 center, float radius, std::int32_t layerMask, QueryTriggerInteraction triggers,
                     std::vector<Collider*>& out);
  bool CheckSphere(Vector3 center, float radius, std::int32_t layerMask, QueryTriggerInteraction triggers);
  // Every collider with its shape as of now (a sync first), in registration order.
  void CollectShapes(std::vector<std::pair<Collider*, WorldShape>>& out);

  // The frame hook: fixed steps for the frame's scaled time.
  void AdvanceFrame();
  void Step(float dt);
  // Settings back to their defaults, no pending time, no contact pairs (the engine's reset).
  void ResetState();

  // The world pose of a transform, exactly as Transform computes it.
  static WorldPose ReadPose(const Transform& transform);
  // The body on the transform's object or its nearest parent.
  Rigidbody* FindBody(const Transform& transform) const;
  Vector3 InertiaOf(const Rigidbody& body) const;

 private:
  PhysicsWorld() = default;

  struct Entry {
    Collider* collider = nullptr;  // null: removed, dropped at the next sync
    const Transform* transform = nullptr;  // the collider's, known from the first sync
    WorldShape shape;
    WorldPose pose;
    bool stale = true;
  };
  struct Node {
    Vector3 min;
    Vector3 max;
    std::int32_t first = 0;  // leaf: first item; inner: the left child (the right follows)
    std::int32_t count = 0;  // 0 for an inner node
  };
  struct BodyState {
    Rigidbody* body = nullptr;
    const void* object = nullptr;
    bool dynamic = false;
    Vector3 position;
    Quaternion rotation;
    Vector3 com;
    Vector3 comLocal;
    Vector3 invInertia;
    float invMass = 0.0f;
    Vector3 moveVelocity;
    bool moved = false;
  };
  struct Pair {
    std::uint64_t first = 0;  // the lower registration number
    std::uint64_t second = 0;
    bool trigger = false;
    ObjectRef firstRef;
    ObjectRef secondRef;
    // From the second collider towards the first.
    Vector3 normal;
    Vector3 point;
    float separation = 0.0f;
    bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
  };
  struct ImpulseRecord {
    std::uint64_t a;  // registration numbers of the two colliders
    std::uint64_t b;
    Vector3 impulseOnA;
    // A's velocity minus B's at the contact before the impulse.
    Vector3 approach;
  };

  void SyncForQuery();
  void Compact();
  void BuildTree();
  void BuildNode(std::int32_t node, std::int32_t begin, std::int32_t end);
  void Refit();
  template <class Visit>
  void TraverseRay(const RayProbe& probe, const float& limit, Visit&& visit) const;
  template <class Visit>
  void TraverseBox(Vector3 min, Vector3 max, Visit&& visit) const;

  // The steps of the simulation.
  void PrepareBodies(float dt);
  void MoveBodies(float dt);
  void ShiftBody(std::int32_t state, Vector3 newPosition, Quaternion newRotation);
  void ResolveContacts();
  void Resolve(std::int32_t a, std::int32_t b, const Penetration& contact);
  void ReportContacts();
  void Deliver(const Pair& pair, int kind);
  Vector3 PointVelocity(std::int32_t state, Vector3 point) const;
  void ApplyImpulse(std::int32_t state, Vector3 impulse, Vector3 point);
  Vector3 InverseInertiaTimes(const BodyState& state, Vector3 v) const;
  Vector3 ComputeInertia(const Rigidbody& body, Vector3 position, Quaternion rotation, std::int32_t state) const;

  std::vector<Entry> entries_;
  std::size_t removed_ = 0;
  std::uint64_t nextSerial_ = 0;
  bool dirty_ = true;
  bool setChanged_ = true;
  bool synced_ = false;
  std::int32_t syncedFrame_ = -1;
  std::int32_t refits_ = 0;
  std::vector<Node> nodes_;
  std::vector<std::int32_t> items_;

  std::vector<Rigidbody*> bodies_;
  double pendingTime_ = 0.0;
  bool stepping_ = false;
  std::vector<BodyState> states_;
  std::vector<std::int32_t> entryState_;   // per entry: the body state, -1 for static
  std::vector<std::int32_t> stateEntries_;  // entries grouped by body state
  std::vector<std::int32_t> stateFirst_;    // per state: its first place in stateEntries_ (+1 sentinel)
  std::vector<ImpulseRecord> impulses_;
  std::vector<Pair> pairs_;
  std::vector<Pair> current_;
  std::vector<std::pair<Pair, int>> messages_;
  std::vector<std::int32_t> scratch_;
  std::vector<std::pair<const void*, std::int32_t>> byObject_;
  std::vector<std::int32_t> fill_;
};

}  // namespace Engine::Detail
