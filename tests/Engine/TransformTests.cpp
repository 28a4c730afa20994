// The hierarchy: ordered children, parents, world poses, and activity through parents.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"
#include "tests/Support/VectorExpectations.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

using Velmarin::Testing::ExpectNear;

// Builds small hierarchies and checks them from both sides: what the parent lists and what the
// child reports. Poses are compared with a tolerance through ExpectNear, since rotations round,
// while order, parents and activity are compared exactly. Refused changes show up as errors in the
// fixture's log.
class Hierarchy : public EngineTest {
 protected:
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    Transform& t = GameObject::Create(name).GetTransform();
    if (parent) t.SetParent(parent);
    return t;
  }
};

TEST_F(Hierarchy, ChildrenKeepTheirOrder) {
  Transform& root = Make("Root");
  Transform& a = Make("A", &root);
  Transform& b = Make("B", &root);
  Transform& c = Make("C", &root);
  ASSERT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(&root.GetChild(1), &b);
  EXPECT_EQ(c.GetSiblingIndex(), 2u);

  a.SetParent(&root);  // the same parent: nothing moves
  EXPECT_EQ(&root.GetChild(0), &a);
  // Root now holds B and C, so B moves up to index 0. A is a grandchild, and Root and IsChildOf
  // have to walk up through C to find the top.
  a.SetParent(&c);
  EXPECT_EQ(&root.GetChild(0), &b);
  EXPECT_EQ(&a.Root(), &root);
  EXPECT_TRUE(a.IsChildOf(root));
  EXPECT_FALSE(root.IsChildOf(a));
  EXPECT_THROW((void)root.GetChild(5), System::ArgumentOutOfRangeException);

  // Without a parent the object becomes a root of its scene, placed behind the existing one: Root
  // at 0, A at 1.
  a.SetParent(nullptr);
  EXPECT_EQ(a.GetParent(), nullptr);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene().RootCount(), 2u);
  EXPECT_EQ(a.GetSiblingIndex(), 1u) << "the last root of its scene";
}

TEST_F(Hierarchy, AnObjectCannotBecomeItsOwnAncestor) {
  Transform& root = Make("Root");
  Transform& child = Make("Child", &root);
  // Either call would close a loop of parents, and a walk up to the root would then never end.
  // Each is refused with one error and changes nothing.
  root.SetParent(&child);
  root.SetParent(&root);
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

TEST_F(Hierarchy, WorldPoseCombinesTheParents) {
  Transform& parent = Make("Parent");
  parent.SetLocalPosition({1.0f, 0.0f, 0.0f});
  parent.SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  parent.SetLocalScale({2.0f, 2.0f, 2.0f});
  Transform& child = Make("Child");
  // With false the child keeps its local values, here no turn and unit scale, so the world
  // rotation and scale read below come from the parent alone.
  child.SetParent(&parent, false);
  child.SetLocalPosition({0.0f, 0.0f, 1.0f});
  // Forward turned 90 degrees about up is +x; scaled by 2.
  ExpectNear(child.Position(), {3.0f, 0.0f, 0.0f});
  ExpectNear(child.Forward(), {1.0f, 0.0f, 0.0f});
  ExpectNear(child.LossyScale(), {2.0f, 2.0f, 2.0f});

  // Setting a world position solves for the local one: less the parent's (1, 0, 0) it is (0, 4,
  // 0), the turn about up leaves that as it is, and dividing by the scale 2 gives (0, 2, 0).
  child.SetPosition({1.0f, 4.0f, 0.0f});
  ExpectNear(child.LocalPosition(), {0.0f, 2.0f, 0.0f});
  ExpectNear(child.Position(), {1.0f, 4.0f, 0.0f});

  // Reparented keeping its world pose: still at the origin, unturned, of unit scale.
  Transform& other = Make("Other");
  // The one-argument form keeps the world pose. The origin lies at (-1, 0, 0) from the parent;
  // turned back by 90 degrees that is (0, 0, -1), and halved by the scale it is (0, 0, -0.5).
  other.SetParent(&parent);
  ExpectNear(other.LocalPosition(), {0.0f, 0.0f, -0.5f});
  ExpectNear(other.Position(), Vector3::Zero());
  ExpectNear(other.Forward(), Vector3::Forward());
  ExpectNear(other.LossyScale(), Vector3::One());
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Transform& parent = Make("Parent");
  parent.SetLocalPosition({0.0f, 10.0f, 0.0f});
  Transform& kept = Make("Kept");
  kept.SetLocalPosition({1.0f, 2.0f, 3.0f});
  kept.SetParent(&parent, true);
  ExpectNear(kept.Position(), {1.0f, 2.0f, 3.0f});
  Transform& local = Make("Local");
  local.SetLocalPosition({1.0f, 2.0f, 3.0f});
  local.SetParent(&parent, false);
  // The local y of 2 now counts from the parent's 10, giving 12; the kept object stayed at 2
  // instead.
  ExpectNear(local.Position(), {1.0f, 12.0f, 3.0f});
}

TEST_F(Hierarchy, AChildUnderAnInactiveParentWakesWithIt) {
  GameObject& parent = GameObject::Create("P");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("C");
  child.AddComponent<Probe>();
  // Drops what the journal gathered while the probe was added, so only the effects of reparenting
  // are compared.
  Journal().clear();
  child.GetTransform().SetParent(&parent.GetTransform());
  // The callback has run by the time SetParent returns; no frame is needed.
  EXPECT_EQ(Journal(), (Lines{"C.OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  child.GetTransform().SetParent(nullptr);
  EXPECT_EQ(Journal(), (Lines{"C.OnDisable", "C.OnEnable"}));

  GameObject& late = GameObject::Create("L");
  late.GetTransform().SetParent(&parent.GetTransform());
  // Added while the object is already inactive through its parent, so the probe does not awake
  // until the parent is activated.
  late.AddComponent<Probe>();
  EXPECT_FALSE(late.GetComponent<Probe>()->HasAwoken());
  parent.SetActive(true);
  EXPECT_TRUE(late.GetComponent<Probe>()->HasAwoken());
}

TEST_F(Hierarchy, ComponentLookupsByType) {
  GameObject& obj = GameObject::Create("A");
  Probe& first = obj.AddComponent<Probe>();
  Probe& second = obj.AddComponent<Probe>();
  EXPECT_EQ(obj.GetComponent<Engine::Transform>(), &obj.GetTransform());
  // A lookup by base type matches derived components and returns the one added first.
  EXPECT_EQ(obj.GetComponent<Engine::Behaviour>(), &first);
  EXPECT_EQ(obj.GetComponents<Engine::ScriptBehaviour>(), (std::vector<Engine::ScriptBehaviour*>{&first, &second}));
  // The transform counts as a component too: one transform and two probes. Asking through a
  // component searches the whole object.
  EXPECT_EQ(second.GetComponents<Engine::Component>().size(), 3u);
  Probe* found = nullptr;
  EXPECT_TRUE(first.TryGetComponent(found));
  // Takes effect at once, so the next lookup already finds the second probe. The destroyed one
  // still reports its object's name and its type.
  Engine::Object::DestroyImmediate(first);
  EXPECT_EQ(obj.GetComponent<Probe>(), &second);
  EXPECT_EQ(first.ToString(), "A (Velmarin.Testing.Probe)");
}

}  // namespace
}  // namespace Velmarin::Testing
