// The web client's limits against hostile servers on 127.0.0.1: bodies beyond the largest
// size (as sent and as decompressed), a server dripping one byte at a time, a header block
// too large to hold; and a download's partial file when it fails on one of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/Core/Web/WebTestSupport.h"

#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/WebException.h"

namespace Velmarin::Testing {
namespace {

using System::Net::HttpWebRequest;
using System::Net::WebException;
using System::Net::WebExceptionStatus;

// How a request against a path ended: the status of its WebException (Success when none)
// and the body bytes read before it.
struct Ending {
  WebExceptionStatus status = WebExceptionStatus::Success;
  std::string message;
  std::size_t bodyBytes = 0;
};

struct LimitCase {
  const char* name;
  const char* path;
  std::int64_t maximumBytes;  // 0: the default
  bool decompress;
  WebExceptionStatus status;
};

class WebLimitTest : public WebTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  Ending Fetch(const LimitCase& c) {
    auto request = std::make_shared<HttpWebRequest>(server_.Url(c.path));
    request->SetTimeout(1000);
    request->SetReadWriteTimeout(1000);
    if (c.maximumBytes > 0) request->SetMaximumResponseBytes(c.maximumBytes);
    if (c.decompress) request->SetAutomaticDecompression(System::Net::DecompressionMethods::GZip);
    Ending ending;
    try {
      auto response = request->GetResponse();
      std::vector<std::uint8_t> block(4096);
      while (const std::size_t n = response->Read(block)) ending.bodyBytes += n;
    } catch (const WebException& e) {
      ending.status = e.Status();
      ending.message = e.Message();
    }
    return ending;
  }
};

TEST_P(WebLimitTest, EndsWithItsStatus) {
  const LimitCase& c = GetParam();
  const Ending ending = Fetch(c);
  EXPECT_EQ(ending.status, c.status) << ending.message;
  if (c.status == WebExceptionStatus::MessageLengthLimitExceeded && c.maximumBytes > 0) {
    EXPECT_LE(ending.bodyBytes, static_cast<std::size_t>(c.maximumBytes));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WebLimitTest,
    ::testing::Values(
        // 256 KiB announced by its Content-Length.
        LimitCase{"AnnouncedBodyBeyondTheLimit", "/data.bin", 1000, false, WebExceptionStatus::MessageLengthLimitExceeded},
        LimitCase{"AnnouncedBodyWithinTheLimit", "/data.bin", 256 * 1024, false, WebExceptionStatus::Success},
        // 3000 bytes in chunks, no length: the limit is met while the body arrives.
        LimitCase{"ChunkedBodyBeyondTheLimit", "/chunked.bin", 1000, false, WebExceptionStatus::MessageLengthLimitExceeded},
        // About 1 KiB on the wire that decodes to 1 MiB.
        LimitCase{"DecodedBodyBeyondTheLimit", "/gzip-zeros", 100000, true, WebExceptionStatus::MessageLengthLimitExceeded},
        LimitCase{"SameBodyKeptCompressed", "/gzip-zeros", 100000, false, WebExceptionStatus::Success},
        LimitCase{"DecodedBodyWithinTheDefaultLimit", "/gzip-zeros", 0, true, WebExceptionStatus::Success},
        // Without a low-speed limit the drip would go on until the server gives up and
        // closes the connection.
        LimitCase{"ServerDrippingOneByteAtATime", "/drip", 0, false, WebExceptionStatus::Timeout},
        // libcurl's out-of-memory answer to a header it cannot hold: a failed request.
        LimitCase{"HeaderTooLargeToHold", "/large-header", 0, false, WebExceptionStatus::MessageLengthLimitExceeded}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

class DownloadLimitTest : public WebTest {};

TEST_F(DownloadLimitTest, ABodyBeyondTheClientsLimitFailsAndLeavesNoFile) {
  for (const char* path : {"/data.bin", "/chunked.bin"}) {
    SCOPED_TRACE(path);
    auto request = std::make_shared<Web::FileDownloadRequest>(server_.Url(path), "limited.bin",
                                                              Utility::TargetDirectory::PersistentDataPath);
    request->Client()->SetMaximumResponseBytes(1000);
    auto record = DownloadRecord::Attach(*request);
    request->StartDownload();
    ASSERT_TRUE(record->WaitExecuted());
    EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
    EXPECT_NE(request->Error().find("The response is larger than the limit of 1000 bytes."), std::string::npos)
        << request->Error();
    EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{});
  }
}

// The watchdog reports the time-out only once the cancelled transfer has removed its
// partial ".download" file.
TEST_F(DownloadLimitTest, AStalledDownloadLeavesNoPartialFileWhenItsTimeOutIsReported) {
  auto request = std::make_shared<Web::FileDownloadRequest>(server_.Url("/stall/x"), "stalled.bin",
                                                            Utility::TargetDirectory::PersistentDataPath, 200);
  std::vector<std::string> leftAtTheReport;
  request->Failed.Add([&] { leftAtTheReport = Entries(Persistent()); });
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), Web::FileDownloaderStatusCode::Timeout);
  EXPECT_EQ(leftAtTheReport, std::vector<std::string>{});
}

}  // namespace
}  // namespace Velmarin::Testing
