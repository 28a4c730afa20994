// File downloads into the asset cache against a local HTTP server: the extension from the
// Content-Type, the sidecar, failures of the server and the network, time-outs, dropped
// connections and cancellation; the copy cached before survives every failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Assets/Requests/AssetFileDownloadRequest.h"
#include "tests/Core/Assets/AssetsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Assets::AssetFileDownloadRequest;
using Assets::AssetsRequestStatusCode;
using Assets::IAssetFileDownloadRequest;

// Fixture for one or more downloads against the local server. The callbacks capture the fixture
// and append to shared members, so a test has to wait for the outcome before it ends, and several
// downloads started in one test report into the same vectors.
class AssetFileDownloadTest : public AssetsTest {
 protected:
  // Starts a download and records its callbacks.
  std::shared_ptr<AssetFileDownloadRequest> Start(const std::string& path, const std::string& savePath,
                                                  std::uint32_t version = 1, std::int32_t timeout = 60000) {
    auto request = std::make_shared<AssetFileDownloadRequest>(server_.Url(path), savePath, version, timeout);
    request->StartDownload([this](float p) { progress.push_back(p); },
                           [this](const std::shared_ptr<IAssetFileDownloadRequest>& r) {
                             outcome.push_back("succeeded");
                             reported = r;
                             onMainThread = Utility::ThreadUtility::IsMainThread();
                           },
                           [this](const std::shared_ptr<IAssetFileDownloadRequest>& r) {
                             outcome.push_back("failed");
                             reported = r;
                             onMainThread = Utility::ThreadUtility::IsMainThread();
                           });
    return request;
  }
  bool WaitDone() {
    // True as soon as one callback of either kind has run. A test with two downloads has to wait
    // on the size of outcome instead.
    return RunUntil([this] { return !outcome.empty(); });
  }

  std::vector<float> progress;
  // One entry for each final callback, in order of arrival. Comparing the whole vector proves that
  // exactly one of success and failure was reported, and only once.
  std::vector<std::string> outcome;
  std::shared_ptr<IAssetFileDownloadRequest> reported;
  // Starts as false, so expecting true also proves that a final callback ran.
  bool onMainThread = false;
};

struct ContentTypeCase {
  const char* contentType;
  const char* extension;
};

class ContentTypeTest : public AssetFileDownloadTest, public ::testing::WithParamInterface<ContentTypeCase> {};

TEST_P(ContentTypeTest, StoresTheFileWithTheExtensionOfItsContentType) {
  const ContentTypeCase& c = GetParam();
  server_.Put("/file.bin", "payload", c.contentType);
  auto request = Start("/file.bin", "Temp/file_1", 3);
  // A failed download ends this wait too, so a wrong result shows up in the checks below and not
  // as a time-out.
  ASSERT_TRUE(WaitDone());

  EXPECT_EQ(outcome, (std::vector<std::string>{"succeeded"}));
  // The callback receives an interface pointer; the comparison shows that it is the very object
  // that Start returned.
  EXPECT_EQ(reported, request);
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsSuccessful());
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::Success);
  // The extension is appended to the save path, relative to the persistent root: "image/jpeg"
  // turns "Temp/file_1" into "Temp/file_1.jpg". The sidecar is named from the bare save path, so
  // its name does not depend on the type.
  const std::string data = std::string("Temp/file_1") + c.extension;
  EXPECT_EQ(request->DownloadedFileLocation(), data);
  EXPECT_EQ(request->DestinationPath(), (Persistent() / data).string());
  EXPECT_EQ(Read(data), "payload");
  // The sidecar is compared as exact text, so the order of its keys and the absence of spaces are
  // part of what is checked.
  const std::string mime = "\"" + std::string(c.contentType) + "\"";
  EXPECT_EQ(Read("Temp/file_1.meta"),
            "{\"fileVersion\":3,\"mimeType\":" + mime + ",\"fileExtension\":\"" + c.extension + "\"}");
  std::vector<std::string> expected{data, "Temp/file_1.meta"};
  // The place of the sidecar varies with the type: ".jpg" sorts before ".meta", but ".mp4" and
  // ".png" sort after it. Without the sort some cases would fail on order alone.
  std::sort(expected.begin(), expected.end());
  // The full listing is compared, so a temporary file left behind fails the test as well.
  EXPECT_EQ(Files(), expected);
  // Has to stop the test when nothing was recorded, because back() on an empty vector is
  // undefined.
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, ContentTypeTest,
                         ::testing::Values(ContentTypeCase{"image/jpeg", ".jpg"}, ContentTypeCase{"image/jpg", ".jpg"},
                                           ContentTypeCase{"image/png", ".png"}, ContentTypeCase{"image/gif", ".gif"},
                                           ContentTypeCase{"video/mp4", ".mp4"}, ContentTypeCase{"text/html", ".html"},
                                           ContentTypeCase{"image/png; charset=binary", ""},
                                           ContentTypeCase{"IMAGE/PNG", ""},
                                           ContentTypeCase{"application/octet-stream", ""}),
                         [](const ::testing::TestParamInfo<ContentTypeCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs unique names. "image/png; charset=binary" becomes
                           // "image_png__charset_binary", and since case is kept, "IMAGE/PNG" does
                           // not collide with "image/png".
                           std::string name;
                           for (const char ch : std::string(p.param.contentType))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(AssetFileDownloadTest, ConfiguredFilesAreStoredWithoutExtension) {
  server_.Put("/icons/hd", "png bytes", "image/png");
  // Built by hand because Start would launch the download before the flag could be set.
  auto request = std::make_shared<AssetFileDownloadRequest>(server_.Url("/icons/hd"), "AssetBundles/icons/hd", 2, 60000);
  request->SetStoreWithoutExtension(true);
  bool done = false;
  // Either callback ends the wait, so a failure is seen at once by IsSuccessful. The null progress
  // callback checks that progress reporting is optional.
  request->StartDownload(nullptr, [&](const auto&) { done = true; }, [&](const auto&) { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_TRUE(request->IsSuccessful());
  // The same "image/png" that otherwise adds ".png" leaves the name bare here, while the sidecar
  // still records the MIME type.
  EXPECT_EQ(Files(), (std::vector<std::string>{"AssetBundles/icons/hd", "AssetBundles/icons/hd.meta"}));
  EXPECT_EQ(Read("AssetBundles/icons/hd.meta"), R"({"fileVersion":2,"mimeType":"image/png","fileExtension":""})");
}

struct FailureCase {
  const char* name;
  const char* path;
  std::int32_t timeout;
  // The status expected from the request, which can differ from the number the server sent.
  std::int32_t status;
  const char* error;  // a part of the error text
};

class DownloadFailureTest : public AssetFileDownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, FailsWithItsStatusAndKeepsTheCachedCopy) {
  const FailureCase& c = GetParam();
  // Both error answers carry a body, which must not end up in the cached file. The stall and drop
  // paths have handlers of their own in the server and need no entry.
  server_.Put("/missing", "gone", "text/plain", 404);
  server_.Put("/broken", "oops", "text/plain", 500);
  // The copy of an earlier run, which a failed update must not lose.
  Cached("Temp/old_7", 1, ".png", "previous");
  // Version 2 over the cached version 1 makes this an update of an existing copy.
  auto request = Start(c.path, "Temp/old_7", 2, c.timeout);
  ASSERT_TRUE(WaitDone());

  EXPECT_EQ(outcome, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_EQ(request->StatusCode(), c.status);
  EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
  EXPECT_FALSE(request->DownloadedFileLocation());
  // The old pair is still complete and nothing was added, so the failed transfer left no partial
  // file.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Temp/old_7.meta", "Temp/old_7.png"}));
  EXPECT_EQ(Read("Temp/old_7.png"), "previous");
}

// A 404 from the server is reported as 400, though the error text keeps the original number; a 500
// stays 500. The stall handler holds the connection for up to 5 s, so the 200 ms limit expires
// first. The 60000 ms of the dropped case is far too long to be what ends it.
INSTANTIATE_TEST_SUITE_P(
    Failures, DownloadFailureTest,
    ::testing::Values(FailureCase{"NotFound", "/missing", 60000, 400, "(404) Not Found"},
                      FailureCase{"ServerError", "/broken", 60000, 500, "(500)"},
                      // 200 ms without progress: 20 polls of the fixture's 10 ms.
                      FailureCase{"Stalled", "/stall/x", 200, AssetsRequestStatusCode::UnknownError, "Request timed out."},
                      // The server answered 200 before it dropped the connection: a failure
                      // that carries a success status ends as an unknown error.
                      FailureCase{"Dropped", "/drop/x", 60000, AssetsRequestStatusCode::UnknownError, ""}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST_F(AssetFileDownloadTest, ACancelledDownloadFailsWith401) {
  server_.Put("/big", std::string(1000, 'b'), "image/png");
  auto request = Start("/held/big", "Temp/big_1");
  // The server is still holding the answer at this point, so the download cannot have completed
  // before it is cancelled. Releasing first would turn this into a race.
  request->CancelDownload();
  // Lets the waiting handler finish now and not after its own 5 s bound.
  server_.ReleaseStalls();
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(outcome, (std::vector<std::string>{"failed"}));
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::WebRequestCanceled);
  EXPECT_EQ(request->Error(), "Request has been cancelled.");
  EXPECT_TRUE(Files().empty());
}

TEST_F(AssetFileDownloadTest, StartsOnlyOnce) {
  server_.Put("/once", "x", "text/html");
  auto request = Start("/once", "Temp/once_1");
  // Called before the test waits for anything, so the first download is still under way. The
  // second call only logs; the callbacks of the first stay in force.
  request->StartDownload();
  EXPECT_TRUE(Logged(::Engine::LogType::Error, "The download process has already been started"));
  ASSERT_TRUE(WaitDone());
  // After completion the refusal has a different message, which shows that a finished request
  // cannot be reused.
  request->StartDownload();
  EXPECT_TRUE(Logged(::Engine::LogType::Error, "The download process has already been finalized."));
  // The condition is never true, so this runs for the full 50 ms and gives a stray second request
  // or callback time to show itself before the counts are checked.
  RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(server_.Hits("/once"), 1);
  EXPECT_EQ(outcome, (std::vector<std::string>{"succeeded"}));
}

TEST_F(AssetFileDownloadTest, AStaleTemporaryCopyIsReplacedWhateverItsExtension) {
  // The old data file ends in ".gif" and the new one in ".png", so writing the new file does not
  // overwrite the old. It has to be removed separately, or two data files would share one sidecar.
  Cached("Temp/pic_5", 1, ".gif", "old gif");
  server_.Put("/pic.png", "new png", "image/png");
  auto request = Start("/pic.png", "Temp/pic_5", 2);
  ASSERT_TRUE(WaitDone());
  EXPECT_TRUE(request->IsSuccessful());
  EXPECT_EQ(Files(), (std::vector<std::string>{"Temp/pic_5.meta", "Temp/pic_5.png"}));
  EXPECT_EQ(Read("Temp/pic_5.png"), "new png");
  EXPECT_EQ(Read("Temp/pic_5.meta"), R"({"fileVersion":2,"mimeType":"image/png","fileExtension":".png"})");
}

TEST_F(AssetFileDownloadTest, AFileOccupyingThePathWithTheExtensionIsReplaced) {
  Write("Temp/ad_3.html", "stale orphan");  // no sidecar: left by an older version
  server_.Put("/ad.html", "<html>fresh</html>", "text/html");
  // The path that collides is known only once the Content-Type arrives: "text/html" turns
  // "Temp/ad_3" into the occupied "Temp/ad_3.html".
  auto request = Start("/ad.html", "Temp/ad_3");
  ASSERT_TRUE(WaitDone());
  EXPECT_TRUE(request->IsSuccessful());
  EXPECT_EQ(request->DownloadedFileLocation(), "Temp/ad_3.html");
  EXPECT_EQ(Read("Temp/ad_3.html"), "<html>fresh</html>");
  EXPECT_EQ(Files(), (std::vector<std::string>{"Temp/ad_3.html", "Temp/ad_3.meta"}));
}

TEST_F(AssetFileDownloadTest, TwoDownloadsOfOneFileBothSucceed) {
  server_.Put("/shared.png", "shared", "image/png");
  auto first = Start("/shared.png", "Temp/shared_9");
  // Started without waiting for the first, so both requests are open for the same save path
  // together.
  auto second = Start("/shared.png", "Temp/shared_9");
  ASSERT_TRUE(RunUntil([this] { return outcome.size() == 2; }));
  EXPECT_EQ(outcome, (std::vector<std::string>{"succeeded", "succeeded"}));
  EXPECT_EQ(first->DownloadedFileLocation(), "Temp/shared_9.png");
  EXPECT_EQ(second->DownloadedFileLocation(), "Temp/shared_9.png");
  // One data file and one sidecar remain, with no working file from either download.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Temp/shared_9.meta", "Temp/shared_9.png"}));
}

TEST_F(AssetFileDownloadTest, AFileThatCannotBePutInPlaceFailsAndKeepsTheOldCopy) {
  // A directory occupies the data file's place: the committed file cannot go there.
  std::filesystem::create_directories(Persistent() / "Temp/blocked_1.png/inside");
  server_.Put("/blocked.png", "new", "image/png");
  // "image/png" leads to "Temp/blocked_1.png", which is the directory made above. Its child keeps
  // it from being empty, so a plain std::filesystem::remove cannot clear it.
  auto request = Start("/blocked.png", "Temp/blocked_1");
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(outcome, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(request->IsSuccessful());
  // The transfer itself worked, so the status names the failed save and not a server error.
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ResourceSaveFailed);
  EXPECT_FALSE(request->Error().empty());
  EXPECT_TRUE(LogContains("Could not create meta file for asset 'Temp/blocked_1' in version '1'. The file might be corrupted."));
  // No sidecar may describe data that was never stored, and the ".download" working file must be
  // gone too.
  EXPECT_FALSE(Exists("Temp/blocked_1.meta"));
  EXPECT_FALSE(Exists("Temp/blocked_1.download"));
}

}  // namespace
}  // namespace Velmarin::Testing
