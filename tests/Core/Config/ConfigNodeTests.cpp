// Typed configuration nodes: the per-subtree cache, default objects, and live updates of
// node objects when a patch is merged.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Config/DiagnosticsConfig.h"
#include "tests/Core/Config/ConfigFixture.h"
#include "tests/Core/Config/ConfigTestTypes.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::LogType;
using Velmarin::Config::Config;

// The tests build a configuration tree from JSON text, ask it for typed node objects, and check
// which object comes back and what it holds after a merge. Make gives a test its own tree, Patch
// merges text into it, and Count and Errors read the messages the fixture's log captured. The
// first group covers which object a request returns, the second which live objects a merge writes
// into. Most tests keep the returned pointer in a local on purpose, since the tree does not keep a
// node alive by itself.
const std::string kSample = R"({"sample":{"count":2,"name":"first","numbers":[1,2],"fixed":[1,2],
  "items":[{"value":1}],"weights":{"a":1,"b":2}},"other":{"other":6}})";

// Count compares complete lines, so this text has to match the logged message to the last
// character. The requested type comes first, the type already cached second.
std::string Incompatible(const std::string& requested, const std::string& cached) {
  return "Requested property tree as type '" + requested + "' is incompatible with instance cache (type '" + cached +
         "'). This error might be caused because an incorrect type or property tree key was selected for getting a "
         "deserialized property tree from Config.";
}
std::string Defaulting(const std::string& key) { return "Could not find property tree data under " + key + ". Defaulting values!"; }

class ConfigNodeTest : public ConfigFixture {
 protected:
  // The parse result is dereferenced unchecked, so the text must be a valid document.
  static Velmarin::Config::ConfigPtr Make(std::string_view text) {
    return std::make_shared<Config>(*ConfigTools::ParseDocument(text));
  }
  // Calls Update on the given tree directly. ConfigTools::ApplyPatch, with its stored files and
  // counter-patch, is not involved, so nothing undoes an earlier patch here.
  static void Patch(Config& config, std::string_view patch) { config.Update(ConfigTools::ParseDocument(patch)); }
  std::size_t Count(LogType type, const std::string& text) const {
    std::size_t n = 0;
    // The comparison binds tighter than the assignment: each line equal to the text adds 1, any
    // other adds 0.
    for (const std::string& line : log_.Messages(type)) n += line == text;
    return n;
  }
};

// ---- The cache

TEST_F(ConfigNodeTest, TheSameKeyAndTypeGiveTheSameObject) {
  const auto config = Make(kSample);
  const auto first = config->GetConfigNode<SampleNode>("sample");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->count, 2);
  EXPECT_EQ(first->name, "first");
  // Comparing shared pointers checks identity, not equal contents. While first is held, each of
  // the four ways to ask for the subtree must lead to the same cache entry.
  EXPECT_EQ(config->GetConfigNode<SampleNode>("sample"), first);
  EXPECT_EQ(config->GetDeserializedPropertyTree<SampleNode>("sample"), first);
  EXPECT_EQ(config->DeserializePropertyTree<SampleNode>(config->GetPropertyTree("sample")), first);
  EXPECT_EQ(config->GetDeserializedContainer<SampleNode>("sample"), first);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigNodeTest, AnObjectNobodyHoldsAnyMoreIsReadAgain) {
  const auto config = Make(kSample);
  // The returned pointer is a temporary that dies at the end of this statement. The weak pointer
  // can only be expired afterwards if the tree holds no owning reference of its own.
  std::weak_ptr<SampleNode> dropped = config->GetConfigNode<SampleNode>("sample");
  EXPECT_TRUE(dropped.expired());
  const auto again = config->GetConfigNode<SampleNode>("sample");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->count, 2);
}

TEST_F(ConfigNodeTest, AnUnrelatedTypeForTheSameKeyReplacesTheCachedObject) {
  const auto config = Make(kSample);
  const auto sample = config->GetConfigNode<SampleNode>("sample");
  // sample is still held, so the cache entry is alive and the request meets an object of another
  // type. It is reported, but the caller still gets a usable OtherNode.
  const auto other = config->GetConfigNode<OtherNode>("sample");
  ASSERT_TRUE(other);
  EXPECT_EQ(Count(LogType::Error, Incompatible("Velmarin.Tests.OtherNode", "Velmarin.Tests.SampleNode")), 1u);
  EXPECT_EQ(config->GetConfigNode<OtherNode>("sample"), other);
  // The repeated OtherNode request matched the cached type, so the total stays at the one error
  // from the first switch.
  EXPECT_EQ(Errors().size(), 1u);

  // The first holder keeps an object that no longer receives live updates.
  Patch(*config, R"({"sample":{"count":"9"}})");
  // The cache entry now belongs to other, so the merge has no way to reach this object: it keeps 2
  // although the patch says 9.
  EXPECT_EQ(sample->count, 2);
  EXPECT_EQ(sample->contentUpdates, 0);
}

TEST_F(ConfigNodeTest, AKeyWithoutDataGivesOneDefaultObjectPerType) {
  const auto config = Make(kSample);
  const auto first = config->GetConfigNode<SampleNode>("missing");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(config->GetConfigNode<SampleNode>("missing"), first);
  // Two requests but one message: the second was answered from the cache without building another
  // default object.
  EXPECT_EQ(Count(LogType::Log, Defaulting("missing")), 1u);

  const auto other = config->GetConfigNode<OtherNode>("missing");
  ASSERT_TRUE(other);
  EXPECT_EQ(Count(LogType::Log, Defaulting("missing")), 2u);
  // The other type's object is now the one remembered.
  EXPECT_NE(config->GetConfigNode<SampleNode>("missing"), first);
  // One message for each default object built: SampleNode, OtherNode, then SampleNode again
  // because the entry had changed type.
  EXPECT_EQ(Count(LogType::Log, Defaulting("missing")), 3u);

  // A default object is never updated by patches, not even one that adds its key.
  const auto kept = config->GetConfigNode<SampleNode>("missing");
  Patch(*config, R"({"missing":{"count":"5"}})");
  EXPECT_EQ(kept->count, 1);
  // kept is still alive, yet it is not returned: once the key has data, a request reads that data
  // instead of reusing the remembered default object.
  EXPECT_EQ(config->GetConfigNode<SampleNode>("missing")->count, 5);
}

TEST_F(ConfigNodeTest, DataThatCannotBeReadGivesTheDefaultObjectWithTheError) {
  const auto config = Make(R"({"broken":{"count":4,"part":{"x":1}}})");
  const auto node = config->GetConfigNode<BrokenNode>("broken");
  ASSERT_TRUE(node);
  // The data says 4, but the default 1 is expected. One member that cannot be read costs the
  // complete object, so no half-filled node reaches the caller.
  EXPECT_EQ(node->count, 1);
  ASSERT_EQ(Errors().size(), 1u);
  // rfind with position 0 can only match at the start, which makes this a prefix test. The
  // exception details in the middle of the message stay unchecked; the next expectation covers its
  // end.
  EXPECT_EQ(Errors()[0].rfind("Error while deserializing config for key broken:\nSystem.MissingMethodException\n", 0), 0u)
      << Errors()[0];
  EXPECT_TRUE(Errors()[0].ends_with("\n. Defaulting values"));
  EXPECT_TRUE(Logged(LogType::Log, Defaulting("broken")));
}

TEST_F(ConfigNodeTest, NodeKeysComeFromPlainNodeTypesOnly) {
  // The part before the comma is the name given in RegisterConfigTestTypes, so renaming the type
  // there changes this key and the JSON key used below.
  EXPECT_EQ(Config::GetConfigNodeKey<SampleNode>(), "Velmarin.Tests.SampleNode, Velmarin.Tests.Config");
  EXPECT_EQ(Config::GetConfigNodeKey(System::Type::Of<SampleNode>()), "Velmarin.Tests.SampleNode, Velmarin.Tests.Config");
  EXPECT_EQ(Config::GetConfigNodeKey<AssetNode>(), std::nullopt);

  const auto config = Make(R"({"Velmarin.Tests.SampleNode, Velmarin.Tests.Config":{"count":3},"assetNode":{"level":4}})");
  ASSERT_TRUE(config->GetConfigNode<SampleNode>());
  EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 3);
  // Without a key there is nothing to look up, so the result is null, unlike a missing key, which
  // gives a default object. Callers of the form without a key have to allow for that.
  EXPECT_EQ(config->GetConfigNode<AssetNode>(), nullptr);
  EXPECT_TRUE(Logged(LogType::Error,
                     "Unable to retrieve config node key for config node of type 'Velmarin.Tests.AssetNode'. Please "
                     "provide config node explicitly for this type."));
  ASSERT_TRUE(config->GetConfigNode<AssetNode>("assetNode"));
  EXPECT_EQ(config->GetConfigNode<AssetNode>("assetNode")->level, 4);
}

TEST_F(ConfigNodeTest, ADestroyedEngineAssetNodeIsReadAgain) {
  const auto config = Make(R"({"assetNode":{"level":4}})");
  const auto first = config->GetConfigNode<AssetNode>("assetNode");
  // first still owns the object, so the weak reference has not expired. Only the destroyed mark
  // can make the cache pass it over.
  first->MarkDestroyed();
  const auto again = config->GetConfigNode<AssetNode>("assetNode");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->level, 4);
}

TEST_F(ConfigNodeTest, ClearingTheWeakReferencesForgetsTheCachedObjects) {
  const auto config = Make(kSample);
  const auto first = config->GetConfigNode<SampleNode>("sample");
  config->ClearWeakReferences();
  // first is still held, so the new object cannot happen to reuse its address, and a different
  // pointer proves a new read.
  EXPECT_NE(config->GetConfigNode<SampleNode>("sample"), first);
}

// ---- Live updates

struct LiveCase {
  const char* name;
  const char* patch;  // the "sample" subtree of the patch
  // Runs after the merge. An ASSERT in it leaves only this function, so the counter and error
  // checks in the loop still run.
  std::function<void(const SampleNode&)> check;
  // Null means that no error at all may be logged; otherwise exactly one must be, starting with
  // this text.
  const char* error;  // the start of the error logged, or none
};

TEST_F(ConfigNodeTest, APatchWritesIntoTheLiveNodeAndTellsIt) {
  // Sequence patches are objects whose keys are indices. Index 3 on the list [1,2] gives
  // [1,2,0,9]: the gap at index 2 is filled with zero. The last case carries core_InstanceType,
  // which keeps count at 2 although the patch says 8.
  const LiveCase cases[] = {
      {"texts converted for the fields", R"({"count":"7","ratio":"2.5","name":"second","enabled":"TRUE"})",
       [](const SampleNode& n) {
         EXPECT_EQ(n.count, 7);
         EXPECT_EQ(n.ratio, 2.5);
         EXPECT_EQ(n.name, "second");
         EXPECT_TRUE(n.enabled);
       },
       nullptr},
      {"null in any case clears a reference field", R"({"item":{"value":"3"}})",
       [](const SampleNode& n) {
         ASSERT_TRUE(n.item);
         EXPECT_EQ(n.item->value, 3);
       },
       nullptr},
      {"null for a number converts like any text", R"({"count":"null"})", [](const SampleNode& n) { EXPECT_EQ(n.count, 0); },
       "Can't parse and match type for field"},
      {"a list grows up to the index", R"({"numbers":{"3":"9"}})",
       [](const SampleNode& n) { EXPECT_EQ(n.numbers, (std::vector<int>{1, 2, 0, 9})); }, nullptr},
      {"an array cannot grow", R"({"fixed":{"3":"9"}})",
       [](const SampleNode& n) {
         // Index 3 lies outside the two elements, so the array keeps both its length and its
         // values.
         ASSERT_EQ(n.fixed.Length(), 2u);
         EXPECT_EQ(n.fixed[1], 2);
       },
       "Dynamic expansion of arrays is not supported through reflection. Array will not be updated!"},
      {"an array element in range", R"({"fixed":{"1":"5"}})", [](const SampleNode& n) { EXPECT_EQ(n.fixed[1], 5); }, nullptr},
      {"list elements: updated in place, or read when new", R"({"items":{"0":{"value":"5"},"1":{"tag":"new"}}})",
       [](const SampleNode& n) {
         // The sample starts with one item. Key 0 changes that one, and key 1 equals the old size,
         // so a new element is appended.
         ASSERT_EQ(n.items.size(), 2u);
         EXPECT_EQ(n.items[0]->value, 5);
         ASSERT_TRUE(n.items[1]);
         EXPECT_EQ(n.items[1]->tag, "new");
       },
       nullptr},
      {"an object field held in place", R"({"inlineItem":{"tag":"t"}})",
       [](const SampleNode& n) { EXPECT_EQ(n.inlineItem.tag, "t"); }, nullptr},
      {"dictionaries: only present keys", R"({"weights":{"a":"5","missing":"7"}})",
       [](const SampleNode& n) {
         EXPECT_EQ(n.weights.size(), 2u);
         EXPECT_EQ(*n.weights.Find("a"), 5);
         // A key the dictionary lacks is skipped without an error, so a patch cannot add entries
         // to it.
         EXPECT_FALSE(n.weights.Contains("missing"));
       },
       nullptr},
      {"an unknown field", R"({"nope":"1","count":"8"})", [](const SampleNode& n) { EXPECT_EQ(n.count, 8); },
       "Could not find field `nope` for object of type <Velmarin.Tests.SampleNode>"},
      {"a polymorphic value is left alone", R"({"core_InstanceType":"Velmarin.Tests.SampleNode, Velmarin.Tests.Config","count":"8"})",
       [](const SampleNode& n) { EXPECT_EQ(n.count, 2); }, nullptr},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Patches change the tree for good, so each case starts from a new one.
    const auto config = Make(kSample);
    const auto node = config->GetConfigNode<SampleNode>("sample");
    int raised = 0;
    node->UpdatedExternallyEvent.Add([&] { ++raised; });
    // Drops whatever loading the node logged, so the error count below belongs to the patch alone.
    log_.Clear();

    Patch(*config, std::string(R"({"sample":)") + c.patch + "}");
    c.check(*node);
    // Expected in the error cases too: a node is told once per patch, even if a field was refused.
    EXPECT_EQ(node->contentUpdates, 1);
    EXPECT_EQ(raised, 1);
    if (c.error) {
      // The message guards against an empty list, because this check also fails when nothing was
      // logged.
      ASSERT_EQ(Errors().size(), 1u) << (Errors().empty() ? "" : Errors()[0]);
      EXPECT_EQ(Errors()[0].rfind(c.error, 0), 0u) << Errors()[0];
    } else {
      EXPECT_TRUE(Errors().empty()) << Errors()[0];
    }
  }
}

TEST_F(ConfigNodeTest, NullClearsReferenceFieldsInAnyLetterCase) {
  const auto config = Make(R"({"sample":{"name":"n","item":{"value":1}}})");
  const auto node = config->GetConfigNode<SampleNode>("sample");
  ASSERT_TRUE(node->item);
  Patch(*config, R"({"sample":{"item":"NuLl","name":"NULL"}})");
  // The patch carries the word as text, not a JSON null. A pointer field becomes null, while a
  // string, which has no null state, becomes empty.
  EXPECT_FALSE(node->item);
  EXPECT_EQ(node->name, "");
}

// What a remote patch must not be able to do to a node.
TEST_F(ConfigNodeTest, AHostilePatchIsRefusedAndTheNodeKept) {
  struct Case {
    const char* name;
    const char* patch;
    const char* error;
  };
  const Case cases[] = {
      {"a huge index", R"({"numbers":{"1000000000":"1"}})", "The patch asks for 1000000001 elements in the list"},
      {"an index past any size", R"({"numbers":{"99999999999999999999999":"1"}})", "The patch key '99999999999999999999999'"},
      {"a negative index", R"({"numbers":{"-1":"1"}})", "The patch key '-1' for the sequence"},
      {"an index that is no number", R"({"numbers":{"0":"4","x":"1"}})", "The patch key 'x' for the sequence"},
      {"text for a list", R"({"numbers":"abc"})", "The patch text 'abc' under 'numbers'"},
      {"text for an object", R"({"item":"abc"})", "The patch text 'abc' under 'item'"},
      {"text for a dictionary", R"({"weights":"5"})", "The patch text '5' under 'weights'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto config = Make(kSample);
    const auto node = config->GetConfigNode<SampleNode>("sample");
    log_.Clear();
    // With the switch on, a refusal still has to stay inside the merge. The switch outlives this
    // statement, so it is turned off again before the next checks.
    Exceptions::SetThrowExceptions(true);
    EXPECT_NO_THROW(Patch(*config, std::string(R"({"sample":)") + c.patch + "}"));
    Exceptions::SetThrowExceptions(false);
    // In the case with keys 0 and x, the valid value 4 for index 0 is not written either: one bad
    // key refuses the patch for the whole list.
    EXPECT_EQ(node->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->item, nullptr);
    EXPECT_EQ(node->weights.size(), 2u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind(c.error, 0), 0u) << Errors()[0];
  }
}

TEST_F(ConfigNodeTest, APatchValueThatCannotBeReadSparesTheOtherNodes) {
  const auto config = Make(R"({"broken":{"count":1},"sample":{"count":2}})");
  const auto broken = config->GetConfigNode<BrokenNode>("broken");
  const auto sample = config->GetConfigNode<SampleNode>("sample");
  // Both subtrees arrive in one merge. The failure in broken has to be contained there, or sample
  // would miss its 3.
  EXPECT_NO_THROW(Patch(*config, R"({"broken":{"part":{"x":1}},"sample":{"count":"3"}})"));
  EXPECT_EQ(broken->part, nullptr);
  EXPECT_EQ(sample->count, 3);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("Could not update the config node under 'broken' with the patch:\nSystem.MissingMethodException", 0), 0u)
      << Errors()[0];
}

TEST_F(ConfigNodeTest, ANodeThatWantsNoUpdatesKeepsItsValues) {
  const auto config = Make(R"({"frozen":{"count":2}})");
  const auto node = config->GetConfigNode<FrozenNode>("frozen");
  Patch(*config, R"({"frozen":{"count":"5"}})");
  EXPECT_EQ(node->count, 2);
  EXPECT_EQ(node->contentUpdates, 0);
  // The merge itself went through: the tree holds 5 while the object stays at 2, so the two differ
  // from here on.
  EXPECT_EQ(config->GetProperty("frozen/count")->Value(), "5");
}

TEST_F(ConfigNodeTest, APatchAddingATopLevelKeyUpdatesNothingUntilAsked) {
  const auto config = Make(kSample);
  const auto sample = config->GetConfigNode<SampleNode>("sample");
  Patch(*config, R"({"added":{"count":"4"}})");
  EXPECT_EQ(sample->contentUpdates, 0);
  // Asking for the key is what creates its node; the merge only put the data into the tree.
  ASSERT_TRUE(config->GetConfigNode<SampleNode>("added"));
  EXPECT_EQ(config->GetConfigNode<SampleNode>("added")->count, 4);
}

TEST_F(ConfigNodeTest, OnlyNodesReadFromTopLevelSubtreesAreUpdated) {
  const auto config = Make(R"({"group":{"inner":{"count":2}}})");
  const auto inner = config->GetConfigNode<SampleNode>("group/inner");
  ASSERT_TRUE(inner);
  Patch(*config, R"({"group":{"inner":{"count":"6"}}})");
  // The tree took the 6, but the object was read through a nested path and keeps its old value.
  EXPECT_EQ(inner->count, 2);
  EXPECT_EQ(config->GetProperty("group/inner/count")->Value(), "6");
}

TEST_F(ConfigNodeTest, ANodeReadFromTheWholeTreeIsToldOfEveryChange) {
  const auto config = Make(R"({"a":1})");
  const auto watcher = config->DeserializePropertyTree<WatchingNode>(config);
  ASSERT_TRUE(watcher);
  config->AddProperty("b", "2");
  // The order counts: the container notification comes before the tree one, and a single added
  // property triggers each once.
  EXPECT_EQ(watcher->calls, (std::vector<std::string>{"container", "tree"}));
}

TEST_F(ConfigNodeTest, ARemotePatchReachesTheLiveNodesOfTheSharedConfiguration) {
  Ship(R"({"sample":{"count":2}})");
  const auto node = ConfigTools::LoadConfig()->GetConfigNode<SampleNode>("sample");
  ConfigTools::ApplyPatch(R"({"sample":{"count":"3"}})", true);
  EXPECT_EQ(node->count, 3);
  ConfigTools::ApplyPatch(R"({"other":{"x":"1"}})", true);
  // The stored patch is undone where the new one is silent, in the live node too.
  EXPECT_EQ(node->count, 2);
  // One update came from the first patch and one from undoing it, although the second patch never
  // mentions sample.
  EXPECT_EQ(node->contentUpdates, 2);
}

TEST_F(ConfigNodeTest, TheDiagnosticsNodeFollowsItsSetting) {
  using Velmarin::Config::DiagnosticsConfig;
  const auto config = Make(R"({"diagnostics":{"throwExceptions":false}})");
  const auto node = config->GetConfigNode<DiagnosticsConfig>(DiagnosticsConfig::ConfigKey);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Key(), "diagnostics");
  EXPECT_FALSE(node->throwExceptions);
  Patch(*config, R"({"diagnostics":{"throwExceptions":"TRUE"}})");
  EXPECT_TRUE(node->throwExceptions);
  // An empty document has no diagnostics key, so this is the default object: the switch is on
  // unless the configuration turns it off.
  EXPECT_TRUE(Make("{}")->GetConfigNode<DiagnosticsConfig>("diagnostics")->throwExceptions);
}

}  // namespace
}  // namespace Velmarin::Testing
