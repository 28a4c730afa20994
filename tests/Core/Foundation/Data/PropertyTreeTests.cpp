/*
 * Exercises a tree whose nodes hold string properties and child trees: lookup by slash-separated
 * path, get-or-create, refused adds, removals, change events and the merge of a patch tree. Most
 * tests build their trees straight in the containers, attach counters or listeners, run one
 * operation and compare keys, object identity and events. A refusal is checked in both modes of a
 * process-wide switch: when off it is logged, passed to WouldThrow and reported by the return
 * value, and when on it is raised. The fixture resets that switch and its WouldThrow subscription
 * around each test, because both outlive the test object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Support/LogCapture.h"

namespace {
using Engine::LogType;
using Velmarin::Exceptions;
using Velmarin::PropertyTree;
using Velmarin::PropertyTreePtr;
using Velmarin::StringProperty;
using Velmarin::StringPropertyPtr;

// Prefix of the logged form of a refusal. WouldThrow receives the same message without it, so the
// tests compare the two separately.
const std::string kNotThrown = "Exception has not been thrown! ";
// Warning expected when a patch holds a property under a key that is a tree in the target and the
// text is not "null".
const std::string kTreeToProperty = "The change from PropertyTree to Property is not supported for values other than 'null'!";

// The key is quoted as the caller passed it: a refused add at "t/u" names "t/u", not the last part
// "u".
std::string PropertyRefusal(const std::string& key) {
  return "A property with the same key '" + key +
         "' already exists in the property tree. Consider using AddOrUpdateProperty method if you want different "
         "behaviour.";
}
// The wording depends on what is being added, not on what holds the key: adding a tree over the
// property "p" gives this message too.
std::string TreeRefusal(const std::string& key) {
  return "A property tree with the same key '" + key + "' already exists in the property tree.";
}
// The path is the part still unresolved, and the trailing space belongs to the message because the
// tests compare whole strings.
std::string Unresolved(const std::string& path) {
  return "Requested path " + path + " cannot be resolved in property tree ";
}

// Writes into the containers directly instead of calling AddProperty or AddPropertyTree, so no
// refusal check runs and a key such as "x/y" is stored as one literal key. Children are stored as
// the given pointers, so a test can keep a handle to a node and watch it through the parent.
PropertyTreePtr Tree(std::initializer_list<std::pair<std::string, std::string>> properties,
                     std::initializer_list<std::pair<std::string, PropertyTreePtr>> trees = {}) {
  auto tree = std::make_shared<PropertyTree>();
  for (const auto& [key, value] : properties) tree->Properties().Add(key, std::make_shared<StringProperty>(value));
  for (const auto& [key, child] : trees) tree->PropertyTrees().Add(key, child);
  return tree;
}

// Returns the keys in iteration order. Tests compare the result with exact lists, so they pin the
// order of the keys as well as the set.
std::vector<std::string> PropertyKeys(const PropertyTree& tree) {
  std::vector<std::string> keys;
  for (const auto& entry : tree.Properties()) keys.push_back(entry.first);
  return keys;
}
std::vector<std::string> TreeKeys(const PropertyTree& tree) {
  std::vector<std::string> keys;
  for (const auto& entry : tree.PropertyTrees()) keys.push_back(entry.first);
  return keys;
}

// Each test starts with the diagnostics switch off and a clean console.
class PropertyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Exceptions::Deinitialize();
    Exceptions::SetThrowExceptions(false);
    // The lambda captures this fixture while the event is static, so the token is kept to
    // unsubscribe in TearDown. A subscription left behind would call into a destroyed object.
    wouldThrowToken_ = Exceptions::WouldThrow.Add([this](const System::Exception& e) { wouldThrow.push_back(e.Message()); });
  }
  void TearDown() override {
    Exceptions::WouldThrow.Remove(wouldThrowToken_);
    // Some tests turn the switch on and leave it on, so it is put back for whatever runs next in
    // the process.
    Exceptions::SetThrowExceptions(false);
  }

  // Counts ObjectChanged of a node into `counter`.
  static void Count(PropertyTree& tree, int& counter) {
    // The counter is captured by reference and never unsubscribed, so it must outlive the last
    // change made to the tree.
    tree.ObjectChanged.Add([&counter] { ++counter; });
  }

  Velmarin::Testing::LogCapture log;
  // Messages of refusals that were not raised because the switch was off, in order. It stays empty
  // when they are raised.
  std::vector<std::string> wouldThrow;

 private:
  System::EventToken wouldThrowToken_ = 0;
};

// ---- Paths ----

struct LookupCase {
  const char* key;
  bool containsProperty;
  bool containsTree;
  bool getsProperty;
  // Can be true while containsTree is false: the literal key "x/y" is found by GetPropertyTree but
  // not by ContainsPropertyTreeKey, which reads it as a path.
  bool getsTree;
  // True when a part before a separator is not a tree. "q/r" warns because "q" is missing, while
  // "a/missing" is silent because "a" is a tree and only the last key is absent.
  bool treeLookupWarns;
};

TEST_F(PropertyTreeTest, PathLookupsFollowTheirOwnRules) {
  // root: p, a{b, c{d}}, and a child tree added under the literal key "x/y".
  auto root = Tree({{"p", "1"}}, {{"a", Tree({{"b", "2"}}, {{"c", Tree({{"d", "3"}})}})}, {"x/y", Tree({})}});
  // The columns follow the field order of LookupCase. For "a/c/d" they say that a property is
  // contained and returned, that no tree is, and that the tree lookup stays silent, since its head
  // "a/c" exists.
  const LookupCase cases[] = {
      {"p", true, false, true, false, false},
      {"a", false, true, false, true, false},
      {"a/b", true, false, true, false, false},
      {"a/c", false, true, false, true, false},
      {"a/c/d", true, false, true, false, false},
      {"a/missing", false, false, false, false, false},
      {"a/c/d/e", false, false, false, false, true},  // the head "d" is a property, not a tree
      {"A", false, false, false, false, false},       // keys are case-sensitive
      {"a/", false, false, false, false, false},
      {"", false, false, false, false, false},
      {"q/r", false, false, false, false, true},
      // A literal key holding the separator: found by the whole-key lookups only.
      {"x/y", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(root->ContainsPropertyKey(c.key), c.containsProperty);
    EXPECT_EQ(root->ContainsPropertyTreeKey(c.key), c.containsTree);
    // ContainsKey has no column of its own because it must equal the union of the two specific
    // checks.
    EXPECT_EQ(root->ContainsKey(c.key), c.containsProperty || c.containsTree);
    EXPECT_EQ(root->GetProperty(c.key) != nullptr, c.getsProperty);
    // Cleared here so that the count below belongs to GetPropertyTree alone and not to the lookups
    // above it.
    log.Clear();
    EXPECT_EQ(root->GetPropertyTree(c.key) != nullptr, c.getsTree);
    EXPECT_EQ(log.Count(), c.treeLookupWarns ? 1u : 0u);
    log.Clear();
  }
}

TEST_F(PropertyTreeTest, LookupsReturnTheStoredObjects) {
  auto d = Tree({{"d", "3"}});
  auto root = Tree({}, {{"a", Tree({}, {{"c", d}})}});
  EXPECT_EQ(root->GetPropertyTree("a/c"), d);
  // Find yields a pointer to the stored entry, hence the dereference. The comparison is between
  // shared pointers, so an equal copy would fail.
  EXPECT_EQ(root->GetProperty("a/c/d"), *d->Properties().Find("d"));
}

// The root has no properties of its own, so a lookup that gave up on an empty property container
// would miss "a/b" in the child.
TEST_F(PropertyTreeTest, ContainsPropertyKeyResolvesAPathWithoutDirectProperties) {
  auto root = Tree({}, {{"a", Tree({{"b", "1"}})}});
  EXPECT_TRUE(root->Properties().empty());
  EXPECT_TRUE(root->ContainsPropertyKey("a/b"));
}

TEST_F(PropertyTreeTest, MissingHeadOfATreePathWarnsOnceAndAKeyWithoutSeparatorIsSilent) {
  PropertyTree root;
  EXPECT_EQ(root.GetPropertyTree("x/y"), nullptr);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{Unresolved("x/y")});
  log.Clear();
  EXPECT_EQ(root.GetPropertyTree("x"), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

// "a" resolves, so the search goes on inside it and fails at "q". The warning therefore names
// "q/r" and not the full "a/q/r".
TEST_F(PropertyTreeTest, TheWarningNamesThePathLeftWhereTheHeadIsMissing) {
  auto root = Tree({}, {{"a", Tree({})}});
  EXPECT_EQ(root->GetPropertyTree("a/q/r"), nullptr);
  EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{Unresolved("q/r")});
}

// The same kind of unresolved path makes GetPropertyTree warn, so the two lookups must not be
// swapped without regard to the log.
TEST_F(PropertyTreeTest, GetPropertyOfAPathNeverWarns) {
  PropertyTree root;
  EXPECT_EQ(root.GetProperty("x/y/z"), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

// ---- Get-or-create ----

TEST_F(PropertyTreeTest, GetPropertyWithDefaultCreatesThePathAndReturnsTheStoredProperty) {
  PropertyTree root;
  int rootChanges = 0;
  Count(root, rootChanges);
  // Creates the tree "a" in the root and the property "b" inside it. The default "1" becomes the
  // stored value.
  StringPropertyPtr created = root.GetProperty("a/b", "1");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Value(), "1");
  EXPECT_EQ(TreeKeys(root), std::vector<std::string>{"a"});
  EXPECT_TRUE(root.Properties().empty());
  auto a = root.GetPropertyTree("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(*a->Properties().Find("b"), created);
  EXPECT_EQ(rootChanges, 1);  // the child tree was added to the root

  // The stored text is changed first so that the next call can tell three outcomes apart: "2" is
  // the stored value, "1" the old default and "other" the new one.
  created->SetValue("2");
  StringPropertyPtr again = root.GetProperty("a/b", "other");
  EXPECT_EQ(again, created);
  EXPECT_EQ(again->Value(), "2");
  // Still one, because a call that finds the property adds nothing and must not notify.
  EXPECT_EQ(rootChanges, 1);
}

TEST_F(PropertyTreeTest, GetPropertyWithDefaultOnAKeyWithoutSeparator) {
  PropertyTree root;
  auto created = root.GetProperty("k", "v");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(root.GetProperty("k"), created);
  EXPECT_EQ(root.GetProperty("k", "w")->Value(), "v");
}

// To reach "a/b" the call has to create a tree "a", but that key is held by a property. The
// refusal is thus the one for trees and names "a", and the result is null with the root unchanged.
TEST_F(PropertyTreeTest, GetPropertyWithDefaultStopsWhenTheHeadIsAProperty) {
  auto root = Tree({{"a", "1"}});
  EXPECT_EQ(root->GetProperty("a/b", "x"), nullptr);
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{kNotThrown + TreeRefusal("a")});
  EXPECT_EQ(PropertyKeys(*root), std::vector<std::string>{"a"});
  EXPECT_TRUE(root->PropertyTrees().empty());
  EXPECT_EQ(root->GetProperty("a")->Value(), "1");
}

// Without a separator no tree has to be created, so it is the property itself that collides with
// the tree "a" and the refusal is the one for properties.
TEST_F(PropertyTreeTest, GetPropertyWithDefaultOverATreeIsRefused) {
  auto root = Tree({}, {{"a", Tree({})}});
  EXPECT_EQ(root->GetProperty("a", "x"), nullptr);
  EXPECT_EQ(wouldThrow, std::vector<std::string>{PropertyRefusal("a")});
  EXPECT_TRUE(root->Properties().empty());
}

// ---- Adds, refusals, removals ----

struct RefusalCase {
  const char* name;
  std::function<bool(PropertyTree&)> add;  // true when the add reported success
  // The bare message. The test with the switch off puts kNotThrown in front of it for the log.
  std::string message;
};

// Shares one table of refused adds between the two modes of the switch, so both are held to the
// same keys and messages.
class PropertyTreeRefusalTest : public PropertyTreeTest {
 protected:
  // root: property "p", tree "t" with the tree "u" and the property "v".
  PropertyTreePtr MakeRoot() { return Tree({{"p", "1"}}, {{"t", Tree({{"v", "2"}}, {{"u", Tree({})}})}}); }

  // Covers each kind of add against both kinds of holder. The path cases show that a key is also
  // resolved before an add: no literal key "t/u" exists, yet the tree "u" inside "t" blocks it.
  std::vector<RefusalCase> Cases() {
    auto prop = [] { return std::make_shared<StringProperty>("x"); };
    return {
        {"value over a tree", [](PropertyTree& r) { return r.AddProperty("t", std::string("x")) != nullptr; }, PropertyRefusal("t")},
        {"value over a property", [](PropertyTree& r) { return r.AddProperty("p", std::string("x")) != nullptr; }, PropertyRefusal("p")},
        {"value over a tree path", [](PropertyTree& r) { return r.AddProperty("t/u", std::string("x")) != nullptr; }, PropertyRefusal("t/u")},
        {"object over a tree", [prop](PropertyTree& r) { return r.AddProperty("t", prop()); }, PropertyRefusal("t")},
        {"object over a property", [prop](PropertyTree& r) { return r.AddProperty("p", prop()); }, PropertyRefusal("p")},
        {"tree over a property", [](PropertyTree& r) { return r.AddPropertyTree("p", std::make_shared<PropertyTree>()); }, TreeRefusal("p")},
        {"tree over a tree", [](PropertyTree& r) { return r.AddPropertyTree("t", std::make_shared<PropertyTree>()); }, TreeRefusal("t")},
        {"tree over a property path", [](PropertyTree& r) { return r.AddPropertyTree("t/v", std::make_shared<PropertyTree>()); }, TreeRefusal("t/v")},
    };
  }
};

TEST_F(PropertyTreeRefusalTest, RefusalsWithTheSwitchOffAreLoggedAndChangeNothing) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A fresh root for each case, so an add that wrongly succeeds cannot disturb the cases after
    // it.
    auto root = MakeRoot();
    int changes = 0;
    Count(*root, changes);
    log.Clear();
    wouldThrow.clear();
    // The value overload returns the new property and the others a bool. The table turns both into
    // a success flag, which must be false here.
    EXPECT_FALSE(c.add(*root));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{kNotThrown + c.message});
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_EQ(wouldThrow, std::vector<std::string>{c.message});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(PropertyKeys(*root), std::vector<std::string>{"p"});
    EXPECT_EQ(TreeKeys(*root), std::vector<std::string>{"t"});
    EXPECT_EQ(root->GetProperty("p")->Value(), "1");
  }
}

TEST_F(PropertyTreeRefusalTest, RefusalsWithTheSwitchOnAreArgumentErrors) {
  Exceptions::SetThrowExceptions(true);
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto root = MakeRoot();
    try {
      c.add(*root);
      // Reached only if the add returns normally. The test then goes on to the next case.
      ADD_FAILURE() << "not raised";
    } catch (const System::ArgumentException& e) {
      // The catch would also accept a type derived from ArgumentException, so the type name pins
      // the exact one.
      EXPECT_STREQ(e.TypeName(), "System.ArgumentException");
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(PropertyKeys(*root), std::vector<std::string>{"p"});
    EXPECT_EQ(TreeKeys(*root), std::vector<std::string>{"t"});
  }
  // A raised refusal leaves no trace in the log or in WouldThrow. The exception is the only
  // report.
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_TRUE(wouldThrow.empty());
}

TEST_F(PropertyTreeTest, NullObjectsAreRefusedAndNeverStored) {
  PropertyTree root;
  EXPECT_FALSE(root.AddProperty("p", StringPropertyPtr{}));
  EXPECT_FALSE(root.AddPropertyTree("t", PropertyTreePtr{}));
  // Two refusals, one for each call. Their wording is left open here.
  EXPECT_EQ(wouldThrow.size(), 2u);
  EXPECT_TRUE(root.Properties().empty());
  EXPECT_TRUE(root.PropertyTrees().empty());

  Exceptions::SetThrowExceptions(true);
  // Null gets its own exception type, apart from the ArgumentException checked for taken keys.
  EXPECT_THROW(root.AddProperty("p", StringPropertyPtr{}), System::ArgumentNullException);
  EXPECT_THROW(root.AddPropertyTree("t", PropertyTreePtr{}), System::ArgumentNullException);
}

TEST_F(PropertyTreeTest, AddsStoreTheGivenObjectsUnderTheExactKey) {
  PropertyTree root;
  auto property = std::make_shared<StringProperty>("v");
  auto child = std::make_shared<PropertyTree>();
  // Nothing is resolved or created for the path, so "x/p" is stored as one literal key in the
  // root.
  EXPECT_TRUE(root.AddProperty("x/p", property));
  EXPECT_TRUE(root.AddPropertyTree("t", child));
  auto made = root.AddProperty("q", std::string("w"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Value(), "w");
  EXPECT_EQ(*root.Properties().Find("x/p"), property);
  EXPECT_EQ(*root.Properties().Find("q"), made);
  EXPECT_EQ(root.GetPropertyTree("t"), child);
  EXPECT_EQ(PropertyKeys(root), (std::vector<std::string>{"x/p", "q"}));
}

// Unlike GetProperty with a default, which builds the tree "a" and puts "b" in it, this call
// creates no trees and stores "a/b" as a single key.
TEST_F(PropertyTreeTest, AddOrUpdateOfAMissingPathAddsTheLiteralKey) {
  PropertyTree root;
  auto added = root.AddOrUpdateProperty("a/b", "1");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(PropertyKeys(root), std::vector<std::string>{"a/b"});
  EXPECT_TRUE(root.PropertyTrees().empty());
  EXPECT_EQ(root.GetProperty("a/b"), added);
  // ContainsPropertyKey reads "a/b" as a path and there is no tree "a", while GetProperty above
  // also tries the whole key.
  EXPECT_FALSE(root.ContainsPropertyKey("a/b"));
  // The literal key is found again, so a second call updates it.
  EXPECT_EQ(root.AddOrUpdateProperty("a/b", "2"), added);
  EXPECT_EQ(added->Value(), "2");
  EXPECT_EQ(root.Properties().size(), 1u);
}

TEST_F(PropertyTreeTest, AddOrUpdateSetsTheFoundPropertyAndNotifiesTheCallingNode) {
  auto child = Tree({{"b", "1"}});
  auto root = Tree({}, {{"a", child}});
  int rootChanges = 0, childChanges = 0, valueEvents = 0;
  Count(*root, rootChanges);
  Count(*child, childChanges);
  auto b = root->GetProperty("a/b");
  b->ValueChanged.Add([&](const std::string&) { ++valueEvents; });

  EXPECT_EQ(root->AddOrUpdateProperty("a/b", "2"), b);
  EXPECT_EQ(b->Value(), "2");
  EXPECT_EQ(valueEvents, 1);
  // The property lives in the child, yet the node the call was made on reports the change and the
  // child stays silent.
  EXPECT_EQ(rootChanges, 1);
  EXPECT_EQ(childChanges, 0);

  // Equal text: no value event, but the node still reports a change.
  EXPECT_EQ(root->AddOrUpdateProperty("a/b", "2"), b);
  EXPECT_EQ(valueEvents, 1);
  EXPECT_EQ(rootChanges, 2);
}

TEST_F(PropertyTreeTest, AddOrUpdateOverATreeIsRefused) {
  auto root = Tree({}, {{"t", Tree({})}});
  EXPECT_EQ(root->AddOrUpdateProperty("t", "1"), nullptr);
  EXPECT_EQ(wouldThrow, std::vector<std::string>{PropertyRefusal("t")});
}

struct ChangeCase {
  const char* name;
  std::function<void(PropertyTree&)> run;
  // Changes counted on the root. The child "t" must report none in any of the cases.
  int expectedChanges;
};

// Removal takes its key literally and by kind: "t/v" is not removed although GetProperty resolves
// it, and RemoveProperty("t") fails because "t" is a tree. Both leave the count at 0.
TEST_F(PropertyTreeTest, ObjectChangedFollowsEachOperation) {
  const ChangeCase cases[] = {
      {"add value", [](PropertyTree& r) { r.AddProperty("n", std::string("1")); }, 1},
      {"add object", [](PropertyTree& r) { r.AddProperty("n", std::make_shared<StringProperty>("1")); }, 1},
      {"refused add", [](PropertyTree& r) { r.AddProperty("p", std::string("1")); }, 0},
      {"remove property", [](PropertyTree& r) { EXPECT_TRUE(r.RemoveProperty("p")); }, 1},
      {"remove missing property", [](PropertyTree& r) { EXPECT_FALSE(r.RemoveProperty("t")); }, 0},
      {"remove property by path", [](PropertyTree& r) { EXPECT_FALSE(r.RemoveProperty("t/v")); }, 0},
      {"add tree", [](PropertyTree& r) { r.AddPropertyTree("n", std::make_shared<PropertyTree>()); }, 1},
      {"remove tree", [](PropertyTree& r) { EXPECT_TRUE(r.RemovePropertyTree("t")); }, 1},
      {"remove missing tree", [](PropertyTree& r) { EXPECT_FALSE(r.RemovePropertyTree("p")); }, 0},
      {"lookups", [](PropertyTree& r) { r.GetProperty("t/v"); r.GetPropertyTree("t"); r.ContainsKey("p"); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The child is built separately so that its own events can be counted beside those of the
    // root.
    auto child = Tree({{"v", "2"}});
    auto root = Tree({{"p", "1"}}, {{"t", child}});
    int rootChanges = 0, childChanges = 0;
    Count(*root, rootChanges);
    Count(*child, childChanges);
    c.run(*root);
    EXPECT_EQ(rootChanges, c.expectedChanges);
    EXPECT_EQ(childChanges, 0);
  }
}

TEST_F(PropertyTreeTest, LegacyContainerMembersAreNotSupported) {
  auto root = Tree({{"p", "1"}}, {{"t", Tree({})}});
  int changes = 0;
  Count(*root, changes);
  const std::function<void()> calls[] = {
      [&] { root->Containers(); },
      [&] { root->ContainsContainerKey("t"); },
      [&] { root->AddContainer("c"); },
      [&] { root->RemoveContainer("t"); },
      [&] { root->GetContainer("t"); },
  };
  // Each call sits in its own function, so one that throws does not hide the ones after it.
  for (const auto& call : calls) EXPECT_THROW(call(), System::NotSupportedException);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(PropertyKeys(*root), std::vector<std::string>{"p"});
  EXPECT_EQ(TreeKeys(*root), std::vector<std::string>{"t"});
}

TEST_F(PropertyTreeTest, SequentialLayoutIsAFlag) {
  PropertyTree tree;
  EXPECT_FALSE(tree.HasSequentialLayout());
  tree.SetHasSequentialLayout(true);
  EXPECT_TRUE(tree.HasSequentialLayout());
}

// ---- Update ----

TEST_F(PropertyTreeTest, UpdateRaisesChildEventsBeforeTheParentsPropertiesAreMerged) {
  // The listeners record the state they see as well as their order, so the log shows which values
  // were already stored when each event fired.
  auto child = Tree({{"q", "1"}});
  auto root = Tree({{"p", "1"}, {"r", "1"}}, {{"c", child}});
  std::vector<std::string> events;
  root->ObjectChanged.Add([&] { events.push_back("root changed"); });
  child->ObjectChanged.Add([&] { events.push_back("c changed"); });
  child->GetProperty("q")->ValueChanged.Add([&](const std::string& v) {
    // The parent's properties are not merged yet.
    events.push_back("q=" + v + " p=" + root->GetProperty("p")->Value());
  });
  root->GetProperty("p")->ValueChangedFrom.Add([&](const std::string& v, const std::string& old) {
    // Every property of the node is stored before the first event.
    events.push_back("p=" + v + " from " + old + " r=" + root->GetProperty("r")->Value());
  });
  root->GetProperty("r")->ValueChanged.Add([&](const std::string& v) { events.push_back("r=" + v); });

  root->Update(Tree({{"p", "2"}, {"r", "2"}}, {{"c", Tree({{"q", "2"}})}}));

  // The child is merged completely first, so "q" changes while "p" is still "1" and "c" then
  // reports once. Next "p" and "r" are both stored before either notifies, which is why the event
  // of "p" sees r=2. The root reports last.
  EXPECT_EQ(events, (std::vector<std::string>{"q=2 p=1", "c changed", "p=2 from 1 r=2", "r=2", "root changed"}));
  // Existing leaves keep their identity; only their text changes.
  EXPECT_EQ(root->GetPropertyTree("c"), child);
}

// A node collects everything the patch does to it into one event. "middle" has a value set, a
// property added, a child merged and a tree added, and still counts 1.
TEST_F(PropertyTreeTest, UpdateNotifiesEachTouchedNodeExactlyOnce) {
  auto deep = Tree({{"x", "1"}});
  auto middle = Tree({{"y", "1"}}, {{"deep", deep}});
  auto untouched = Tree({{"z", "1"}});
  auto root = Tree({}, {{"middle", middle}, {"untouched", untouched}});
  int rootChanges = 0, middleChanges = 0, deepChanges = 0, untouchedChanges = 0;
  Count(*root, rootChanges);
  Count(*middle, middleChanges);
  Count(*deep, deepChanges);
  Count(*untouched, untouchedChanges);

  // The patch adds, replaces and sets several keys per node.
  root->Update(Tree({{"new1", "a"}, {"new2", "b"}},
                    {{"middle", Tree({{"y", "2"}, {"w", "3"}}, {{"deep", Tree({{"x", "2"}, {"v", "4"}})}, {"fresh", Tree({})}})}}));

  EXPECT_EQ(rootChanges, 1);
  EXPECT_EQ(middleChanges, 1);
  EXPECT_EQ(deepChanges, 1);
  // The patch does not name this child, so the merge never reaches it.
  EXPECT_EQ(untouchedChanges, 0);
  EXPECT_EQ(root->GetProperty("middle/deep/v")->Value(), "4");
  EXPECT_EQ(root->GetProperty("middle/w")->Value(), "3");
  ASSERT_NE(root->GetPropertyTree("middle/fresh"), nullptr);
}

// ObjectChanged tells that a patch was applied, not that something differs, so listeners must not
// take it as proof of a new value.
TEST_F(PropertyTreeTest, UpdateWithAnUnchangedValueStillNotifiesTheNodeOnce) {
  auto root = Tree({{"p", "1"}});
  int changes = 0, valueEvents = 0;
  Count(*root, changes);
  root->GetProperty("p")->ValueChanged.Add([&](const std::string&) { ++valueEvents; });
  root->Update(Tree({{"p", "1"}}));
  EXPECT_EQ(valueEvents, 0);
  EXPECT_EQ(changes, 1);
  // Even an empty patch counts as applied and notifies, unlike a null one.
  root->Update(Tree({}));
  EXPECT_EQ(changes, 2);
}

TEST_F(PropertyTreeTest, UpdateWithoutPatchChangesNothing) {
  auto root = Tree({{"p", "1"}});
  int changes = 0;
  Count(*root, changes);
  root->Update(nullptr);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(PropertyKeys(*root), std::vector<std::string>{"p"});
}

TEST_F(PropertyTreeTest, UpdateTurnsATreeIntoAPropertyOnlyForNull) {
  auto root = Tree({}, {{"t", Tree({{"a", "1"}})}, {"u", Tree({})}});
  auto nullLeaf = std::make_shared<StringProperty>("null");
  auto patch = Tree({{"u", "5"}});
  // Added by hand rather than through Tree, so the test keeps the pointer and can check that this
  // very object ends up in the root.
  patch->Properties().Add("t", nullLeaf);
  root->Update(patch);

  // "null" replaced the tree by the patch's very leaf.
  EXPECT_EQ(root->GetPropertyTree("t"), nullptr);
  EXPECT_EQ(root->GetProperty("t"), nullLeaf);
  // Any other text warns and keeps the tree.
  EXPECT_NE(root->GetPropertyTree("u"), nullptr);
  EXPECT_FALSE(root->Properties().Contains("u"));
  EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{kTreeToProperty});
}

TEST_F(PropertyTreeTest, UpdateReplacesAPropertyByThePatchTree) {
  auto root = Tree({{"a", "1"}, {"b", "2"}});
  auto patchChild = Tree({{"x", "y"}});
  root->Update(Tree({{"b", "null"}}, {{"a", patchChild}}));
  // The patch's own node is taken over, not a copy, so after the update the root and the patch
  // share it.
  EXPECT_EQ(root->GetPropertyTree("a"), patchChild);
  EXPECT_FALSE(root->Properties().Contains("a"));
  // An existing property simply takes the text "null".
  EXPECT_EQ(root->GetProperty("b")->Value(), "null");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PropertyTreeTest, UpdateAppendsNewKeysAndKeepsTheOthers) {
  auto root = Tree({{"a", "1"}, {"b", "2"}}, {{"t", Tree({})}});
  auto added = std::make_shared<StringProperty>("3");
  auto patch = Tree({{"b", "20"}});
  patch->Properties().Add("c", added);
  patch->PropertyTrees().Add("u", Tree({}));
  root->Update(patch);
  // The updated "b" keeps its place and the new "c" goes to the end.
  EXPECT_EQ(PropertyKeys(*root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(TreeKeys(*root), (std::vector<std::string>{"t", "u"}));
  EXPECT_EQ(root->GetProperty("c"), added);  // the patch's own object
  EXPECT_EQ(root->GetProperty("a")->Value(), "1");
  EXPECT_EQ(root->GetProperty("b")->Value(), "20");
}

// A node type that counts the merges it receives.
class CountingTree : public PropertyTree {
 public:
  // Counts first and then hands over to the base, so the merge itself still takes place.
  void Update(const PropertyTreePtr& patch) override {
    ++updates;
    PropertyTree::Update(patch);
  }
  int updates = 0;
};

// Children must be merged through the virtual Update. A direct call of the base version would
// leave the count at 0 and skip whatever a derived node adds.
TEST_F(PropertyTreeTest, UpdateMergesIntoChildrenThroughTheirOverride) {
  auto child = std::make_shared<CountingTree>();
  auto root = Tree({}, {{"c", child}});
  root->Update(Tree({}, {{"c", Tree({{"k", "v"}})}}));
  EXPECT_EQ(child->updates, 1);
  EXPECT_EQ(child->GetProperty("k")->Value(), "v");
}

TEST_F(PropertyTreeTest, UpdateLeavesEventsOnAfterARaisedRefusal) {
  // The patch names the tree "a/b" while "a/b" resolves to a property: the add is refused.
  auto root = Tree({}, {{"a", Tree({{"b", "1"}})}});
  // "a/b" is one literal key in the patch. The root has no such child tree, so the merge tries to
  // add it and meets the property "b" inside "a".
  auto patch = Tree({}, {{"a/b", Tree({})}});
  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(root->Update(patch), System::ArgumentException);
  Exceptions::SetThrowExceptions(false);

  int changes = 0;
  Count(*root, changes);
  root->AddProperty("n", std::string("1"));
  // The exception passed through Update halfway. Had it left notifications held back, this
  // ordinary add would count 0.
  EXPECT_EQ(changes, 1);
}

// Only the refused tree is skipped. The property "k" is still merged and the root reports one
// change for the whole update.
TEST_F(PropertyTreeTest, UpdateLogsARefusalAndGoesOnWithTheSwitchOff) {
  auto root = Tree({}, {{"a", Tree({{"b", "1"}})}});
  int changes = 0;
  Count(*root, changes);
  root->Update(Tree({{"k", "v"}}, {{"a/b", Tree({})}}));
  EXPECT_EQ(wouldThrow, std::vector<std::string>{TreeRefusal("a/b")});
  EXPECT_EQ(root->GetProperty("k")->Value(), "v");
  EXPECT_EQ(TreeKeys(*root), std::vector<std::string>{"a"});
  EXPECT_EQ(changes, 1);
}

}  // namespace
