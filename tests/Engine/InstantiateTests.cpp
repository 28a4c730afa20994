// Instantiate: copies of hierarchies, their field values through the descriptors, the
// redirection of references into the copy, placement, and the copy's wake-up.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/TestComponents.h"
#include "tests/Support/VectorExpectations.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Quaternion;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector3;

using Velmarin::Testing::ExpectNear;

// The shared hierarchy for the copy tests. Walker references can point into the copied tree, out
// of it, or at the Walker itself, which are the cases the redirection has to tell apart.
class InstantiateTest : public ContentTest {
 protected:
  // "Enemy" with the children "Model" (with its child "Muzzle") and "Weapon", and an
  // object "Outside" that is not part of it. The walker sits on "Model".
  void SetUp() override {
    ContentTest::SetUp();
    outside = &GameObject::Create("Outside");
    outsideWalker = &outside->AddComponent<Walker>();
    enemy = &GameObject::Create("Enemy");
    model = &Child(*enemy, "Model");
    muzzle = &Child(*model, "Muzzle");
    weapon = &Child(*enemy, "Weapon");
    walker = &model->AddComponent<Walker>();
    // Adding the Walkers to active objects woke them and wrote to the journal; clearing it leaves
    // the tests with just their own callbacks.
    Journal().clear();
  }

  // Children are listed in the order they are attached, so "Model" is child 0 and "Weapon" child 1
  // of the enemy; a later test relies on these indices.
  static GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
  }

  // The copy's object at a path below its root ("Model/Muzzle").
  static GameObject& At(GameObject& root, const std::string& path) { return root.GetTransform().Find(path)->GetGameObject(); }

  // The engine holds these objects; the fixture keeps plain pointers and does not delete them.
  GameObject* outside = nullptr;
  Walker* outsideWalker = nullptr;
  GameObject* enemy = nullptr;
  GameObject* model = nullptr;
  GameObject* muzzle = nullptr;
  GameObject* weapon = nullptr;
  Walker* walker = nullptr;
};

TEST_F(InstantiateTest, ReferencesIntoTheHierarchyNameTheCopiesAndOthersStay) {
  walker->target = *weapon;                         // a sibling object
  walker->muzzle = muzzle->GetTransform();          // its own child's transform
  walker->partner = *outsideWalker;                 // a component outside
  // The list mixes an object inside the tree, one outside it and the root, so redirection has to
  // be decided per element.
  walker->waypoints = {Ref<GameObject>(*weapon), Ref<GameObject>(*outside), Ref<GameObject>(*enemy)};
  walker->link = {"to outside", *outside};
  // This reference points from outside into the original and must still name the original's Walker
  // after the copy is made.
  outsideWalker->partner = *walker;                 // outside objects are not touched

  GameObject& copy = Object::Instantiate(*enemy);
  Walker* copied = At(copy, "Model").GetComponent<Walker>();
  // Both pointers are checked first: a null one would crash the checks below, and the original
  // Walker would meet some of them by itself.
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, walker);
  EXPECT_EQ(copied->target.Get(), &At(copy, "Weapon"));
  EXPECT_EQ(copied->muzzle.Get(), &At(copy, "Model/Muzzle").GetTransform());
  EXPECT_EQ(copied->partner.Get(), outsideWalker);
  ASSERT_EQ(copied->waypoints.size(), 3u);
  EXPECT_EQ(copied->waypoints[0].Get(), &At(copy, "Weapon"));
  EXPECT_EQ(copied->waypoints[1].Get(), outside);
  // The root counts as part of the hierarchy, so a reference to "Enemy" becomes one to the copy's
  // root.
  EXPECT_EQ(copied->waypoints[2].Get(), &copy);
  EXPECT_EQ(copied->link.label, "to outside");
  // References nested inside a struct field follow the same rule as direct ones.
  EXPECT_EQ(copied->link.target.Get(), outside);

  // The original keeps its own references.
  EXPECT_EQ(walker->target.Get(), weapon);
  EXPECT_EQ(outsideWalker->partner.Get(), walker);
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(InstantiateTest, AReferenceToTheComponentItselfNamesTheCopy) {
  walker->partner = *walker;
  walker->link.target = *model;
  // Copying a component copies its whole object and returns the matching component of the new one.
  // The copy starts at "Model", so "Enemy" and "Weapon" are not part of it.
  Walker& copied = Object::Instantiate(*walker);
  EXPECT_NE(&copied, walker);
  // The Walker and its object both lie inside the copied part, so each reference is redirected to
  // its counterpart.
  EXPECT_EQ(copied.partner.Get(), &copied);
  EXPECT_EQ(copied.link.target.Get(), &copied.GetGameObject());
  EXPECT_EQ(copied.GetGameObject().GetName(), "Model(Clone)") << "the component's object is copied";
  EXPECT_EQ(copied.GetTransform().Find("Muzzle")->GetGameObject().GetName(), "Muzzle") << "with its children";
}

TEST_F(InstantiateTest, RegisteredFieldsAreCopiedAndTheRestKeepsItsDefaults) {
  walker->speed = 4.5f;
  walker->health = 7;
  walker->title = "Brute";
  walker->stance = Stance::Attack;
  walker->offset = {1.0f, 2.0f, 3.0f};
  walker->bonus = 12;
  walker->weights = {0.5f, 0.25f};
  walker->tuning = std::make_shared<Tuning>(Tuning{2.0f, {1, 2, 3}});
  // This field and the next get values other than 0, so a 0 in the copy shows that they were left
  // out.
  walker->cache = 99;
  walker->runtimeHits = 5;
  // The enabled flag is no field of the Walker's own, yet the copy has to take it over.
  walker->SetEnabled(false);

  Walker* copied = At(Object::Instantiate(*enemy), "Model").GetComponent<Walker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->speed, 4.5f);
  EXPECT_EQ(copied->health, 7);
  EXPECT_EQ(copied->title, "Brute");
  EXPECT_EQ(copied->stance, Stance::Attack);
  EXPECT_EQ(copied->offset, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(copied->bonus, 12);
  EXPECT_EQ(copied->weights, (std::vector<float>{0.5f, 0.25f}));
  ASSERT_NE(copied->tuning, nullptr);
  // The pointers must differ while the contents below agree; otherwise a change to one Walker's
  // tuning would show in the other.
  EXPECT_NE(copied->tuning, walker->tuning) << "a referenced plain object gets a copy of its own";
  EXPECT_EQ(copied->tuning->growth, 2.0f);
  EXPECT_EQ(copied->tuning->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copied->cache, 0) << "not serialized";
  EXPECT_EQ(copied->runtimeHits, 0) << "not registered";
  EXPECT_FALSE(copied->IsEnabled());
}

TEST_F(InstantiateTest, TypesWithoutRegisteredFieldsAreCopiedWholeOrReported) {
  // Counter can be copy-assigned, so without registered fields its values are still carried over
  // in one assignment.
  Counter& counter = enemy->AddComponent<Counter>();
  counter.count = 3;
  counter.owner = *weapon;
  // Holder can be copied neither through fields nor by assignment, so it takes the path that
  // reports an error.
  Holder& holder = enemy->AddComponent<Holder>();
  *holder.value = 8;

  GameObject& copy = Object::Instantiate(*enemy);
  Counter* copiedCounter = copy.GetComponent<Counter>();
  ASSERT_NE(copiedCounter, nullptr);
  EXPECT_EQ(copiedCounter->count, 3);
  // The assignment takes the reference as it is, so the copy's owner is the original "Weapon" and
  // not its copy.
  EXPECT_EQ(copiedCounter->owner.Get(), weapon) << "a whole copy has no descriptors to redirect through";
  Holder* copiedHolder = copy.GetComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr) << "the component is there, with its defaults";
  // The 8 set on the original does not arrive; the new component keeps the 0 it was built with.
  EXPECT_EQ(*copiedHolder->value, 0);
  const auto errors = log.Messages(LogType::Error);
  // Exactly one error: Holder is reported, while Counter and the Walker pass without a message.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("has no registered fields and cannot be copy-assigned"), std::string::npos) << errors[0];
}

TEST_F(InstantiateTest, TheCopyMirrorsNamesFlagsTagsLayersAndLocalPoses) {
  Engine::TagManager::AddTag("Enemy");
  enemy->SetTag("Enemy");
  enemy->SetLayer(10);
  // The inactive flag sits on a child, so the test shows that flags are copied for each object and
  // not just for the root.
  weapon->SetActive(false);
  model->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  model->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  enemy->GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});

  GameObject& copy = Object::Instantiate(*enemy);
  EXPECT_EQ(copy.GetName(), "Enemy(Clone)");
  EXPECT_EQ(copy.GetTag(), "Enemy");
  EXPECT_EQ(copy.GetLayer(), 10);
  // Without a parent argument the copy becomes a root object in the original's scene.
  EXPECT_EQ(copy.GetTransform().GetParent(), nullptr);
  EXPECT_EQ(copy.GetScene(), enemy->GetScene());
  // "Enemy" has no parent, so its local position (5, 0, 0) is its world position too.
  ExpectNear(copy.GetTransform().Position(), {5.0f, 0.0f, 0.0f});
  ASSERT_EQ(copy.GetTransform().ChildCount(), 2u);
  EXPECT_EQ(copy.GetTransform().GetChild(0).GetGameObject().GetName(), "Model");
  EXPECT_EQ(copy.GetTransform().GetChild(1).GetGameObject().GetName(), "Weapon");
  // The suffix "(Clone)" goes to the root alone, so children are still found under their old
  // names.
  EXPECT_FALSE(At(copy, "Weapon").ActiveSelf());
  EXPECT_EQ(At(copy, "Model").GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(At(copy, "Model/Muzzle").GetTransform().GetParent(), &At(copy, "Model").GetTransform());
}

TEST_F(InstantiateTest, PlacementUnderAParentOrAtAGivenPose) {
  GameObject& holder = GameObject::Create("Holder");
  holder.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  // With offset 10, scale 2 and no rotation, a local x under the holder lies at 10 + 2x in the
  // world.
  holder.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  enemy->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  const Quaternion turn = Quaternion::Euler(0.0f, 90.0f, 0.0f);

  Transform& local = Object::Instantiate(*enemy, &holder.GetTransform()).GetTransform();
  EXPECT_EQ(local.GetParent(), &holder.GetTransform());
  ExpectNear(local.LocalPosition(), {1.0f, 0.0f, 0.0f});
  // The local pose is kept under the new parent, so x = 1 ends up at 10 + 2 * 1 = 12.
  ExpectNear(local.Position(), {12.0f, 0.0f, 0.0f});

  // With true the world pose is kept instead: x stays 1, which under this holder is the local
  // value (1 - 10) / 2 = -4.5.
  Transform& world = Object::Instantiate(*enemy, &holder.GetTransform(), true).GetTransform();
  ExpectNear(world.Position(), {1.0f, 0.0f, 0.0f});
  // The holder's scale of 2 has to be cancelled by a local scale of 0.5.
  ExpectNear(world.LossyScale(), {1.0f, 1.0f, 1.0f});

  // A given position and rotation are in world space even with a parent, so the holder's offset
  // and scale do not shift them.
  Transform& given = Object::Instantiate(*enemy, {0.0f, 3.0f, 0.0f}, turn, &holder.GetTransform()).GetTransform();
  ExpectNear(given.Position(), {0.0f, 3.0f, 0.0f});
  // A turn of 90 degrees about the y axis takes the forward axis from +z to +x.
  ExpectNear(given.Forward(), {1.0f, 0.0f, 0.0f});

  Transform& atRoot = Object::Instantiate(*enemy, {0.0f, 0.0f, 4.0f}, Quaternion::Identity()).GetTransform();
  EXPECT_EQ(atRoot.GetParent(), nullptr);
  ExpectNear(atRoot.Position(), {0.0f, 0.0f, 4.0f});
}

TEST_F(InstantiateTest, TheCopyWakesInHierarchyOrderWithItsValuesInPlace) {
  walker->speed = 3.0f;
  walker->target = *weapon;
  // The Probes sit on the root and the second child, with the Walker on the first child between
  // them, so the journal shows the order across the tree.
  enemy->AddComponent<Probe>();
  weapon->AddComponent<Probe>();
  // Adding the Probes woke the originals; without this their lines would stand before those of the
  // copy.
  Journal().clear();

  GameObject& copy = Object::Instantiate(*enemy);
  // One object gets its Awake and OnEnable before the next one in the tree gets its Awake.
  EXPECT_EQ(Journal(), (Lines{"Enemy(Clone).Awake", "Enemy(Clone).OnEnable", "Model.Walker.Awake", "Weapon.Awake",
                              "Weapon.OnEnable"}));
  Walker* copied = At(copy, "Model").GetComponent<Walker>();
  // The Walker notes speed and target during its Awake, so these checks show that values and
  // redirected references are in place before any callback runs.
  EXPECT_EQ(copied->speedAtAwake, 3.0f);
  EXPECT_TRUE(copied->targetAtAwake);
  EXPECT_EQ(Probe::Calls("Start"), Lines{}) << "Start follows in the next frame";
  Journal().clear();
  Engine::Player::Tick();
  // No frame has run since the originals were made, so their Start is still pending and comes
  // first. The second "Weapon" is the child of the copy.
  EXPECT_EQ(Probe::Calls("Start"), (Lines{"Enemy", "Weapon", "Enemy(Clone)", "Weapon"})) << "originals, then copies";
}

TEST_F(InstantiateTest, AnInactiveTemplateGivesACopyThatWakesWhenActivated) {
  enemy->AddComponent<Probe>();
  enemy->SetActive(false);
  // Waking and deactivating the original wrote lines of their own, which must not count against
  // the copy.
  Journal().clear();
  GameObject& copy = Object::Instantiate(*enemy);
  // The copy takes over the inactive flag of its root, so nothing in it wakes yet.
  EXPECT_TRUE(Journal().empty());
  copy.SetActive(true);
  // One activation of the root wakes the whole copy, the Walker on its child included.
  EXPECT_EQ(Journal(), (Lines{"Enemy(Clone).Awake", "Enemy(Clone).OnEnable", "Model.Walker.Awake"}));
}

TEST_F(InstantiateTest, APrefabNeverWakesAndItsCopiesLiveInTheActiveScene) {
  GameObject& prefab = GameObject::CreatePrefab("Bullet");
  // Adding a component to a prefab runs no Awake, unlike adding one to an active scene object; the
  // empty journal below proves it.
  prefab.AddComponent<Probe>();
  GameObject& trail = Child(prefab, "Trail");
  EXPECT_TRUE(prefab.IsPrefab());
  EXPECT_TRUE(trail.IsPrefab()) << "a child moved under a prefab is held with it";
  EXPECT_FALSE(prefab.GetScene().IsValid());
  EXPECT_FALSE(prefab.ActiveInHierarchy());
  // The prefab's own flag stays true, which is why its copies come out active; being outside the
  // scenes is what keeps it inactive in the hierarchy.
  EXPECT_TRUE(prefab.ActiveSelf());
  // Even a search that includes inactive objects does not reach prefabs.
  EXPECT_EQ(Object::FindObjectOfType<Probe>(true), nullptr);
  EXPECT_TRUE(Journal().empty());

  GameObject& copy = Object::Instantiate(prefab);
  EXPECT_FALSE(copy.IsPrefab());
  EXPECT_EQ(copy.GetScene(), Engine::SceneManager::GetActiveScene());
  EXPECT_EQ(Journal(), (Lines{"Bullet(Clone).Awake", "Bullet(Clone).OnEnable"}));

  // Scene loads leave prefabs alone.
  const Ref<GameObject> copyRef = copy;
  // The next scene's builder creates nothing, so whatever is alive after the load has outlived the
  // scene change.
  Engine::SceneManager::AddToBuild("Next", [](Engine::Scene) {});
  Engine::SceneManager::LoadScene("Next");
  // The results of the load are checked after a frame has run.
  Engine::Player::Tick();
  EXPECT_FALSE(prefab.IsDestroyed());
  EXPECT_FALSE(copyRef) << "the copy went with its scene";
}

TEST_F(InstantiateTest, InsideASceneBuilderTheCopyWakesAfterTheBuilder) {
  GameObject& prefab = GameObject::CreatePrefab("Template");
  prefab.AddComponent<Probe>();
  // The builder captures the prefab by reference, which works because the scene is loaded before
  // this test returns.
  Engine::SceneManager::AddToBuild("Level", [&](Engine::Scene scene) {
    GameObject& copy = Object::Instantiate(prefab);
    // The copy belongs to the scene being built, which is the one handed to the builder.
    EXPECT_EQ(copy.GetScene(), scene);
    // This marker splits the journal: a callback run inside Instantiate would appear before it.
    Probe::Journal().push_back("builder done");
  });
  Journal().clear();
  Engine::SceneManager::LoadScene("Level");
  Engine::Player::Tick();
  // Waking waits for the builder to return, but Start and the first updates still fall into the
  // same frame.
  EXPECT_EQ(Journal(), (Lines{"builder done", "Template(Clone).Awake", "Template(Clone).OnEnable", "Template(Clone).Start",
                              "Template(Clone).Update", "Template(Clone).LateUpdate"}));
}

TEST_F(InstantiateTest, ADestroyedOriginalCannotBeCopied) {
  GameObject& gone = GameObject::Create("Gone");
  Walker& gonesWalker = gone.AddComponent<Walker>();
  Object::DestroyImmediate(gone);
  EXPECT_THROW(Object::Instantiate(gone), System::ArgumentException);
  // Destroying the object takes its components along, so copying through the Walker is refused in
  // the same way.
  EXPECT_THROW(Object::Instantiate(gonesWalker), System::ArgumentException);
}

}  // namespace
}  // namespace Velmarin::Testing
