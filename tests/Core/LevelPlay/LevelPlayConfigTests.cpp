// The mediation's configuration node: its defaults, reading it from the configuration, the
// segment table and its pick rule, the validation's sort, and the adapter version list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayAdapterVersionInfo.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Resources.h"
#include "tests/Core/LevelPlay/LevelPlayTestSupport.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::LevelPlay {
namespace {

using Advertisements::LevelPlay::DynamicSegment;
using Advertisements::LevelPlay::LevelPlayAdapterVersionInfo;
using Advertisements::LevelPlay::LevelPlayConfigNode;

// ecpm and android go into the pick and segment is the expected answer; nullopt stands for a value
// that no row fits.
struct SegmentCase {
  double ecpm;
  bool android;
  std::optional<std::string> segment;
};

std::ostream& operator<<(std::ostream& out, const SegmentCase& c) {
  return out << c.ecpm << (c.android ? " android" : " apple");
}

class SegmentPickTest : public ::testing::TestWithParam<SegmentCase> {};

// The node is used as constructed, without Validate, so the default table must already be in
// walking order. A row still fits when the eCPM equals its threshold, and the last row that fits
// wins: on Android 150 fits the 150 row and gives HigherValuable, while 151 stops there and keeps
// the row before it, HighestValuable.
TEST_P(SegmentPickTest, DefaultTablePicksTheLastRowWalked) {
  const LevelPlayConfigNode node;
  EXPECT_EQ(node.PickSegment(GetParam().ecpm, GetParam().android), GetParam().segment);
}

// The rows with false use the Apple thresholds: 130 fits row 1 exactly, while 140 fails there and
// stays with row 0. Low values such as 0 and -1 walk on to LowestValuable; 301 fails at the first
// row, so nothing is picked.
INSTANTIATE_TEST_SUITE_P(DefaultTable, SegmentPickTest,
                         ::testing::Values(SegmentCase{100, true, "HigherValuable"}, SegmentCase{300, true, "HighestValuable"},
                                           SegmentCase{301, true, std::nullopt}, SegmentCase{0, true, "LowestValuable"},
                                           SegmentCase{150, true, "HigherValuable"}, SegmentCase{151, true, "HighestValuable"},
                                           SegmentCase{60, true, "Valuable"}, SegmentCase{59.9, true, "Valuable"},
                                           SegmentCase{-1, true, "LowestValuable"}, SegmentCase{140, false, "HighestValuable"},
                                           SegmentCase{130, false, "HigherValuable"}, SegmentCase{80, false, "HigherValuable"}, SegmentCase{70, false, "HighValuable"}));

TEST(LevelPlayConfigNodeTest, DefaultsAreTheDevelopmentDefaults) {
  const LevelPlayConfigNode node;
  EXPECT_EQ(node.Key(), "LevelPlayConfigNode");
  EXPECT_EQ(node.appKey, "invalid");
  EXPECT_EQ(node.adMobAppId, "invalid");
  EXPECT_EQ(node.segmentName, "istestwithbid");
  EXPECT_TRUE(node.enableTestSuite);
  EXPECT_TRUE(node.enableAdaptersDebug);
  // Only the length of the id is checked, not its text.
  EXPECT_EQ(node.serviceId.size(), 9u);
  EXPECT_TRUE(node.shouldTrackNetworkState);
  EXPECT_TRUE(node.automaticRewardedLoading);
  EXPECT_FALSE(node.interstitialDynamicSegmentation);
  EXPECT_FALSE(node.rewardedDynamicSegmentation);
  // ASSERT rather than EXPECT, because the checks below index into the table.
  ASSERT_EQ(node.dynamicSegments.size(), 7u);
  EXPECT_EQ(node.dynamicSegments[1].segmentName, "HigherValuable");
  EXPECT_EQ(node.dynamicSegments[1].appleThreshold, 130);
  EXPECT_EQ(node.dynamicSegments[1].androidThreshold, 150);
}

TEST(LevelPlayConfigNodeTest, ValidateSortsByAppleThresholdHighestFirstAndPickUsesTheStoredOrder) {
  LevelPlayConfigNode node;
  node.dynamicSegments = {DynamicSegment("Low", 10, 10), DynamicSegment("High", 100, 100), DynamicSegment("Mid", 50, 50)};
  // Unsorted, the walk stops at the first row.
  EXPECT_EQ(node.PickSegment(20, true), std::nullopt);
  // Validate reorders the rows in place, here to 100, 50, 10.
  node.Validate();
  ASSERT_EQ(node.dynamicSegments.size(), 3u);
  EXPECT_EQ(node.dynamicSegments[0].segmentName, "High");
  EXPECT_EQ(node.dynamicSegments[1].segmentName, "Mid");
  EXPECT_EQ(node.dynamicSegments[2].segmentName, "Low");
  // 20 fits the rows of 100 and 50 and fails at 10, so the walk ends with Mid.
  EXPECT_EQ(node.PickSegment(20, true), "Mid");
}

// A key missing from the JSON keeps the member's initial value, as enableAdaptersDebug shows. A
// list that is present replaces the default table as a whole: one row is left, not eight.
TEST_F(LevelPlayTest, NodeIsReadFromTheConfigurationWithDefaultsForMissingKeys) {
  StartCore({}, R"("appKey":"abc","enableTestSuite":false,"dynamicSegments":[{"segmentName":"Only","appleThreshold":0.5,"androidThreshold":1.5}])");
  const auto node = Core::Config()->GetConfigNode<LevelPlayConfigNode>(LevelPlayConfigNode::ConfigKey);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->appKey, "abc");
  EXPECT_FALSE(node->enableTestSuite);
  EXPECT_TRUE(node->enableAdaptersDebug);
  ASSERT_EQ(node->dynamicSegments.size(), 1u);
  EXPECT_DOUBLE_EQ(node->dynamicSegments[0].androidThreshold, 1.5);
  // 1.0 lies between the two thresholds of the row, so the pick succeeds only if the Android value
  // of 1.5 is compared and not the Apple value of 0.5.
  EXPECT_EQ(node->PickSegment(1.0, true), "Only");
}

// ---- Adapter versions

class AdapterListTest : public LevelPlayTest {};

TEST_F(AdapterListTest, ReadsTheResourceList) {
  StartCore({});
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions",
                                    R"([{"name":"AdMob","version":"4.3.45"},{"name":"UnityAds","version":"4.3.38"}])");
  const auto list = LevelPlayAdapterVersionInfo::AdapterList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "AdMob");
  EXPECT_EQ(list[1].version, "4.3.38");
}

// A missing and an empty resource are normal and stay silent, while text that cannot be parsed is
// logged as an error. The first check needs a state in which nothing is registered under this name
// yet.
TEST_F(AdapterListTest, MissingEmptyOrBrokenResourceGivesAnEmptyList) {
  StartCore({});
  EXPECT_TRUE(LevelPlayAdapterVersionInfo::AdapterList().empty());
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions", "");
  EXPECT_TRUE(LevelPlayAdapterVersionInfo::AdapterList().empty());
  // This has to come before the broken text is registered, since that adds the error expected at
  // the end.
  EXPECT_TRUE(Errors().empty());
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions", "this is not json");
  const auto broken = LevelPlayAdapterVersionInfo::AdapterList();
  // The size test in the message keeps a failure report from indexing an empty list.
  EXPECT_TRUE(broken.empty()) << broken.size() << " " << (broken.empty() ? "" : broken[0].name);
  EXPECT_FALSE(Errors().empty());
}

TEST_F(AdapterListTest, WritingStoresTheListUnderTheDataPath) {
  StartCore({});
  Velmarin::Testing::TempDirectory data;
  // The data path is shared by the whole process, so the old one is kept and put back below.
  const std::string previous = Velmarin::Engine::Application::DataPath();
  Velmarin::Engine::Application::SetDataPath(data.Path().string());
  ASSERT_TRUE(LevelPlayAdapterVersionInfo::SetAdapterList({{"AdMob", "1.2"}, {"Meta", "6.0"}}));
  // The part below Core/Resources, without the extension, is the name under which the list is read
  // back as a resource.
  const auto file = data.Path() / "Core/Resources/Core/LevelPlayAdapterVersions.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Velmarin::Engine::Application::SetDataPath(previous);
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions", text);
  const auto list = LevelPlayAdapterVersionInfo::AdapterList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "Meta");
  EXPECT_EQ(list[1].version, "6.0");
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay
