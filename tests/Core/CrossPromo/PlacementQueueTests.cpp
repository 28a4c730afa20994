// The placement queues: which element the selection returns, where the cursor ends, which
// elements it records as waiting for files and which downloads it asks for.

#include <gtest/gtest.h>

#include <set>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

struct AppSpec {
  std::string id;
  bool page = true;
  bool video = true;
};

struct SelectionCase {
  std::string name;
  std::vector<AppSpec> apps;
  std::set<std::string> ready;      // apps whose files are on disk
  std::set<std::string> installed;  // apps the filter reports as installed
  int advances = 0;                 // Advance calls before the selection
  bool requireHost = false;
  bool requireAsset = true;
  std::optional<std::string> expected;
  int cursor = 0;
  std::vector<std::int32_t> notReady;
  std::vector<std::string> downloads;  // asked for by the selection itself
};

const std::vector<AppSpec> ThreeApps{{"a"}, {"b"}, {"c"}};

std::vector<SelectionCase> SelectionCases() {
  return {
      {"AllReadyGivesTheCursorsElement", ThreeApps, {"a", "b", "c"}, {}, 0, false, true, "a", 0, {}, {}},
      // The cursor's element still downloads: recorded, skipped; its download is already running.
      {"WaitingElementIsRecordedAndSkipped", ThreeApps, {"b", "c"}, {}, 0, false, true, "b", 1, {0}, {}},
      {"NothingReadyEndsAtTheWarmUp", ThreeApps, {}, {}, 0, false, true, std::nullopt, 0, {}, {}},
      {"InstalledAppIsPassedOver", ThreeApps, {"a", "b", "c"}, {"a"}, 0, false, true, "b", 1, {}, {}},
      {"EveryAppInstalledGivesNone", ThreeApps, {"a", "b", "c"}, {"a", "b", "c"}, 0, false, true, std::nullopt, 0, {}, {}},
      {"CursorPastTheEndStartsAgainAtZero", ThreeApps, {"a", "b", "c"}, {}, 3, false, true, "a", 0, {}, {}},
      {"AdvanceMovesToTheNextElement", ThreeApps, {"a", "b", "c"}, {}, 1, false, true, "b", 1, {}, {}},
      // A creative without a page is never counted when a page is required, and not recorded.
      {"CreativeLackingARequiredFileIsNotRecorded", {{"a", false, true}, {"b"}, {"c"}}, {"a", "b", "c"}, {}, 0, true,
       false, "b", 1, {}, {}},
      {"SameCreativeCountsWithoutThePageFlag", {{"a", false, true}, {"b"}, {"c"}}, {"a", "b", "c"}, {}, 0, false, true,
       "a", 0, {}, {}},
      // b waits too: the walk records a and b; moving past a asks for the files of the next
      // element that lacks some (b's); moving past b finds only a, whose files are on their way.
      {"TwoWaitingElementsAreRecordedInOrder", ThreeApps, {"c"}, {}, 0, false, true, "c", 2, {0, 1},
       {VideoOf("b"), PageOf("b")}},
  };
}

class SelectionTest : public CrossPromoFixture, public ::testing::WithParamInterface<SelectionCase> {};

void MarkReady(const AdData& element) {
  const auto content = element.CurrentContent();
  if (const auto html = content->HtmlAsset()) html->LocalUri = "/files/" + *element.internalIdentifier + ".html";
  if (const auto video = content->VideoAsset()) video->LocalUri = "/files/" + *element.internalIdentifier + ".mp4";
}

TEST_P(SelectionTest, ReturnsMovesRecordsAndDownloads) {
  const SelectionCase& c = GetParam();
  auto filter = std::make_shared<ListFilter>();
  filter->installed.assign(c.installed.begin(), c.installed.end());
  service_->SetAdFilter(filter);
  service_->AssetsDownloadManager().SetMaximumActiveDownloads(10);
  auto controller = std::dynamic_pointer_cast<AdUnitControllerBase>(service_->GetAdUnitController(AdUnit::Interstitial));
  std::vector<WaterfallEntry> entries;
  for (const AppSpec& app : c.apps) entries.push_back(Entry(app.id, "default", app.page, app.video));
  controller->SetWaterfallsData(entries);
  const std::shared_ptr<AdQueue> queue = controller->FindQueue("default");
  ASSERT_TRUE(queue);
  for (const auto& element : queue->Elements())
    if (c.ready.contains(*element->internalIdentifier)) MarkReady(*element);
  for (int i = 0; i < c.advances; ++i) {
    // Advancing rotates the (single) creative back to itself.
    queue->Advance();
  }
  assets_->requested.clear();

  const std::shared_ptr<AdData> selected = queue->GetNextReadyQueueElement(c.requireHost, c.requireAsset);

  if (c.expected) {
    ASSERT_TRUE(selected) << "expected " << *c.expected;
    EXPECT_EQ(selected->internalIdentifier, c.expected);
  } else {
    EXPECT_FALSE(selected) << "got " << selected->internalIdentifier.value_or("?");
  }
  EXPECT_EQ(queue->CurrentAdIndex(), c.cursor);
  EXPECT_EQ(queue->NotReadyElements(), c.notReady);
  EXPECT_EQ(assets_->requested, c.downloads);
}

INSTANTIATE_TEST_SUITE_P(Queue, SelectionTest, ::testing::ValuesIn(SelectionCases()),
                         [](const auto& test) { return test.param.name; });

class PlacementQueueTest : public CrossPromoFixture {
 protected:
  std::shared_ptr<AdUnitControllerBase> Controller(AdUnit unit = AdUnit::Interstitial) {
    return std::dynamic_pointer_cast<AdUnitControllerBase>(service_->GetAdUnitController(unit));
  }
};

TEST_F(PlacementQueueTest, RecordedElementComesFirstOnceItsFilesArrivedAndTheCursorStays) {
  auto controller = Controller();
  controller->SetWaterfallsData({Entry("a"), Entry("b"), Entry("c")});
  const auto queue = controller->FindQueue("default");
  // The prefetch asked for a's files when the queue was filled.
  EXPECT_EQ(assets_->requested, (std::vector<std::string>{VideoOf("a"), PageOf("a")}));
  MarkReady(*queue->Elements()[1]);
  MarkReady(*queue->Elements()[2]);
  ASSERT_EQ(queue->GetNextReadyQueueElement(false, true)->internalIdentifier, "b");
  ASSERT_EQ(queue->NotReadyElements(), std::vector<std::int32_t>{0});

  ASSERT_TRUE(assets_->Succeed(VideoOf("a"), "/files/a.mp4"));
  ASSERT_TRUE(assets_->Succeed(PageOf("a"), "/files/a.html"));

  const auto next = queue->GetNextReadyQueueElement(false, true);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->internalIdentifier, "a");
  EXPECT_EQ(queue->CurrentAdIndex(), 1);
  EXPECT_TRUE(queue->NotReadyElements().empty());
  EXPECT_EQ(next->localContentAssetUrl(), "/files/a.mp4");
  EXPECT_EQ(next->localHostAssetUrl(), "/files/a.html");
}

TEST_F(PlacementQueueTest, RepeatedAnswerKeepsOneElementPerAppAndAppendsNewApps) {
  auto controller = Controller();
  controller->SetWaterfallsData({Entry("a"), Entry("b")});
  controller->SetWaterfallsData({Entry("a"), Entry("b"), Entry("c")});
  const auto queue = controller->FindQueue("default");
  ASSERT_EQ(queue->Size(), 3);
  EXPECT_EQ(queue->Elements()[2]->internalIdentifier, "c");
}

TEST_F(PlacementQueueTest, PlacementWithoutAQueueFallsBackToTheDefaultPlacement) {
  auto controller = Controller();
  EXPECT_FALSE(controller->IsAdAvailableForPlacement("default")) << "nothing before the first answer";
  controller->SetWaterfallsData({Entry("a")});
  MarkReady(*controller->FindQueue("default")->Elements()[0]);
  EXPECT_TRUE(controller->IsAdAvailableForPlacement("level_end"));
  EXPECT_EQ(controller->FindQueue("level_end"), controller->FindQueue("default"));
}

TEST_F(PlacementQueueTest, AdvanceQueueWithoutPlacementIsRefusedAndChangesNothing) {
  auto controller = Controller();
  controller->SetWaterfallsData({Entry("a"), Entry("b")});
  const auto queue = controller->FindQueue("default");
  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(controller->AdvanceQueue(""), System::ArgumentNullException);
  Exceptions::SetThrowExceptions(false);
  controller->AdvanceQueue(std::nullopt);
  EXPECT_EQ(queue->CurrentAdIndex(), 0);
  controller->AdvanceQueue("default");
  EXPECT_EQ(queue->CurrentAdIndex(), 1);
}

TEST_F(PlacementQueueTest, OfflineQueuePrefetchesEveryElement) {
  service_->AssetsDownloadManager().SetMaximumActiveDownloads(10);
  Controller()->SetWaterfallsData({Entry("a", "offline"), Entry("b", "offline"), Entry("c", "default")});
  // The offline queue asks for all of its elements' files at once; "default" for one element.
  // (Each call asks from the cursor, which does not move: the offline queue's repeated calls
  // join the same requests.)
  EXPECT_EQ(assets_->requested, (std::vector<std::string>{VideoOf("a"), PageOf("a"), VideoOf("c"), PageOf("c")}));
}

TEST_F(PlacementQueueTest, AvailabilityFollowsTheOfflineFlag) {
  auto controller = Controller();
  controller->SetWaterfallsData({Entry("a", "default"), Entry("o", "offline")});
  MarkReady(*controller->FindQueue("offline")->Elements()[0]);
  EXPECT_FALSE(service_->IsAdAvailable(AdUnit::Interstitial, "default"));
  NetworkHandler::SetOffline(true);
  EXPECT_TRUE(service_->IsAdAvailable(AdUnit::Interstitial, "default"));
  EXPECT_FALSE(service_->IsAdAvailable(AdUnit::Interstitial, "")) << "an empty placement is never available";
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
