// Contact callbacks: which pairs report, the Enter/Stay/Exit life of a contact, who is told,
// and what a collision carries.

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Engine/Physics/Collision.h"
#include "tests/Engine/PhysicsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Engine::Collider;
using Engine::Collision;
using Engine::Physics;
using Engine::Rigidbody;
using Engine::Vector3;

// Writes "Self.Kind(Other)" for every callback except the Stay ones, which it counts.
class ContactLog : public Engine::ScriptBehaviour, public Engine::CollisionCallbacks {
 public:
  // One list shared by all logs, so a test sees the order of calls across objects. It outlives a
  // test, which is why SetUp empties it.
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  int stays = 0;
  // A copy, so that a test can look at the collision after the callback has returned.
  Collision lastEnter;
  bool throwOnEnter = false;

  void OnCollisionEnter(const Collision& c) override {
    lastEnter = c;
    Note("CollisionEnter", c.gameObject->GetName());
    // Thrown only after the line is written, so the log shows that the callback ran even when it
    // fails.
    if (throwOnEnter) throw std::runtime_error("boom");
  }
  // Collision and trigger stays share one counter.
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject->GetName()); }
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.GetName()); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.GetName()); }

 private:
  void Note(const char* kind, const std::string& other) { Lines().push_back(GetName() + "." + kind + "(" + other + ")"); }
};

class Contacts : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ContactLog::Lines().clear();
  }
  static std::vector<std::string>& Lines() { return ContactLog::Lines(); }

  enum class Kind { Static, Kinematic, Dynamic };
  static ContactLog& Make(const std::string& name, Vector3 at, Kind kind, bool trigger) {
    auto& box = Box(name, at, {1, 1, 1});
    box.SetIsTrigger(trigger);
    // No Rigidbody at all is what makes an object static; the other two kinds differ only in the
    // kinematic flag.
    if (kind != Kind::Static) box.GetGameObject().AddComponent<Rigidbody>().SetIsKinematic(kind == Kind::Kinematic);
    return box.GetGameObject().AddComponent<ContactLog>();
  }
};

TEST_F(Contacts, WhichPairsReport) {
  using K = Kind;
  // The table comes down to two rules. A collision needs two solid colliders and at least one
  // dynamic body. A trigger message needs at least one trigger and at least one body, kinematic or
  // dynamic.
  struct Case {
    const char* what;
    K a;
    bool aTrigger;
    K b;
    bool bTrigger;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {"dynamic and static", K::Dynamic, false, K::Static, false, "Collision"},
      {"dynamic and dynamic", K::Dynamic, false, K::Dynamic, false, "Collision"},
      {"kinematic and dynamic", K::Kinematic, false, K::Dynamic, false, "Collision"},
      {"kinematic and static", K::Kinematic, false, K::Static, false, nullptr},
      {"kinematic and kinematic", K::Kinematic, false, K::Kinematic, false, nullptr},
      {"static and static", K::Static, false, K::Static, false, nullptr},
      {"static trigger and static", K::Static, true, K::Static, false, nullptr},
      {"static trigger and kinematic", K::Static, true, K::Kinematic, false, "Trigger"},
      {"dynamic trigger and static", K::Dynamic, true, K::Static, false, "Trigger"},
      {"kinematic trigger and static trigger", K::Kinematic, true, K::Static, true, "Trigger"},
      {"static trigger and static trigger", K::Static, true, K::Static, true, nullptr},
  };
  // Without gravity the dynamic bodies have no fall to disturb the overlap.
  Physics::SetGravity(Vector3::Zero());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines().clear();
    ContactLog& a = Make("A", {0, 0, 0}, c.a, c.aTrigger);
    // Unit boxes 0.5 apart overlap by half, so the single step below is enough to find the pair.
    ContactLog& b = Make("B", {0.5f, 0, 0}, c.b, c.bTrigger);
    Physics::Simulate(0.02f);
    if (c.message) {
      const std::string kind = c.message;
      // Both sides are told, first the object made first.
      EXPECT_EQ(Lines(), (std::vector<std::string>{"A." + kind + "Enter(B)", "B." + kind + "Enter(A)"}));
    } else {
      EXPECT_TRUE(Lines().empty());
    }
    // Both go before the next case, whose boxes stand in the same places and would otherwise touch
    // these as well.
    Engine::Object::DestroyImmediate(a.GetGameObject());
    Engine::Object::DestroyImmediate(b.GetGameObject());
  }
}

TEST_F(Contacts, AFallingPieceEntersStaysAndExits) {
  ContactLog& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}).GetGameObject().AddComponent<ContactLog>();
  Rigidbody& body = Place("Piece", {0, 2, 0}).AddComponent<Rigidbody>();
  body.GetGameObject().AddComponent<Engine::BoxCollider>();
  ContactLog& piece = body.GetGameObject().AddComponent<ContactLog>();
  // The fall of 1.5 takes about 28 of the 100 steps, which leaves some 70 for the stays counted
  // below.
  for (int i = 0; i < 100; ++i) Physics::Simulate(0.02f);
  // One Enter on each side means the contact held from the landing on; a bounce clear of the floor
  // would add lines.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor.CollisionEnter(Piece)", "Piece.CollisionEnter(Floor)"}));
  EXPECT_GT(piece.stays, 50);
  EXPECT_EQ(piece.stays, floor.stays);

  // What the piece saw when it landed: it met the floor falling; the floor pushed it up.
  const Collision& landing = piece.lastEnter;
  EXPECT_EQ(landing.collider, floor.GetComponent<Collider>());
  // The floor has no body, so the pointer is null and a callback must check it before use.
  EXPECT_EQ(landing.rigidbody, nullptr);
  // The velocity is seen from the receiver: the piece was falling at about sqrt(2 * 9.81 * 1.5) =
  // 5.4, hence the negative sign.
  EXPECT_LT(landing.relativeVelocity.y, -3.0f);
  ASSERT_EQ(landing.ContactCount(), 1u);
  ExpectVectorNear(landing.GetContact(0).normal, {0, 1, 0});
  EXPECT_NEAR(landing.GetContact(0).point.y, 0.0f, 0.1f);
  EXPECT_GE(landing.impulse.y, 0.0f);
  // The normal points towards the one being told, so the floor gets the opposite of what the piece
  // gets.
  ExpectVectorNear(floor.lastEnter.GetContact(0).normal, {0, -1, 0});

  Lines().clear();
  body.GetTransform().SetPosition({0, 5, 0});
  // Moving the transform sends nothing by itself; the next step finds the pair apart and reports
  // the Exit.
  Physics::Simulate(0.02f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor.CollisionExit(Piece)", "Piece.CollisionExit(Floor)"}));

  // Back on the floor, then the floor is switched off: the pair ends without a message.
  body.GetTransform().SetPosition({0, 0.5f, 0});
  Physics::Simulate(0.02f);
  // Drops what the return to the floor logged, so that only the switched-off collider could add
  // lines.
  Lines().clear();
  floor.GetComponent<Collider>()->SetEnabled(false);
  Physics::Simulate(0.02f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Contacts, TheBodysObjectHearsAboutItsChildColliders) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}).GetGameObject().AddComponent<ContactLog>();
  Engine::GameObject& body = Place("Body", {0, 2, 0});
  body.AddComponent<Rigidbody>();
  body.AddComponent<ContactLog>();
  Engine::GameObject& part = Engine::GameObject::Create("Part");
  part.GetTransform().SetParent(&body.GetTransform(), false);
  part.AddComponent<Engine::SphereCollider>();
  part.AddComponent<ContactLog>();
  for (int i = 0; i < 60; ++i) Physics::Simulate(0.02f);
  // The floor hears the name of the collider's object, Part, and not of the body above it. The
  // body's object is told last, although it has no collider itself.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor.CollisionEnter(Part)", "Part.CollisionEnter(Floor)",
                                               "Body.CollisionEnter(Floor)"}));
}

TEST_F(Contacts, DisabledScriptsHearAndThrowingOnesDoNotStopTheRest) {
  Physics::SetGravity(Vector3::Zero());
  ContactLog& a = Make("A", {0, 0, 0}, Kind::Dynamic, false);
  a.SetEnabled(false);
  a.throwOnEnter = true;
  // The second log sits on the same object after the throwing one, so its line proves that the
  // exception did not end the round.
  ContactLog& second = a.GetGameObject().AddComponent<ContactLog>();
  Make("B", {0.5f, 0, 0}, Kind::Static, false);
  Physics::Simulate(0.02f);
  // The first A line comes from the disabled script, written before it threw, and the second from
  // its neighbour. B on the other side is still told.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A.CollisionEnter(B)", "A.CollisionEnter(B)", "B.CollisionEnter(A)"}));
  // The exception is caught and logged once instead of leaving Simulate.
  EXPECT_EQ(log.Messages(Engine::LogType::Exception).size(), 1u);
  (void)second;
}

TEST_F(Contacts, ABottleBreaksOnTheFloorOrABullet) {
  // The game's bottle: a body that reacts to contacts with "Floor" or "Bullet".
  struct Bottle : Engine::ScriptBehaviour, Engine::CollisionCallbacks {
    std::vector<std::string> breaks;
    void OnCollisionEnter(const Collision& c) override {
      if (c.gameObject->CompareTag("Floor") || c.gameObject->CompareTag("Bullet")) breaks.push_back(c.gameObject->GetTag());
    }
  };
  Box("Table", {0, -0.5f, 0}, {20, 1, 20}).GetGameObject().SetTag("Table");
  Box("Floor", {10, -5.5f, 0}, {20, 1, 20}).GetGameObject().SetTag("Floor");
  auto& standing = Sphere("Standing", {0, 0.5f, 0}, 0.5f);
  standing.GetGameObject().AddComponent<Rigidbody>();
  Bottle& still = standing.GetGameObject().AddComponent<Bottle>();
  // x = 15 is past the table's edge at 10, so this bottle drops to the lower floor, whose top is
  // at -5. The fall of 4.5 takes about 48 of the 60 steps.
  auto& falling = Sphere("Falling", {15, 0, 0}, 0.5f);
  falling.GetGameObject().AddComponent<Rigidbody>();
  Bottle& dropped = falling.GetGameObject().AddComponent<Bottle>();
  // A bullet has a small collider and no body; it is moved by its transform.
  auto& bullet = Sphere("Bullet", {-5, 0.5f, 0}, 0.1f, 9);
  bullet.GetGameObject().SetTag("Bullet");
  for (int i = 0; i < 60; ++i) Physics::Simulate(0.02f);
  // The table did report a contact, but its tag is neither of the two that break a bottle.
  EXPECT_TRUE(still.breaks.empty()) << "standing on the table";
  EXPECT_EQ(dropped.breaks, (std::vector<std::string>{"Floor"}));
  // The centres are now 0.5 apart and the radii add up to 0.6, so the two overlap. The bullet has
  // no body, but the bottle's dynamic one is enough for the pair to report.
  bullet.GetTransform().SetPosition({0, 0.5f, -0.5f});
  Physics::Simulate(0.02f);
  EXPECT_EQ(still.breaks, (std::vector<std::string>{"Bullet"}));
}

}  // namespace
}  // namespace Velmarin::Testing
