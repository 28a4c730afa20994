// Lookups in the hierarchy and the scenes, tags and layers, and the transform's directions.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/Transform.h"
#include "tests/Engine/TestComponents.h"
#include "tests/Support/VectorExpectations.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LayerMask;
using Engine::LogType;
using Engine::Object;
using Engine::Quaternion;
using Engine::Space;
using Engine::TagManager;
using Engine::Transform;
using Engine::Vector3;

using Velmarin::Testing::ExpectNear;

// Root
//   A (Counter)
//     A1 (Counter, inactive)
//       A1a (Counter)
//   B (Counter, Walker)
class Lookups : public EngineTest {
 protected:
  // The order of creation is Root, A, A1, A1a, B, and the searches through the scenes below expect
  // results in that order.
  void SetUp() override {
    EngineTest::SetUp();
    root = &Make("Root", nullptr);
    a = &Make("A", root);
    a1 = &Make("A1", a);
    a1a = &Make("A1a", a1);
    b = &Make("B", root);
    b->AddComponent<Walker>();
    // A1a keeps its own active flag and is inactive just because A1 above it is.
    a1->SetActive(false);
  }

  static GameObject& Make(const std::string& name, GameObject* parent) {
    GameObject& obj = GameObject::Create(name);
    // Without a parent the object stays a root of the scene.
    if (parent) obj.GetTransform().SetParent(&parent->GetTransform(), false);
    obj.AddComponent<Counter>();
    return obj;
  }

  // Turns the found components into object names, so that the expected order can be written as a
  // list of words.
  static std::vector<std::string> Names(const std::vector<Counter*>& counters) {
    std::vector<std::string> names;
    for (const Counter* c : counters) names.push_back(c->GetGameObject().GetName());
    return names;
  }

  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* a1 = nullptr;
  GameObject* a1a = nullptr;
  GameObject* b = nullptr;
};

TEST_F(Lookups, ChildrenAreSearchedDepthFirstSkippingInactiveOnesUnlessAsked) {
  // The search leaves out A1 and everything below it, A1a included, though A1a's own flag is set.
  EXPECT_EQ(Names(root->GetComponentsInChildren<Counter>()), (Lines{"Root", "A", "B"}));
  EXPECT_EQ(Names(root->GetComponentsInChildren<Counter>(true)), (Lines{"Root", "A", "A1", "A1a", "B"}));
  // The one Walker in the tree sits on B, so the search has to go past Root and A.
  EXPECT_EQ(root->GetComponentInChildren<Walker>(), b->GetComponent<Walker>());
  EXPECT_EQ(a->GetComponentInChildren<Walker>(), nullptr);

  // On an inactive object only includeInactive finds anything, itself first.
  EXPECT_EQ(a1->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(a1->GetComponentInChildren<Counter>(true), a1->GetComponent<Counter>());
  // Disabled components still count.
  b->GetComponent<Walker>()->SetEnabled(false);
  // Asking through a component searches from its object, and the disabled Walker is still found.
  EXPECT_EQ(b->GetComponent<Counter>()->GetComponentInChildren<Walker>(), b->GetComponent<Walker>());
}

TEST_F(Lookups, ParentsAreSearchedFromTheObjectUp) {
  // A1a's own flag does not help here: it stays inactive in the hierarchy as long as A1 is off.
  a1a->SetActive(true);
  EXPECT_EQ(a1a->GetComponentInParent<Counter>(true), a1a->GetComponent<Counter>());
  // The list starts with the object itself and climbs to the root.
  EXPECT_EQ(Names(a1a->GetComponentsInParent<Counter>(true)), (Lines{"A1a", "A1", "A", "Root"}));
  // Inactive objects do not stop the climb; A and Root above them are still reached.
  EXPECT_EQ(Names(a1a->GetComponentsInParent<Counter>()), (Lines{"A", "Root"})) << "inactive objects are passed over";
  EXPECT_EQ(Names(a->GetComponentsInParent<Counter>()), (Lines{"A", "Root"}));
  // B holds a Walker but is a sibling of A, and siblings are not searched.
  EXPECT_EQ(a->GetComponentInParent<Walker>(), nullptr);
}

TEST_F(Lookups, FindObjectOfTypeLooksAtActiveSceneObjectsInCreationOrder) {
  GameObject& prefab = GameObject::CreatePrefab("Template");
  // The prefab's Walker would be a second hit if the searches below reached prefabs.
  prefab.AddComponent<Walker>();
  EXPECT_EQ(Object::FindObjectOfType<Counter>(), root->GetComponent<Counter>());
  EXPECT_EQ(Names(Object::FindObjectsOfType<Counter>()), (Lines{"Root", "A", "B"}));
  EXPECT_EQ(Names(Object::FindObjectsOfType<Counter>(true)), (Lines{"Root", "A", "A1", "A1a", "B"}));
  EXPECT_EQ(Object::FindObjectsOfType<Walker>(true).size(), 1u) << "prefabs are not in the scenes";
  b->SetActive(false);
  // B was the only scene object with a Walker, so once it is inactive the plain search comes back
  // empty.
  EXPECT_EQ(Object::FindObjectOfType<Walker>(), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Walker>(true), b->GetComponent<Walker>());
}

TEST_F(Lookups, FindByNameAndPathSeesActiveObjectsOnly) {
  struct Case {
    const char* query;
    GameObject* expected;
  };
  // A bare name matches at any depth, so "A" is found below Root. A leading slash ties the path to
  // the scene's roots, so "/A" finds nothing, while "/Root/B" does.
  const Case cases[] = {
      {"B", b},        {"Root/A", a},       {"/Root/B", b},        {"A", a},       {"A1", nullptr},
      {"Root/A/A1", nullptr}, {"/A", nullptr}, {"Missing", nullptr}, {"Root/Missing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
  GameObject::CreatePrefab("Held");
  EXPECT_EQ(GameObject::Find("Held"), nullptr);
}

TEST_F(Lookups, TransformFindWalksChildNamesInactiveOnesIncluded) {
  Transform& t = root->GetTransform();
  // A1 and A1a are inactive, yet the path reaches them, unlike with GameObject::Find.
  EXPECT_EQ(t.Find("A/A1/A1a"), &a1a->GetTransform());
  EXPECT_EQ(t.Find("A/A1"), &a1->GetTransform());
  EXPECT_EQ(t.Find("A1"), nullptr) << "only direct children at each step";
  // The double slash leaves an empty step, which matches no child and is not skipped.
  EXPECT_EQ(t.Find("A//A1"), nullptr);
  EXPECT_EQ(t.Find(""), nullptr);
}

TEST_F(Lookups, TagsLiveInTheProjectTableAndCompareExactly) {
  EXPECT_EQ(b->GetTag(), "Untagged");
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
  // Asking for an unknown tag logs an error besides returning null, so a misspelt tag can be told
  // from one that no object carries.
  EXPECT_TRUE(log.Contains(LogType::Error, "Tag: Enemy is not defined."));

  ASSERT_TRUE(TagManager::AddTag("Enemy"));
  EXPECT_TRUE(TagManager::AddTag("Enemy")) << "twice is harmless";
  EXPECT_FALSE(TagManager::AddTag(""));
  b->SetTag("");
  EXPECT_EQ(b->GetTag(), "Untagged");
  b->SetTag("Enemy");
  b->SetTag("Boss");  // a new tag given to an object joins the table
  EXPECT_TRUE(TagManager::IsTagDefined("Boss"));
  // B gives up "Boss" again, so the tag is defined but carried by no object; it has to stay in the
  // table all the same.
  b->SetTag("Enemy");
  // A1a is inactive in the hierarchy, so the lookup by tag below must pass it over.
  a1a->SetTag("Enemy");
  root->SetTag("Player");
  EXPECT_TRUE(b->CompareTag("Enemy"));
  // The comparison is case-sensitive.
  EXPECT_FALSE(b->CompareTag("enemy"));
  EXPECT_TRUE(b->GetComponent<Counter>()->CompareTag("Enemy"));
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), b) << "the inactive one is not found";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), std::vector<GameObject*>{root});

  // The reset comes last, as the fixture's object pointers are not used after it.
  Engine::Player::Reset();
  EXPECT_FALSE(TagManager::IsTagDefined("Boss")) << "a reset keeps the engine's tags only";
  EXPECT_TRUE(TagManager::IsTagDefined("MainCamera"));
}

// A plain TEST without the fixture, so it resets the player and captures the log itself.
TEST(LayerTable, NamesNumbersAndMasks) {
  Engine::Player::Reset();
  LogCapture log;
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // An unknown name gives -1, because 0 is a real layer number.
  EXPECT_EQ(LayerMask::NameToLayer("Pierceable"), -1);
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");

  EXPECT_TRUE(TagManager::SetLayerName(12, "Pierceable"));
  EXPECT_TRUE(TagManager::SetLayerName(10, "Enemies"));
  EXPECT_EQ(LayerMask::NameToLayer("Pierceable"), 12);
  // A mask has one bit per layer: layers 0, 10 and 12 give 1 + 1024 + 4096 = 5121.
  EXPECT_EQ(LayerMask::GetMask("Default", "Enemies", "Pierceable"), 5121);
  EXPECT_EQ(LayerMask::GetMask("Default", "Nothing"), 1) << "unknown names add nothing";
  // Bit 10 is set in 5121 and bit 11 is not.
  EXPECT_TRUE(LayerMask(5121).Contains(10));
  EXPECT_FALSE(LayerMask(5121).Contains(11));

  // The engine's layers, out-of-range numbers and a second layer of one name are refused.
  EXPECT_FALSE(TagManager::SetLayerName(0, "Ground"));
  EXPECT_FALSE(TagManager::SetLayerName(32, "Far"));
  // The name already belongs to layer 12; a second owner would make NameToLayer ambiguous.
  EXPECT_FALSE(TagManager::SetLayerName(13, "Pierceable"));
  // Each of the three refusals logs one error, and the calls before them log none.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");

  // Clears the added layer names again, so they do not reach into later tests.
  Engine::Player::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Pierceable"), -1);
}

class Directions : public EngineTest {};

TEST_F(Directions, LookRotationTurnsTheForwardAxis) {
  struct Case {
    Vector3 forward;
    Vector3 right;
  };
  // Four directions in the horizontal plane, a quarter turn apart. The right axis is up x forward,
  // so forward (1, 0, 0) has right (0, 0, -1).
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{1, 0, 0}, {0, 0, -1}},
      {{0, 0, -1}, {-1, 0, 0}},
      {{-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward);
    ExpectNear(q * Vector3::Forward(), c.forward);
    ExpectNear(q * Vector3::Right(), c.right);
    // For a horizontal direction the up axis stays upright, so the turn adds no tilt.
    ExpectNear(q * Vector3::Up(), {0, 1, 0});
  }
  // Along the up axis, and zero.
  ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::Forward(), {0, 1, 0});
  // A zero vector has no direction, so the result is the exact identity and not a quaternion of
  // NaN values.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST_F(Directions, LookAtRotateAndPointsBetweenSpaces) {
  Transform& parent = GameObject::Create("Parent").GetTransform();
  parent.SetLocalPosition({0, 0, 10});
  // The parent is moved and turned, so local and world values of the turret differ and a mix-up of
  // the two would show.
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  Transform& t = GameObject::Create("Turret").GetTransform();
  t.SetParent(&parent, false);

  // The turret sits at its parent's position (0, 0, 10), so the origin lies straight along -z from
  // it.
  t.LookAt({0, 0, 0});
  ExpectNear(t.Forward(), {0, 0, -1});
  ExpectNear(t.Up(), {0, 1, 0});
  t.LookAt(t.Position());  // looking at itself changes nothing
  ExpectNear(t.Forward(), {0, 0, -1});

  // The direction is given in world space, so the parent's 90 degree turn must be taken out of the
  // stored rotation.
  t.SetForward({1, 0, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  // Without a Space argument the angles apply to the object's own axes; half a turn takes forward
  // from +x to -x.
  t.Rotate({0, 180, 0});  // about its own vertical axis
  ExpectNear(t.Forward(), {-1, 0, 0});
  // A quarter turn about the world's up axis takes -x to +z.
  t.Rotate(Vector3::Up(), 90.0f, Space::World);
  ExpectNear(t.Forward(), {0, 0, 1});

  // From here on the parent scales by 2, which affects points but must not change the length of
  // directions.
  parent.SetLocalScale({2, 2, 2});
  const Vector3 local{1, 2, 3};
  const Vector3 world = t.TransformPoint(local);
  // Going to world space and back has to return the start value, so scale, turn and offset are
  // undone in the reverse order.
  ExpectNear(t.InverseTransformPoint(world), local);
  ExpectNear(t.TransformDirection({0, 0, 1}), t.Forward());
  ExpectNear(t.InverseTransformDirection(t.Right()), {1, 0, 0});

  Transform& orbit = GameObject::Create("Orbit").GetTransform();
  orbit.SetLocalPosition({1, 0, 0});
  // The orbit changes the position and the facing alike: the point goes from +x to -z and forward
  // from +z to +x.
  orbit.RotateAround({0, 0, 0}, Vector3::Up(), 90.0f);
  ExpectNear(orbit.Position(), {0, 0, -1});
  ExpectNear(orbit.Forward(), {1, 0, 0});
}

}  // namespace
}  // namespace Velmarin::Testing
