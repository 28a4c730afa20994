// Asset requests without a download: status numbers, finishing, progress and cancelling.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Assets/Requests/AssetFileDownloadRequest.h"
#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Core/Modules/Assets/Requests/AssetsRequestStatusCode.h"
#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {
namespace {

using Assets::AssetRequestState;
using Assets::AssetsRequestStatusCode;
using ::Engine::LogType;

TEST(AssetsRequestStatusCodeTest, ConvertsEveryDownloadStatus) {
  using Web::FileDownloaderStatusCode;
  // Pairs of a status from the download layer and the asset status it has to become. Several
  // collapse: a time-out becomes the unknown error 1, and an existing file shares 100 with a
  // failed save. Numbers the download layer does not define also give 1, even 402, which is a
  // valid code among the asset statuses.
  const struct {
    std::int32_t download;
    std::int32_t asset;
  } cases[] = {
      {FileDownloaderStatusCode::Success, 0},          {FileDownloaderStatusCode::UnknownError, 1},
      {FileDownloaderStatusCode::Timeout, 1},          {FileDownloaderStatusCode::FileSaveFailed, 100},
      {FileDownloaderStatusCode::NoSpaceOnDisk, 101},  {FileDownloaderStatusCode::FileAlreadyExist, 100},
      {FileDownloaderStatusCode::BadWebRequest, 400},  {FileDownloaderStatusCode::WebRequestCanceled, 401},
      {FileDownloaderStatusCode::ServerError, 500},    {3, 1},
      {402, 1},                                        {-1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(c.download), c.asset) << c.download;
}

TEST(AssetsRequestStatusCodeTest, HasATextForEveryCodeAndNoneForOthers) {
  EXPECT_EQ(AssetsRequestStatusCode::GetMessage(402), "Already downloading the assets resource by another request.");
  EXPECT_EQ(AssetsRequestStatusCode::GetMessage(499), "Client closed the request.");
  EXPECT_EQ(AssetsRequestStatusCode::GetMessage(0), "Loading the resource has loaded successfully.");
  // The result is tested for presence only; the exact wording is checked for the three codes
  // above.
  for (const std::int32_t code : {0, 1, 100, 101, 200, 400, 401, 402, 499, 500})
    EXPECT_TRUE(AssetsRequestStatusCode::GetMessage(code)) << code;
  // Mostly direct neighbours of valid codes, such as 102 after 101 and 498 before 499, so a lookup
  // by range would be caught.
  for (const std::int32_t code : {2, 102, 201, 498, 501}) EXPECT_FALSE(AssetsRequestStatusCode::GetMessage(code)) << code;
}

class AssetRequestTest : public ::testing::Test {
 protected:
  // A texture request that records its events as "progress <p>" and "finished".
  std::shared_ptr<Assets::TextureRequest> Recorded() {
    auto request = std::make_shared<Assets::TextureRequest>();
    // std::to_string prints six decimals, so a progress of 1 is recorded as "progress 1.000000".
    // The handlers capture the fixture, which therefore has to outlive any event of the request.
    request->ProgressUpdated().Add(
        [this](Assets::ITextureRequest& r) { events.push_back("progress " + std::to_string(r.Progress())); });
    request->Finished().Add([this](Assets::ITextureRequest&) { events.push_back("finished"); });
    return request;
  }

  // Shared by every request from Recorded(), so a test clears it before it checks the next one.
  std::vector<std::string> events;
  LogCapture log;
};

TEST_F(AssetRequestTest, FinishingSucceedsOrFailsOnceWithItsTexts) {
  auto ok = Recorded();
  // Finishing raises the progress to 1 first and reports the end afterwards; the order of the
  // recorded events checks this.
  ok->Finish(true);
  EXPECT_TRUE(ok->IsDone());
  EXPECT_TRUE(ok->IsSuccessful());
  EXPECT_EQ(ok->State(), AssetRequestState::Idle);
  EXPECT_TRUE(log.Contains(LogType::Log, "Asset request has been completed."));
  EXPECT_EQ(events, (std::vector<std::string>{"progress 1.000000", "finished"}));

  events.clear();
  auto unknown = Recorded();
  // No error or status was set beforehand, so Finish has to supply both the code and the text.
  unknown->Finish(false);
  EXPECT_FALSE(unknown->IsSuccessful());
  EXPECT_EQ(unknown->StatusCode(), AssetsRequestStatusCode::UnknownError);
  EXPECT_EQ(unknown->Error(), "Unknown texture request error.");
  EXPECT_TRUE(log.Contains(LogType::Error, "Asset request finished with an unknown error."));

  auto failed = Recorded();
  // Details set before Finish are kept and not replaced by the defaults, and the text appears
  // quoted in the log.
  failed->SetError("boom");
  failed->SetStatusCode(500);
  failed->Finish(false);
  EXPECT_EQ(failed->StatusCode(), 500);
  EXPECT_TRUE(log.Contains(LogType::Error, "Asset request finished with an error: \"boom\"."));

  // A second finish changes nothing and raises nothing.
  events.clear();
  // Tries to turn a finished failure into a success; the first result has to stand.
  failed->Finish(true);
  EXPECT_FALSE(failed->IsSuccessful());
  EXPECT_TRUE(events.empty());
}

TEST_F(AssetRequestTest, CancellingOnlyWorksWhileDownloadingAndEndsOnce) {
  auto idle = Recorded();
  // Outside the downloading state a cancel only warns: the request stays open and raises no event.
  idle->CancelDownload();
  EXPECT_TRUE(log.Contains(LogType::Warning, "Cannot cancel request which is currently not downloading file."));
  EXPECT_FALSE(idle->IsDone());
  EXPECT_TRUE(events.empty());

  auto downloading = Recorded();
  // The state is set by hand because cancelling depends on it; no transfer runs in this test.
  downloading->SetState(AssetRequestState::Downloading);
  // A download that was never started: cancelling it only asks its client to stop.
  downloading->SetFileDownloadRequest(
      std::make_shared<Assets::AssetFileDownloadRequest>("http://127.0.0.1:9/x", "Temp/x_1", 1, 1000));
  // The request finishes inside this call, without waiting for the download to report back. It
  // ends with the text that GetMessage gives for 499, not with the download layer's own cancel
  // status.
  downloading->CancelDownload();
  EXPECT_TRUE(downloading->IsDone());
  EXPECT_FALSE(downloading->IsSuccessful());
  EXPECT_EQ(downloading->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_EQ(downloading->Error(), "Client closed the request.");
  EXPECT_EQ(downloading->State(), AssetRequestState::Idle);
  EXPECT_EQ(events, (std::vector<std::string>{"progress 1.000000", "finished"}));

  // The download layer's later report finishes nothing a second time.
  events.clear();
  // Imitates the late report of the cancelled download. Finish is ignored because the request is
  // already done, and the further cancel is ignored too, so the status remains that of the first
  // cancel.
  downloading->SetError("Request has been cancelled.");
  downloading->Finish(false);
  downloading->CancelDownload();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(downloading->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
}

// Such a request is complete from construction: it is never started, yet it already reads as done
// and failed with a status and a text. Both locations are absent, so a caller has to check them
// before use.
TEST(FailedProcessingAssetFileDownloadRequestTest, NeverReadsAsASuccess) {
  Assets::FailedProcessingAssetFileDownloadRequest request("");
  EXPECT_TRUE(request.IsDone());
  EXPECT_FALSE(request.IsSuccessful());
  EXPECT_EQ(request.StatusCode(), AssetsRequestStatusCode::BadWebRequest);
  EXPECT_EQ(request.Error(), "Request failed during processing.");
  EXPECT_FALSE(request.DestinationPath());
  EXPECT_FALSE(request.DownloadedFileLocation());
  EXPECT_EQ(request.FileUrl(), "");
}

}  // namespace
}  // namespace Velmarin::Testing
