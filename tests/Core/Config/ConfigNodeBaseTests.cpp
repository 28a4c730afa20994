// The node bases: keys of plain nodes, the external-update notification, the free-form data
// of serialized nodes and the spreadsheet cache.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/GoogleSheetsCache.h"
#include "Core/Modules/EngineToolkit/Config/SerializedConfigNode.h"
#include "tests/Core/Config/ConfigFixture.h"
#include "tests/Core/Config/ConfigTestTypes.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::LogType;
using Velmarin::Config::GoogleSheetsCache;
using Velmarin::Config::JsonConfigNode;
using Velmarin::Config::SerializedConfigNode;

// The smallest usable serialized node: it supplies a key and inherits all the free-form data
// handling under test.
class FreeFormNode : public SerializedConfigNode {
 public:
  std::string Key() const override { return "freeForm"; }
};

class ConfigNodeBaseTest : public ConfigFixture {};

TEST_F(ConfigNodeBaseTest, APlainNodesKeyIsItsReducedTypeName) {
  // The reduced name is the full type name, a comma and the module name. A key passed as text, as
  // in the last check, comes back unchanged.
  EXPECT_EQ(JsonConfigNode::GetTypeName(System::Type::Of<SampleNode>()), "Velmarin.Tests.SampleNode, Velmarin.Tests.Config");
  EXPECT_EQ(JsonConfigNode::GetConfigKey<OtherNode>(), "Velmarin.Tests.OtherNode, Velmarin.Tests.Config");
  EXPECT_EQ(JsonConfigNode::GetConfigKey("Some.Node, Some.Module"), "Some.Node, Some.Module");
}

TEST_F(ConfigNodeBaseTest, TheNodeIsToldBeforeItsListeners) {
  std::vector<std::string> order;
  // The probe and the listener write into the same list, so the list shows which of them ran
  // first.
  struct Probe : SampleNode {
    std::vector<std::string>* order = nullptr;
    void OnContentExternallyUpdated() override { order->push_back("node"); }
  } plain;
  plain.order = &order;
  plain.UpdatedExternallyEvent.Add([&] { order.push_back("listener"); });
  // The node's own hook runs before the event, so a listener already finds the node brought up to
  // date.
  plain.UpdatedExternally();

  struct AssetProbe : AssetNode {
    std::vector<std::string>* order = nullptr;
    void OnContentExternallyUpdated() override { order->push_back("asset"); }
  } asset;
  asset.order = &order;
  asset.UpdatedExternallyEvent.Add([&] { order.push_back("asset listener"); });
  asset.UpdatedExternally();
  EXPECT_EQ(order, (std::vector<std::string>{"node", "listener", "asset", "asset listener"}));

  // The legacy event takes no listener.
  EXPECT_EQ(asset.AddContainerUpdated([&] { order.push_back("never"); }), 0u);
}

TEST_F(ConfigNodeBaseTest, TheAssetNodeDefaults) {
  AssetNode node;
  EXPECT_TRUE(node.WantsExternalUpdates());
  EXPECT_TRUE(node.SupportsCache());
  EXPECT_FALSE(node.SupportsGoogleSheets());
  EXPECT_TRUE(node.IsValid());
  // Validate() returns false on a node that IsValid() accepts, so its result must not be read as a
  // verdict on validity.
  EXPECT_FALSE(node.Validate());
  EXPECT_TRUE(node.useThisConfig);
  EXPECT_TRUE(node.isUpToDateWithConfig);
}

TEST_F(ConfigNodeBaseTest, FreeFormDataIsParsedOnFirstUseAndWrittenBackWhenDirty) {
  FreeFormNode node;
  node.serializedGenericData = R"({"a":{"b":{"c":1}}})";
  ASSERT_TRUE(node.GetGenericData("a/b"));
  // The path "a/b" leads through nested trees and "c" is a property of the last one. Its number is
  // read back as the text "1".
  EXPECT_EQ(node.GetGenericData("a/b")->GetProperty("c")->Value(), "1");
  // A plain lookup creates nothing: a missing step gives null, and so does an empty path.
  EXPECT_EQ(node.GetGenericData("a/missing/b"), nullptr);
  EXPECT_EQ(node.GetGenericData(""), nullptr);

  // Adds the missing "x" and "y" to the live tree. The lookup that follows returns the same
  // object, so a property added through it belongs to the node's data.
  const PropertyTreePtr created = node.GetOrCreateGenericData("a/x/y");
  ASSERT_TRUE(created);
  EXPECT_EQ(node.GetGenericData("a/x/y"), created);
  created->AddProperty("z", "2");

  // Not dirty: nothing is written back.
  node.OnBeforeSerialize();
  EXPECT_EQ(node.serializedGenericData, R"({"a":{"b":{"c":1}}})");
  // Changing the tree does not mark the node by itself. Whoever edits it must call MarkDirty, or
  // the change is missing from the stored text, as the check above shows.
  node.MarkDirty();
  EXPECT_FALSE(node.isUpToDateWithConfig);
  node.OnBeforeSerialize();
  EXPECT_FALSE(node.isDirty);
  // The number read from the original text is written back as 1, while the value added as a string
  // is written as "2" in quotes.
  EXPECT_EQ(node.serializedGenericData, R"({"a":{"b":{"c":1},"x":{"y":{"z":"2"}}}})");
}

TEST_F(ConfigNodeBaseTest, StoredFreeFormDataThatIsNoJsonIsNeverOverwritten) {
  FreeFormNode node;
  node.serializedGenericData = R"({"a":,})";
  ASSERT_TRUE(node.GenericData());
  EXPECT_TRUE(node.GenericData()->PropertyTrees().empty());
  // The data was requested twice but only one error is logged, so the failed parse is not repeated
  // on each use.
  EXPECT_EQ(Errors().size(), 1u);
  node.GetOrCreateGenericData("b");
  node.MarkDirty();
  // Even a dirty node with a newly created tree leaves the unreadable text as it is, since writing
  // the tree out would destroy what was stored.
  node.UpdateIfDirty();
  EXPECT_EQ(node.serializedGenericData, R"({"a":,})");
}

TEST_F(ConfigNodeBaseTest, ThePreferredSheetGuidSitsAtThePreferredSheetsPosition) {
  using Names = std::optional<std::vector<std::string>>;
  struct Case {
    const char* name;
    Names names;
    Names guids;
    const char* preferred;
    const char* expected;
  };
  // The position of the name picks the guid: "two" is at index 1 of the names, which gives "g2".
  // With equal names the first index, 0, gives "g1". With a single guid, index 1 lies past the end
  // and the result is empty, as it is for an absent name or list.
  const Case cases[] = {
      {"found", Names{{"one", "two"}}, Names{{"g1", "g2"}}, "two", "g2"},
      {"the first of equal names", Names{{"two", "two"}}, Names{{"g1", "g2"}}, "two", "g1"},
      {"name absent", Names{{"one"}}, Names{{"g1"}}, "two", ""},
      {"guid list too short", Names{{"one", "two"}}, Names{{"g1"}}, "two", ""},
      {"no names", std::nullopt, Names{{"g1"}}, "one", ""},
      {"no guids", Names{{"one"}}, std::nullopt, "one", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cache for each case, so that no list is carried over from the previous one.
    GoogleSheetsCache cache;
    cache.sheetsNames = c.names;
    cache.sheetsGuids = c.guids;
    cache.preferredSheet = c.preferred;
    EXPECT_EQ(cache.PreferredSheetGuid(), c.expected);
  }
}

}  // namespace
}  // namespace Velmarin::Testing
