// Ray casts and overlap queries: each collider shape with hand-computed points, normals and
// distances, rays that start inside or on a collider, layer masks, triggers, ordering, and
// when colliders follow their transforms.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/TagManager.h"
#include "tests/Engine/PhysicsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Engine::Physics;
using Engine::Quaternion;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::Vector3;

constexpr float Root2 = 1.41421356f;
constexpr float InvRoot2 = 0.70710678f;

struct RayCase {
  const char* what;
  Vector3 origin;
  Vector3 direction;
  Vector3 point;
  Vector3 normal;
  float distance;
};

class RayShapes : public PhysicsTest {};

TEST_F(RayShapes, BoxTurnedAboutUp) {
  // A 2 x 2 x 2 box turned 45 degrees: its local x axis is (1, 0, -1)/sqrt2, its z axis
  // (1, 0, 1)/sqrt2. Along +x at z = 0.5 the ray reaches the -x face (|local x| = 1) at
  // t = 5.5 - sqrt2 before the -z face (t = 4.5 - sqrt2).
  Box("Turned", {0, 0, 0}, {2, 2, 2}, Quaternion::Euler(0, 45, 0));
  const RayCase cases[] = {
      {"onto the -x face", {-5, 0, 0.5f}, {1, 0, 0}, {0.5f - Root2, 0, 0.5f}, {-InvRoot2, 0, InvRoot2}, 5.5f - Root2},
      {"onto the +z face", {0.5f, 0, 5}, {0, 0, -1}, {0.5f, 0, Root2 - 0.5f}, {InvRoot2, 0, InvRoot2}, 5.5f - Root2},
      {"from above", {0.3f, 10, 0.2f}, {0, -1, 0}, {0.3f, 1, 0.2f}, {0, 1, 0}, 9.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectVectorNear(hit.point, c.point);
    ExpectVectorNear(hit.normal, c.normal);
    EXPECT_EQ(NameOf(hit), "Turned");
  }
}

TEST_F(RayShapes, RaysInAFacesPlaneStillHit) {
  // Along +z exactly in the plane of the box's +x face and of its top face: the ray touches
  // the box over its whole length and enters it at its near face.
  Box("Crate", {0, 0, 10}, {2, 2, 2});
  for (const Vector3 origin : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{-1, -1, 0}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit)) << origin.x << ", " << origin.y;
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    ExpectVectorNear(hit.normal, {0, 0, -1});
  }
  EXPECT_FALSE(Physics::Raycast({1.001f, 0, 0}, {0, 0, 1}));
}

TEST_F(RayShapes, SphereScaledByItsObject) {
  // Radius 0.5 on an object scaled (1, 2, 1): the largest scale gives radius 1.
  auto& sphere = Sphere("Ball", {0, 0, 10}, 0.5f);
  sphere.GetTransform().SetLocalScale({1, 2, 1});
  const RayCase cases[] = {
      {"head on", {0, 0, 0}, {0, 0, 1}, {0, 0, 9}, {0, 0, -1}, 9.0f},
      // 0.6 off the axis: 10 - sqrt(1 - 0.36).
      {"off the axis", {0.6f, 0, 0}, {0, 0, 1}, {0.6f, 0, 9.2f}, {0.6f, 0, -0.8f}, 9.2f},
      {"grazing the side", {1, 0, 0}, {0, 0, 1}, {1, 0, 10}, {1, 0, 0}, 10.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectVectorNear(hit.point, c.point, 1e-3f);
    ExpectVectorNear(hit.normal, c.normal, 2e-3f);
  }
  EXPECT_FALSE(Physics::Raycast({1.01f, 0, 0}, {0, 0, 1})) << "just beside it";
}

TEST_F(RayShapes, CapsuleSidesAndEnds) {
  // Radius 0.5, height 3 along y: the inner segment runs from y = -1 to y = 1.
  Capsule("Pill", {0, 0, 0}, 0.5f, 3.0f);
  const RayCase cases[] = {
      {"the side", {-5, 0.5f, 0}, {1, 0, 0}, {-0.5f, 0.5f, 0}, {-1, 0, 0}, 4.5f},
      {"the top end", {0, 5, 0}, {0, -1, 0}, {0, 1.5f, 0}, {0, 1, 0}, 3.5f},
      // 0.3 above the segment's top: the end sphere at (0, 1, 0) is met at x = -0.4.
      {"the rounded shoulder", {-5, 1.3f, 0}, {1, 0, 0}, {-0.4f, 1.3f, 0}, {-0.8f, 0.6f, 0}, 4.6f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectVectorNear(hit.point, c.point);
    ExpectVectorNear(hit.normal, c.normal);
  }
  EXPECT_FALSE(Physics::Raycast({-5, 1.6f, 0}, {1, 0, 0})) << "above the top end";
}

TEST_F(RayShapes, CapsuleAlongXTakesTheScaleOfItsAxis) {
  // Height 3 along x on an object scaled (2, 1, 1): 6 long, radius 0.5, ends at x = +-3.
  auto& capsule = Capsule("Log", {0, 0, 0}, 0.5f, 3.0f, 0);
  capsule.GetTransform().SetLocalScale({2, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

TEST_F(RayShapes, ChildBoxUnderATurnedScaledParent) {
  Engine::GameObject& parent = Place("Parent", {0, 0, 0}, Quaternion::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  Engine::GameObject& child = Engine::GameObject::Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  child.GetTransform().SetLocalPosition({0, 0, 1});
  child.AddComponent<Engine::BoxCollider>();
  // The child's centre is the parent's forward (now +x) times 2; the unit box grows to 2.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
  ExpectVectorNear(hit.normal, {1, 0, 0});
  EXPECT_EQ(hit.GetTransform(), &child.GetTransform());
}

TEST_F(RayShapes, BoundsOfATurnedBox) {
  auto& box = Box("Turned", {1, 2, 3}, {2, 2, 2}, Quaternion::Euler(0, 45, 0));
  const Engine::Bounds b = box.GetBounds();
  ExpectVectorNear(b.center, {1, 2, 3});
  ExpectVectorNear(b.extents, {Root2, 1, Root2});
  box.SetEnabled(false);
  EXPECT_EQ(box.GetBounds(), Engine::Bounds()) << "empty while disabled";
}

// ---------------------------------------------------------------------------------------

class RayStarts : public PhysicsTest {};

TEST_F(RayStarts, InsideOrOnAColliderDoesNotHitIt) {
  // A 2-unit box around the origin (faces at +-1) and a far wall whose near face is at x = 4.
  Box("Near", {0, 0, 0}, {2, 2, 2});
  Box("Far", {5, 0, 0}, {2, 2, 2});
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    std::string hit;
    float distance;
  };
  const Case cases[] = {
      {"inside, going out", {0, 0, 0}, {1, 0, 0}, "Far", 4.0f},
      {"inside, going away from everything", {0, 0, 0}, {-1, 0, 0}, "(none)", 0.0f},
      {"on the face, going in", {1, 0, 0}, {-1, 0, 0}, "(none)", 0.0f},
      {"on the face, going out", {1, 0, 0}, {1, 0, 0}, "Far", 3.0f},
      {"within the tolerance outside, going in", {1.00005f, 0, 0}, {-1, 0, 0}, "(none)", 0.0f},
      {"just beyond the tolerance, going in", {1.001f, 0, 0}, {-1, 0, 0}, "Near", 0.001f},
      {"on an edge of the far wall, going along it", {4, 1, 0}, {0, 0, 1}, "(none)", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit);
    EXPECT_EQ(NameOf(hit), c.hit);
    EXPECT_EQ(found, c.hit != "(none)");
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
  }
}

TEST_F(RayStarts, ShapesOtherThanBoxesFollowTheSameRule) {
  Sphere("Ball", {0, 0, 0}, 1.0f);
  Capsule("Pill", {10, 0, 0}, 0.5f, 3.0f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "from the sphere's centre";
  EXPECT_FALSE(Physics::Raycast({0, 0, 1}, {0, 0, -1})) << "from the sphere's surface, inwards";
  EXPECT_FALSE(Physics::Raycast({10, 1.5f, 0}, {0, -1, 0})) << "from the capsule's top, inwards";
  EXPECT_TRUE(Physics::Raycast({10, 1.6f, 0}, {0, -1, 0}));
}

TEST_F(RayStarts, ARicochetLeavesTheWallItStartsOn) {
  // Two walls facing each other across x = -3 .. 3; a ray bouncing between them must reach
  // the opposite wall every time, never the one it starts on.
  Box("West", {-3.5f, 0, 0}, {1, 2, 20});
  Box("East", {3.5f, 0, 0}, {1, 2, 20});
  Vector3 origin{0, 0, 0};
  Vector3 direction = Vector3{3, 0, 1}.Normalized();
  std::vector<std::string> walls;
  for (int bounce = 0; bounce < 4; ++bounce) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, direction, hit));
    walls.push_back(NameOf(hit));
    origin = hit.point;
    direction = direction - hit.normal * (2.0f * Vector3::Dot(direction, hit.normal));
  }
  EXPECT_EQ(walls, (std::vector<std::string>{"East", "West", "East", "West"}));
  // Each crossing is 6 along x and 2 along z: after four, z = 1 + 3 * 2.
  EXPECT_NEAR(origin.z, 7.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------

class RayLimits : public PhysicsTest {};

TEST_F(RayLimits, LengthDirectionAndDistanceRules) {
  Box("Wall", {0, 0, 5}, {2, 2, 2});  // near face at z = 4
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "the length is inclusive";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.999f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit)) << "the direction is normalised";
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.5f}, hit));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 3.5f}, hit));
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 2}), hit));
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
}

class RayFilters : public PhysicsTest {};

TEST_F(RayFilters, LayerMasksPickTheLayersSeen) {
  // Along +z: an enemy on layer 10 at z = 2, a pierceable prop on layer 12 at z = 4, a
  // floor-like slab on layer 8 at z = 6, a wall on layer 0 at z = 8.
  Box("Enemy", {0, 0, 2}, {1, 1, 1}, Quaternion::Identity(), 10);
  Box("Prop", {0, 0, 4}, {1, 1, 1}, Quaternion::Identity(), 12);
  Box("Slab", {0, 0, 6}, {1, 1, 1}, Quaternion::Identity(), 8);
  Box("Wall", {0, 0, 8}, {1, 1, 1});
  struct Case {
    std::int32_t mask;
    const char* first;
  };
  const Case cases[] = {
      {5121, "Enemy"},  // layers 0, 10 and 12
      {1, "Wall"},      // "Default" only
      {1 << 12, "Prop"},
      {1 << 8, "Slab"},
      {(1 << 8) | 1, "Slab"},
      {0, "(none)"},
      {Physics::DefaultRaycastLayers, "Enemy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, c.mask);
    EXPECT_EQ(NameOf(hit), c.first);
  }
  // Masks from the layer table, as the game makes them.
  Engine::TagManager::SetLayerName(12, "Pierceable");
  RaycastHit named;
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, named, Physics::Infinity, Engine::LayerMask::GetMask("Default", "Pierceable"));
  EXPECT_EQ(NameOf(named), "Prop");

  Box("Ignored", {0, 0, 1}, {1, 1, 0.5f}, Quaternion::Identity(), 2);
  RaycastHit hit;
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
  EXPECT_EQ(NameOf(hit), "Enemy") << "layer 2 is left out by default";
}

TEST_F(RayFilters, TriggersAreSeenOnlyWhenAsked) {
  Box("Zone", {0, 0, 2}, {1, 1, 1}).SetIsTrigger(true);
  Box("Wall", {0, 0, 5}, {1, 1, 1});
  using Engine::QueryTriggerInteraction;
  auto first = [](QueryTriggerInteraction q) {
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers, q);
    return NameOf(hit);
  };
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Zone");
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "Wall");
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Wall");
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(RayFilters, DisabledInactiveAndDestroyedCollidersAreNotSeen) {
  auto& near = Box("Near", {0, 0, 2}, {1, 1, 1});
  auto& middle = Box("Middle", {0, 0, 4}, {1, 1, 1});
  Box("Far", {0, 0, 6}, {1, 1, 1});
  auto first = [] {
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
    return NameOf(hit);
  };
  near.SetEnabled(false);
  EXPECT_EQ(first(), "Middle");
  middle.GetGameObject().SetActive(false);
  EXPECT_EQ(first(), "Far");
  near.SetEnabled(true);
  EXPECT_EQ(first(), "Near") << "flags are read at once";
  Engine::Object::DestroyImmediate(near.GetGameObject());
  EXPECT_EQ(first(), "Far");
  Engine::Object::Destroy(Engine::GameObject::Create("Spare"));
  Engine::Player::Tick();
  EXPECT_EQ(first(), "Far") << "after the destroyed collider's memory is gone";
}

// ---------------------------------------------------------------------------------------

class RayOrdering : public PhysicsTest {};

TEST_F(RayOrdering, EqualDistancesGoInRegistrationOrder) {
  // Two boxes sharing their near face at z = 1.5; "Second" is registered after "First".
  Box("First", {0, 0, 2}, {1, 1, 1});
  Box("Second", {0, 0, 2.5f}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit), "First");
  const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[0]), "First");
  EXPECT_EQ(NameOf(all[1]), "Second");
  EXPECT_EQ(all[0].distance, all[1].distance);
}

TEST_F(RayOrdering, RaycastAllListsEachColliderOnceNearestFirst) {
  Box("C", {0, 0, 9}, {1, 1, 1});
  Box("A", {0, 0, 3}, {1, 1, 1});
  Sphere("B", {0, 0, 6}, 0.5f);
  Box("Around", {0, 0, 0}, {1, 1, 1});  // holds the origin: left out
  std::vector<Engine::RaycastHit> hits;
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits), 3u);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(NameOf(hits[0]), "A");
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
  EXPECT_EQ(NameOf(hits[1]), "B");
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);
  EXPECT_EQ(NameOf(hits[2]), "C");
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 6.0f).size(), 2u);
}

TEST_F(RayOrdering, HitsNameTheBodyOfAParent) {
  Engine::GameObject& body = Place("Body", {0, 0, 5});
  auto& rigidbody = body.AddComponent<Engine::Rigidbody>();
  Engine::GameObject& part = Engine::GameObject::Create("Part");
  part.GetTransform().SetParent(&body.GetTransform(), false);
  part.AddComponent<Engine::SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.GetRigidbody(), &rigidbody);
  EXPECT_EQ(hit.GetGameObject(), &part);
}

TEST_F(RayOrdering, CopiesAreCollidersOfTheirOwn) {
  // A copy (the engine's Instantiate, as a bullet multiplier makes them) is registered after
  // its original: on a tie the original comes first.
  auto& original = Box("Crate", {0, 0, 3}, {1, 2, 1});
  auto& copy = Engine::Object::Instantiate(original.GetGameObject());
  auto* copied = copy.GetComponent<Engine::BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Size(), (Vector3{1, 2, 1}));
  const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, &original);
  EXPECT_EQ(all[1].collider, copied);
  copy.GetTransform().SetPosition({0, 0, 1});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, copied);
}

// ---------------------------------------------------------------------------------------

class Overlaps : public PhysicsTest {};

TEST_F(Overlaps, SphereFindsTouchingCollidersInRegistrationOrder) {
  // Around the origin with radius 2.
  Sphere("Touching", {3, 0, 0}, 1.0f);             // surface exactly at distance 2
  Box("Corner", {2.4f, 0, 2.4f}, {2, 2, 2});       // nearest corner (1.4, 1.4): 1.98 away
  Box("FarCorner", {2.5f, 0, 2.5f}, {2, 2, 2});    // nearest corner (1.5, 1.5): 2.12 away
  Capsule("Lying", {0, -2.4f, 0}, 0.5f, 4.0f, 0);  // its surface 1.9 below the centre
  Box("Around", {0, 0, 0}, {10, 10, 10});          // holds the sphere
  Sphere("Outside", {0, 0, 5}, 0.5f);
  std::vector<std::string> names;
  for (auto* c : Physics::OverlapSphere({0, 0, 0}, 2.0f)) names.push_back(c->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Touching", "Corner", "Lying", "Around"}));
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 7}, 0.1f));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(Overlaps, MasksAndTriggersApply) {
  Sphere("Enemy", {1, 0, 0}, 0.5f, 10);
  Sphere("Zone", {-1, 0, 0}, 0.5f).SetIsTrigger(true);
  Sphere("Prop", {0, 1, 0}, 0.5f);
  auto names = [](std::int32_t mask, Engine::QueryTriggerInteraction q) {
    std::vector<std::string> out;
    std::vector<Engine::Collider*> found;
    Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, found, mask, q);
    for (auto* c : found) out.push_back(c->GetName());
    return out;
  };
  using Q = Engine::QueryTriggerInteraction;
  EXPECT_EQ(names(Physics::AllLayers, Q::UseGlobal), (std::vector<std::string>{"Enemy", "Zone", "Prop"}));
  EXPECT_EQ(names(Physics::AllLayers, Q::Ignore), (std::vector<std::string>{"Enemy", "Prop"}));
  EXPECT_EQ(names(1 << 10, Q::UseGlobal), (std::vector<std::string>{"Enemy"}));
}

// ---------------------------------------------------------------------------------------

class Syncing : public PhysicsTest {};

TEST_F(Syncing, CollidersFollowTheirTransformsAtEachSync) {
  auto& box = Box("Mover", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  // Moved after a query in the same frame: seen from the next sync.
  box.GetTransform().SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f) << "the last sync's pose";
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  box.GetTransform().SetPosition({0, 0, 3});
  Engine::Player::Tick();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f) << "a new frame syncs";

  Physics::SetAutoSyncTransforms(true);
  box.GetTransform().SetPosition({0, 0, 10});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5f) << "every query syncs";

  box.SetSize({1, 1, 3});
  Physics::SetAutoSyncTransforms(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-5f) << "a collider's own values count at once";
}

TEST_F(Syncing, SettingsGoBackWithTheEngineReset) {
  Physics::SetGravity({0, -1, 0});
  Physics::SetQueriesHitTriggers(false);
  Physics::SetAutoSyncTransforms(true);
  Physics::SetAutoSimulation(false);
  Engine::Player::Reset();
  EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
  EXPECT_TRUE(Physics::QueriesHitTriggers());
  EXPECT_FALSE(Physics::AutoSyncTransforms());
  EXPECT_TRUE(Physics::AutoSimulation());
}

TEST_F(Syncing, ManyCollidersComingAndGoing) {
  // Enough colliders for a deep hierarchy of bounds; every other one removed, the rest moved.
  std::vector<Engine::BoxCollider*> boxes;
  for (int i = 0; i < 64; ++i) {
    std::string name = "B";
    name += std::to_string(i);
    boxes.push_back(&Box(name, {static_cast<float>(i) * 2.0f, 0, 0}, {1, 1, 1}));
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(NameOf(hit), "B0");
  for (int i = 0; i < 64; i += 2) Engine::Object::DestroyImmediate(boxes[static_cast<std::size_t>(i)]->GetGameObject());
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(NameOf(hit), "B1");
  for (int i = 1; i < 64; i += 2) boxes[static_cast<std::size_t>(i)]->GetTransform().SetPosition({static_cast<float>(i) * 2.0f, 0, 10});
  Engine::Player::Tick();
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(Physics::Raycast({126, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit), "B63");
  EXPECT_EQ(Physics::RaycastAll({-5, 0, 10}, {1, 0, 0}).size(), 32u);
}

}  // namespace
}  // namespace Velmarin::Testing
