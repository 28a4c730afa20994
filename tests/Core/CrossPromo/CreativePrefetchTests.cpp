// The creative prefetch: requests merged by address, the download limit, priorities, and
// what a finished or failed download does to the waiting ads.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Prefetch/AssetsDownloadManager.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

// The helpers give access to the manager and to the assets of an ad's current content, so what
// they return changes once an ad rotates. Each test queues addresses for ads, ends the downloads
// by hand through the recording assets service, then checks the order of requests and the local
// paths the ads received.
class CreativePrefetchTest : public CrossPromoFixture {
 protected:
  AssetsDownloadManager& Manager() { return service_->AssetsDownloadManager(); }
  static std::shared_ptr<AdData> Ad(const std::string& app) { return AdData::FromWaterfallEntry(Entry(app)); }
  static std::shared_ptr<Asset> VideoAsset(const AdData& ad) { return ad.CurrentContent()->VideoAsset(); }
  static std::shared_ptr<Asset> PageAsset(const AdData& ad) { return ad.CurrentContent()->HtmlAsset(); }
};

TEST_F(CreativePrefetchTest, AdsSharingAFileCauseOneDownloadAndBothReceiveThePath) {
  auto first = Ad("a");
  auto second = Ad("b");
  // Points the second ad's video at the first ad's file, so two separate ads wait for one address.
  VideoAsset(*second)->RemoteUri = VideoOf("a");
  Manager().QueueAssetDownload(VideoOf("a"), true, first, 2);
  Manager().QueueAssetDownload(VideoOf("a"), true, second, 2);
  ASSERT_EQ(assets_->requested, std::vector<std::string>{VideoOf("a")});
  // Succeed finds only a request that is still pending and runs its callback before it returns, so
  // the paths can be checked right after it.
  ASSERT_TRUE(assets_->Succeed(VideoOf("a"), "/cache/a.mp4"));
  EXPECT_EQ(VideoAsset(*first)->LocalUri, "/cache/a.mp4");
  EXPECT_EQ(VideoAsset(*second)->LocalUri, "/cache/a.mp4");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] Received asset " + VideoOf("a") + " /cache/a.mp4"));

  // A later ad asking for the downloaded file gets its path at once, without a download.
  auto third = Ad("c");
  // This ad's own video address is still that of "c". The path reaches it because the call hands
  // the ad over together with the address.
  Manager().QueueAssetDownload(VideoOf("a"), true, third, 2);
  EXPECT_EQ(VideoAsset(*third)->LocalUri, "/cache/a.mp4");
  EXPECT_EQ(assets_->requested.size(), 1u);
}

// No limit is set, so the default of 3 applies: of five requests a, b and c start while d and e
// wait. Ending b frees one slot, d takes it, and the count is back at 3. With equal priorities the
// requests start in the order they were queued.
TEST_F(CreativePrefetchTest, AtMostTheLimitRunsAndTheNextStartsWhenOneEnds) {
  std::vector<std::shared_ptr<AdData>> ads;
  for (const char* app : {"a", "b", "c", "d", "e"}) {
    ads.push_back(Ad(app));
    Manager().QueueAssetDownload(VideoOf(app), true, ads.back(), 2);
  }
  ASSERT_EQ(assets_->requested, (std::vector<std::string>{VideoOf("a"), VideoOf("b"), VideoOf("c")}));
  EXPECT_EQ(Manager().ActiveDownloads(), 3);
  EXPECT_TRUE(Manager().IsQueued(VideoOf("d")));

  ASSERT_TRUE(assets_->Succeed(VideoOf("b"), "/cache/b.mp4"));
  EXPECT_EQ(assets_->requested.back(), VideoOf("d"));
  EXPECT_FALSE(Manager().IsQueued(VideoOf("d")));
  EXPECT_EQ(Manager().ActiveDownloads(), 3);
}

TEST_F(CreativePrefetchTest, EachNewDemandMakesAWaitingRequestMoreUrgent) {
  // A limit of 0 keeps the request waiting, since a started one would no longer have a queued
  // priority to read.
  Manager().SetMaximumActiveDownloads(0);
  auto ad = Ad("a");
  Manager().QueueAssetDownload(VideoOf("a"), true, ad, 2);
  EXPECT_EQ(Manager().QueuedPriority(VideoOf("a")), 2.0f);
  // Asking again for the same address adds no second entry but halves the number here: 2, then 1,
  // then 0.5. A lower number is more urgent.
  Manager().QueueAssetDownload(VideoOf("a"), true, ad, 2);
  EXPECT_EQ(Manager().QueuedPriority(VideoOf("a")), 1.0f);
  Manager().QueueAssetDownload(VideoOf("a"), true, ad, 2);
  EXPECT_EQ(Manager().QueuedPriority(VideoOf("a")), 0.5f);
  EXPECT_TRUE(assets_->requested.empty());
}

TEST_F(CreativePrefetchTest, FailureWhileOnlineIsLoggedAndFinal) {
  auto ad = Ad("a");
  Manager().QueueAssetDownload(VideoOf("a"), true, ad, 2);
  ASSERT_TRUE(assets_->Fail(VideoOf("a"), 404, "Not Found"));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[CP] Could not download asset " + VideoOf("a") + " with error Not Found status code 404"));
  // A different ad asks for the failed address, which shows that the failure is remembered for the
  // file and not for the ad. The active count of 0 shows that the failed download gave its slot
  // back.
  Manager().QueueAssetDownload(VideoOf("a"), true, Ad("b"), 2);
  EXPECT_EQ(assets_->requested.size(), 1u) << "a failed file is not fetched again";
  EXPECT_EQ(Manager().ActiveDownloads(), 0);
}

TEST_F(CreativePrefetchTest, FailureWhileOfflineKeepsThePrefetchGoingAndTheFileWanted) {
  // With one slot, a runs and b has to wait, so the start of b can only come from the end of a.
  Manager().SetMaximumActiveDownloads(1);
  auto a = Ad("a");
  auto b = Ad("b");
  Manager().QueueAssetDownload(VideoOf("a"), true, a, 2);
  Manager().QueueAssetDownload(VideoOf("b"), true, b, 2);
  // Has to be set before Fail, because the failure callback runs inside that call. The flag is
  // static, and the fixture clears it before and after each test.
  NetworkHandler::SetOffline(true);
  ASSERT_TRUE(assets_->Fail(VideoOf("a"), 400, "Cannot resolve destination host"));
  EXPECT_TRUE(log_.Messages(::Engine::LogType::Error).empty()) << "offline failures are silent";
  EXPECT_EQ(assets_->requested.back(), VideoOf("b")) << "the next waiting file still starts";

  // The connection is back: the file failed offline is fetched on the next demand.
  NetworkHandler::SetOffline(false);
  Manager().QueueAssetDownload(VideoOf("a"), true, a, 2);
  // The slot is held by b now, so the renewed request for a waits. When b succeeds, a is requested
  // a second time, which gives the order a, b, a.
  EXPECT_TRUE(Manager().IsQueued(VideoOf("a")));
  ASSERT_TRUE(assets_->Succeed(VideoOf("b"), "/cache/b.mp4"));
  EXPECT_EQ(assets_->requested, (std::vector<std::string>{VideoOf("a"), VideoOf("b"), VideoOf("a")}));
  ASSERT_TRUE(assets_->Succeed(VideoOf("a"), "/cache/a.mp4"));
  EXPECT_EQ(VideoAsset(*a)->LocalUri, "/cache/a.mp4");
}

TEST_F(CreativePrefetchTest, VideoFileNeverBecomesThePageOfARotatedCreative) {
  // Two creatives: a page with a video, then a split page without one.
  auto entry = Entry("a");
  auto info = std::make_shared<AssetInfo>();
  info->isSplitScreen = true;
  entry.contents->push_back(
      std::make_shared<Content>(std::make_shared<Asset>("http://cdn.test/a-split.html", info), nullptr));
  // The ad is built only after the second creative was added to the entry, so that it has two
  // contents to rotate through.
  auto ad = AdData::FromWaterfallEntry(entry);
  Manager().QueueAssetDownload(VideoOf("a"), true, ad, 2);
  // Rotates while the video is still downloading. When the file arrives, the current content is
  // the split page, which has no video to take the path.
  ad->RotateContent();
  ASSERT_EQ(ad->ContentIndex, 1);
  ASSERT_TRUE(assets_->Succeed(VideoOf("a"), "/cache/a.mp4"));
  EXPECT_FALSE(PageAsset(*ad)->LocalUri) << "the split page must not load the video file";
  EXPECT_FALSE(ad->HostAssetReady());
}

TEST_F(CreativePrefetchTest, StopDropsOnlyTheWaitingRequests) {
  Manager().SetMaximumActiveDownloads(1);
  auto a = Ad("a");
  Manager().QueueAssetDownload(VideoOf("a"), true, a, 2);
  Manager().QueueAssetDownload(VideoOf("b"), true, Ad("b"), 2);
  // With one slot, a is already running and b waits. The stop removes b, but the download of a
  // goes on and still delivers its path; its end then starts nothing, so the request count stays
  // at 1.
  Manager().StopAllDownloads();
  EXPECT_FALSE(Manager().IsQueued(VideoOf("b")));
  ASSERT_TRUE(assets_->Succeed(VideoOf("a"), "/cache/a.mp4"));
  EXPECT_EQ(VideoAsset(*a)->LocalUri, "/cache/a.mp4");
  EXPECT_EQ(assets_->requested.size(), 1u);
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
