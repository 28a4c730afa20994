// File downloads against a local HTTP server: progress, statuses, failures of the network
// and of the disk, the watchdog, cancellation and main-thread delivery.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/Core/Web/WebTestSupport.h"

#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Testing {
namespace {

using Web::FileDownloaderStatusCode;
using Web::FileDownloadRequest;
using Utility::TargetDirectory;

// Runs downloads into a persistent data directory and checks the reported events, the status, the
// error text and the files left on disk. The transfer tests build a request, attach a
// DownloadRecord, start the download and wait until the record has seen Executed. The record has
// to be attached before the start, because some failures raise their events before StartDownload
// returns. A finished request reports one Succeded or Failed and then Executed. The end can come
// from the start itself, the worker, the watchdog or a cancellation, and whichever comes first
// decides the result. The poll period and the dispatch default are static settings, so tests
// change them before the request they are meant to affect.
class FileDownloadTest : public WebTest {
 protected:
  // 60000 ms is a limit of 120 polls: 1.2 s without progress at the fixture's 10 ms polls.
  std::shared_ptr<FileDownloadRequest> Request(std::string_view path, const std::string& destination,
                                               std::int32_t timeout = 60000) {
    // The request is held by a shared pointer, and the destination is taken relative to the
    // persistent data directory. The poll limit is the timeout divided by 500 in whole numbers:
    // 60000 gives 120, 10000 gives 20 and 300 gives 0.
    return std::make_shared<FileDownloadRequest>(server_.Url(path), destination, TargetDirectory::PersistentDataPath,
                                                 timeout);
  }
};

TEST_F(FileDownloadTest, DownloadsIntoTheFileWithRisingProgress) {
  auto request = Request("/data.bin", "Temp/sub/data.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  // An assertion that ends the test, since the checks below would read a request that is still
  // changing if the wait ran out.
  ASSERT_TRUE(record->WaitExecuted());

  // Outcome leaves the progress events out, so the list is the same however many blocks arrive.
  // The strings must match the recorded event names letter for letter.
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Succeded", "Executed"}));
  EXPECT_TRUE(request->Completed());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Success);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(ReadRaw(Persistent() / "Temp/sub/data.bin"), LocalHttpServer::DataBody());
  // Nothing but the file itself is left next to it.
  EXPECT_EQ(Entries(Persistent() / "Temp/sub"), (std::vector<std::string>{"data.bin"}));

  const auto progress = record->Progress();
  ASSERT_GE(progress.size(), 3u);  // the headers, then at least two blocks of 256 KiB
  // Equal neighbours are allowed here. Progress may stand still between two events but must not go
  // back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // Progress is raised in two forms, with and without the value, and each recorded value must have
  // its counterpart.
  EXPECT_EQ(record->Count("DownloadProgressChanged"), static_cast<int>(progress.size()));
  EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
  EXPECT_EQ(request->Client()->ResponseHeader("Content-Type"), "application/octet-stream");
  EXPECT_EQ(request->Client()->StatusCode(), 200);
}

// One row of the answer table: the path asked for, the status the request must report, which is
// not the HTTP code itself, and the full error text.
struct AnswerCase {
  const char* path;
  std::int32_t status;
  const char* error;
};

class DownloadAnswerTest : public FileDownloadTest, public ::testing::WithParamInterface<AnswerCase> {};

// HTTP codes are reduced to their class: 404 and 403 both become 400, and 500 and 503 both become
// 500. The exact code survives only in the error text, so code that needs it cannot rely on
// StatusCode of the request.
TEST_P(DownloadAnswerTest, EndsWithTheStatusOfTheAnswer) {
  const AnswerCase& c = GetParam();
  auto request = Request(c.path, "answers/file.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());

  EXPECT_EQ(request->StatusCode(), c.status);
  EXPECT_EQ(request->Error(), c.error);
  const bool success = c.status == FileDownloaderStatusCode::Success;
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{success ? "Succeded" : "Failed", "Executed"}));
  // A refused answer must leave the directory empty, with neither a partial file nor the server's
  // error page saved under the target name.
  EXPECT_EQ(Entries(Persistent() / "answers"), success ? std::vector<std::string>{"file.bin"} : std::vector<std::string>{});
}

// The last two rows expect success. A redirected request ends like a direct one, with an empty
// error text and the file stored under the name that was asked for.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadAnswerTest,
    ::testing::Values(AnswerCase{"/status/404", 400, "The remote server returned an error: (404) Not Found."},
                      AnswerCase{"/status/403", 400, "The remote server returned an error: (403) Forbidden."},
                      AnswerCase{"/status/500", 500, "The remote server returned an error: (500) Internal Server Error."},
                      AnswerCase{"/status/503", 500, "The remote server returned an error: (503) Service Unavailable."},
                      AnswerCase{"/chunked.bin", 0, ""},
                      AnswerCase{"/redirect", 0, ""}));

TEST_F(FileDownloadTest, FailedDownloadKeepsTheFileThatWasThere) {
  // The two paths fail at different stages, one with an error status and one after a 200 answer
  // whose connection breaks. In both cases the old file may only be replaced once the new content
  // is complete.
  for (const char* path : {"/status/404", "/drop"}) {
    WriteRaw(Persistent() / "keep/file.bin", "good old content");
    auto request = Request(path, "keep/file.bin");
    // Without this the request would already fail at the start because the file exists, and the
    // server would never be asked.
    request->SetOverwriteIfExists(true);
    auto record = DownloadRecord::Attach(*request);
    request->StartDownload();
    ASSERT_TRUE(record->WaitExecuted()) << path;
    EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"})) << path;
    EXPECT_EQ(ReadRaw(Persistent() / "keep/file.bin"), "good old content") << path;
    // Checks that a failed attempt also removes whatever it wrote beside the target.
    EXPECT_EQ(Entries(Persistent() / "keep"), (std::vector<std::string>{"file.bin"})) << path;
  }
}

TEST_F(FileDownloadTest, OverwriteReplacesTheExistingFile) {
  WriteRaw(Persistent() / "image.png", "old");
  auto request = Request("/image.png", "image.png");
  request->SetOverwriteIfExists(true);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Success);
  // The hex escape ends before the P, which is not a hex digit, so the content starts with the
  // single byte 89. The exact match also shows that nothing of the old file remains.
  EXPECT_EQ(ReadRaw(Persistent() / "image.png"), "\x89PNG not really");
  EXPECT_EQ(request->Client()->ResponseHeader("Content-Type"), "image/png");
}

TEST_F(FileDownloadTest, ExistingFileWithoutOverwriteFailsBeforeStartReturns) {
  WriteRaw(Persistent() / "taken.bin", "mine");
  auto request = Request("/data.bin", "taken.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();

  // There is no wait before this check. The file is tested inside StartDownload, and both events
  // have been raised on the calling thread by the time it returns.
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::FileAlreadyExist);
  const std::string path = (Persistent() / "taken.bin").string();
  EXPECT_EQ(request->Error(), "Destination target file (" + path +
                                  ") exists. Set OverwriteIfExists to true, if you want to enable file overwrites.");
  EXPECT_EQ(ReadRaw(Persistent() / "taken.bin"), "mine");
  // The request failed before the client was given anything to do, so no transfer may be running
  // in the background.
  EXPECT_FALSE(request->Client()->IsBusy());
}

TEST_F(FileDownloadTest, DroppedConnectionFailsWithTheReason) {
  auto request = Request("/drop", "dropped.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());

  // The answer was a 200, so the generic status; the text says what happened.
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::UnknownError);
  // Only the start of the text is fixed. What follows InnerException comes from the network layer
  // and may vary, so the test just asks that something follows.
  const std::string expected =
      "The underlying connection was closed: The connection was closed unexpectedly. InnerException: ";
  EXPECT_EQ(request->Error().substr(0, expected.size()), expected);
  EXPECT_GT(request->Error().size(), expected.size());
  EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{});
}

TEST_F(FileDownloadTest, RefusedConnectionIsABadRequestWithTheReason) {
  // Nothing listens on this port, so the connection fails before any HTTP answer exists. That
  // gives BadWebRequest, while a connection dropped after a 200 gives UnknownError.
  const std::string url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/data.bin";
  auto request = std::make_shared<FileDownloadRequest>(url, (Persistent() / "x.bin").string(), 60000);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::BadWebRequest);
  const std::string expected = "Unable to connect to the remote server InnerException: ";
  EXPECT_EQ(request->Error().substr(0, expected.size()), expected);
}

TEST_F(FileDownloadTest, StalledBodyTimesOutThroughTheWatchdogOnce) {
  // 10000 ms is a limit of 20 polls; polls of 10 ms end it after about 210 ms of silence,
  // long before the server would give up.
  auto request = Request("/stall", "stalled.bin", 10000);
  auto record = DownloadRecord::Attach(*request);
  const auto start = std::chrono::steady_clock::now();
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  // The time limit proves who ended the request: at 10 ms per poll the 21st poll passes the limit
  // of 20 after about 210 ms, well inside the 3 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Timeout);
  EXPECT_EQ(request->Error(), "Request timed out.");
  // The cancelled transfer ends afterwards without a second report.
  ASSERT_TRUE(WaitIdle(*request));
  // Waiting for the client to go idle shows that the transfer has stopped. The short pause then
  // gives a wrong second Failed event time to reach the record before the list is compared.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
  EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{});
}

TEST_F(FileDownloadTest, ServerThatNeverAnswersHitsTheClientsOwnTimeout) {
  // The client waits 300 ms for the headers; the watchdog (limit 0, polls of 500 ms) would
  // act later. The status stays the generic 400, the text tells the reason.
  Web::FileDownloadProcessor::SetWatchdogPollPeriod(500ms);
  // 300 divided by 500 is 0 in whole numbers, so the watchdog would act at its first poll. With
  // polls 500 ms apart that is still later than the client's own 300 ms, which lets the client's
  // error win.
  auto request = Request("/silent", "silent.bin", 300);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  // The same kind of delay is reported in two ways: Timeout when the watchdog ends the request,
  // BadWebRequest when the client gives up waiting for the headers.
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::BadWebRequest);
  EXPECT_EQ(request->Error(), "The operation has timed out. InnerException: No response within 300 ms.");
}

TEST_F(FileDownloadTest, CancelDuringTheTransferEndsAsCancelled) {
  auto request = Request("/stall", "cancelled.bin");
  // Lets the test cancel at a known point, after body bytes have arrived, instead of guessing with
  // a sleep.
  std::promise<void> firstBytes;
  std::atomic<bool> signalled{false};
  request->DownloadProgressChangedTo.Add([&](float value) {
    // A promise may be fulfilled only once and would throw the second time. With values 0, 0.2 and
    // 0.4 the first is skipped, 0.2 signals and 0.4 finds the flag already set.
    if (value > 0 && !signalled.exchange(true)) firstBytes.set_value();
  });
  auto record = DownloadRecord::Attach(*request);
  const auto start = std::chrono::steady_clock::now();
  request->StartDownload();
  // The wait has an upper bound, so a server that sends nothing makes the test fail rather than
  // hang.
  ASSERT_EQ(firstBytes.get_future().wait_for(Guard), std::future_status::ready);
  request->CancelDownload();
  ASSERT_TRUE(record->WaitExecuted());

  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);  // not the server's stall bound
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::WebRequestCanceled);
  EXPECT_EQ(request->Error(), "Request has been cancelled.");
  // The cancelled transfer breaks off with an error of its own, which must neither replace the
  // cancellation status nor add a second Failed.
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
  EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{});
}

TEST_F(FileDownloadTest, CancelRightAfterStartIsNotLost) {
  auto request = Request("/stall", "early.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  // The worker may not have begun the transfer yet, so there may be nothing to abort at this
  // moment. The cancellation has to be remembered and honoured once the worker gets that far.
  request->CancelDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::WebRequestCanceled);
  // The outcome is read only after the worker has finished, so a late report from the cancelled
  // transfer would be seen.
  ASSERT_TRUE(WaitIdle(*request));
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
}

TEST_F(FileDownloadTest, FullDiskDuringTheTransferIsNoSpaceOnDisk) {
  // Writes to /dev/full fail as a full disk does.
  auto request = std::make_shared<FileDownloadRequest>(server_.Url("/data.bin"), "/dev/full", 60000);
  // The device node already exists, so without this the request would stop at the check for an
  // existing file.
  request->SetOverwriteIfExists(true);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::NoSpaceOnDisk);
  EXPECT_EQ(request->Error(), "There is no space on the disk to download the file");
  // The request's error text stays short, while the system's own message and code go to the log
  // only.
  EXPECT_TRUE(LogContains("because disk is full. HResult: -2147024784, Message: No space left on device"));
}

TEST_F(FileDownloadTest, DestinationThatIsADirectoryFailsInTheWorker) {
  // A directory does not count as an existing target file, so the start lets it pass although
  // overwriting is off. The failure comes later, when the worker tries to open it for writing, and
  // that is why this test has to wait.
  std::filesystem::create_directories(Persistent() / "folder");
  auto request = Request("/data.bin", "folder");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::FileSaveFailed);
  EXPECT_EQ(request->Error(), "Unhandled exception during file download.\nSystem.UnauthorizedAccessException: "
                              "Access to the path '" + (Persistent() / "folder").string() + "' is denied. ");
  // The destination is opened before the server is contacted, so an unusable target costs no
  // network traffic.
  EXPECT_EQ(server_.Hits("/data.bin"), 0);
}

TEST_F(FileDownloadTest, DirectoryThatCannotBeCreatedFailsAtStart) {
  // A plain file takes the place of the parent directory, which makes it impossible to create
  // "plain/sub" below it.
  WriteRaw(Persistent() / "plain", "a file, not a directory");
  auto request = Request("/data.bin", "plain/sub/file.bin");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  // The target directory is created inside StartDownload, so this failure is complete when the
  // call returns and needs no wait.
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::UnknownError);
  EXPECT_EQ(request->Error(),
            "IOException: Could not find a part of the path '" + (Persistent() / "plain/sub").string() + "'.");
}

TEST_F(FileDownloadTest, UntrustedCertificateIsRefused) {
  // Loading the trust store takes a while; the watchdog must not be the one that ends it.
  Web::FileDownloadProcessor::SetWatchdogPollPeriod(50ms);
  LocalHttpServer secure(LocalHttpServer::Scheme::Https);
  auto request = std::make_shared<FileDownloadRequest>(secure.Url("/data.bin"), (Persistent() / "tls.bin").string(),
                                                       60000);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::BadWebRequest);
  const std::string expected =
      "The underlying connection was closed: Could not establish trust relationship for the SSL/TLS secure channel. "
      "InnerException: ";
  EXPECT_EQ(request->Error().substr(0, expected.size()), expected);
  // The handshake fails before the path is sent, so the server never sees a request for the file.
  EXPECT_EQ(secure.Hits("/data.bin"), 0);
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "tls.bin"));
}

TEST_F(FileDownloadTest, EventsWaitForTheMainThreadPump) {
  // Makes the test's own thread count as the main thread. The next call then empties the queue, so
  // callbacks left by earlier work cannot mix with the events of this request.
  Utility::ThreadUtility::SetMainThreadId();
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
  auto request = Request("/data.bin", "main.bin");
  // Must be set before the start, because the worker may raise its first events at once.
  request->SetDispatchEventsInMainThread(true);
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();

  // One deadline covers both loops, so the whole test waits no longer than Guard.
  const auto end = std::chrono::steady_clock::now() + Guard;
  while (!request->Completed() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(request->Completed());
  // The request is complete, but its events run only when this thread pumps the queue, and it has
  // not done so yet. Completed can therefore be true long before a listener hears of it.
  EXPECT_EQ(record->Outcome(), std::vector<std::string>{});  // queued, not run

  while (!record->HasExecuted() && std::chrono::steady_clock::now() < end) {
    // Runs the queued events on the calling thread. It is called repeatedly because the final
    // events may still be on their way into the queue when Completed turns true.
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(record->HasExecuted());
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Succeded", "Executed"}));
  // Had the worker called a listener directly, its own thread id would appear in this list.
  for (const auto& thread : record->Threads()) EXPECT_EQ(thread, std::this_thread::get_id());
  const auto progress = record->Progress();
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));  // each value as it was raised
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(FileDownloadTest, OnlyTheFirstCompletionCounts) {
  auto request = Request("/image.png", "once.png");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  // The worker must be finished first, so that the calls below meet a completed request and do not
  // race with its last steps.
  ASSERT_TRUE(WaitIdle(*request));

  // A watchdog that comes too late, a cancellation and a failure report nothing more.
  request->CancelDownloadOnTimeout();
  request->CancelDownload();
  request->FailRequest("late", FileDownloaderStatusCode::ServerError);
  // All three late calls leave events, status and error text as they were. This is what allows the
  // watchdog, the worker and the caller to end a request without agreeing among themselves first.
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Succeded", "Executed"}));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Success);
  EXPECT_EQ(request->Error(), "");
}

TEST_F(FileDownloadTest, FailRequestStoresUnknownErrorForSuccess) {
  auto request = Request("/data.bin", "never.bin");
  auto record = DownloadRecord::Attach(*request);
  // A failure may not carry the success code, or callers that look only at the status would take
  // it for a finished download. The request is never started, so this also shows that FailRequest
  // completes it alone and raises the events before it returns.
  request->FailRequest("broken", FileDownloaderStatusCode::Success);
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::UnknownError);
  EXPECT_EQ(request->Error(), "broken");
  EXPECT_TRUE(request->Completed());
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Failed", "Executed"}));
}

TEST_F(FileDownloadTest, SecondStartOnlyLogs) {
  auto request = Request("/image.png", "twice.png");
  auto record = DownloadRecord::Attach(*request);
  request->StartDownload();
  request->StartDownload();
  ASSERT_TRUE(record->WaitExecuted());
  // The hits are counted after the client is idle, when a second transfer would have reached the
  // server.
  ASSERT_TRUE(WaitIdle(*request));
  EXPECT_EQ(record->Outcome(), (std::vector<std::string>{"Succeded", "Executed"}));
  // The second start is ignored without touching the running download: one request to the server
  // and one set of events.
  EXPECT_EQ(server_.Hits("/image.png"), 1);
  EXPECT_TRUE(LogContains("has already been started"));
}

TEST_F(FileDownloadTest, WorkerAcceptsOnlyDownloadRequests) {
  try {
    // The worker takes its data as a general object and checks the type itself. It is called
    // directly here, on the test's thread, so the exception can be caught.
    Web::FileDownloadProcessor::FileDownloadThreadProcessor(std::make_shared<System::Object>());
    FAIL() << "no exception";
  } catch (const System::ArgumentException& failure) {
    EXPECT_STREQ(failure.what(), "Given data has to be object type of FileDownloadRequest.");
  }
}

// ---- Construction ------------------------------------------------------------------------

TEST_F(FileDownloadTest, ConstructorsPlaceTheDestinationAndTheTimeout) {
  // The query belongs to the address but not to the file name, so the derived name is "pic.png".
  // Nothing is started in this test, and the address is never contacted.
  const std::string url = "https://cdn.example.com/assets/pic.png?v=3";
  const std::string persistent = Persistent().string();
  struct Case {
    std::shared_ptr<FileDownloadRequest> request;
    std::string destination;
    std::int32_t timeout;
  };
  // Without a path the name comes from the address. "/tmp/a/../b.png" is reduced to "/tmp/b.png"
  // when the request is built. A timeout of 0 or -5 is replaced by the default of 60000, while 1
  // is the smallest positive value and is kept as it is.
  const std::vector<Case> cases = {
      {std::make_shared<FileDownloadRequest>(url, "/tmp/a/../b.png"), "/tmp/b.png", 60000},
      {std::make_shared<FileDownloadRequest>(url, "x/y.png", TargetDirectory::PersistentDataPath),
       persistent + "/x/y.png", 60000},
      {std::make_shared<FileDownloadRequest>(url, TargetDirectory::PersistentDataPath), persistent + "/pic.png", 60000},
      {std::make_shared<FileDownloadRequest>(url, "/tmp/c.png", 1234), "/tmp/c.png", 1234},
      {std::make_shared<FileDownloadRequest>(url, "d.png", TargetDirectory::PersistentDataPath, 0),
       persistent + "/d.png", 60000},
      {std::make_shared<FileDownloadRequest>(url, TargetDirectory::PersistentDataPath, -5), persistent + "/pic.png",
       60000},
      {std::make_shared<FileDownloadRequest>(url, TargetDirectory::PersistentDataPath, 1), persistent + "/pic.png", 1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].request->DestinationPath(), cases[i].destination) << i;
    // The timeout is read from the client, which shows that the corrected value is passed on and
    // not just stored in the request.
    EXPECT_EQ(cases[i].request->Client()->Timeout(), cases[i].timeout) << i;
    EXPECT_EQ(cases[i].request->FileUrl(), url) << i;
    EXPECT_FALSE(cases[i].request->OverwriteIfExists()) << i;
    EXPECT_FALSE(cases[i].request->Completed()) << i;
  }
  // A relative path is made absolute against the working directory, once.
  auto relative = std::make_shared<FileDownloadRequest>(url, "rel/e.png");
  // The working directory is applied at construction, so changing it later does not move the
  // destination.
  EXPECT_EQ(relative->DestinationPath(), (std::filesystem::current_path() / "rel/e.png").string());
}

TEST_F(FileDownloadTest, UrlWithoutFileNameIsRefused) {
  // The second address goes up from its only directory and ends at the root, so it has no file
  // name either. These three may fail with different exception types, so the type is fixed only
  // for the address ending in a directory.
  for (const char* url : {"https://cdn.example.com/", "https://cdn.example.com/a/..", "not a url"})
    EXPECT_ANY_THROW(FileDownloadRequest(url, TargetDirectory::PersistentDataPath)) << url;
  EXPECT_THROW(FileDownloadRequest("https://cdn.example.com/dir/", TargetDirectory::PersistentDataPath),
               System::ArgumentException);
}

TEST_F(FileDownloadTest, DispatchDefaultIsCopiedAtConstruction) {
  // The default is static and read when a request is built. Switching it back before the checks
  // shows that the first request kept its own value, and it also leaves the default off for later
  // tests.
  FileDownloadRequest::SetDispatchEventsToMainThreadByDefault(true);
  auto dispatched = Request("/data.bin", "a.bin");
  FileDownloadRequest::SetDispatchEventsToMainThreadByDefault(false);
  auto direct = Request("/data.bin", "b.bin");
  EXPECT_TRUE(dispatched->DispatchEventsInMainThread());
  EXPECT_FALSE(direct->DispatchEventsInMainThread());
}

}  // namespace
}  // namespace Velmarin::Testing
