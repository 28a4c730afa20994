#pragma once
// Downloads a URL into a file in the background (the runtime's `WebClient`).
//
//   auto client = std::make_shared<System::Net::WebClient>();
//   client->DownloadProgressChanged.Add([](const auto& e) { Show(e.ProgressPercentage); });
//   client->DownloadFileCompleted.Add([](const auto& e) { if (e.Error) Report(e.Error->Message()); });
//   client->DownloadFileAsync("https://cdn.example.com/a.png", "/data/a.png");
//
// - A client lives in a std::shared_ptr; a download keeps it (and the user token) alive
//   until its completion has been raised.
// - DownloadFileAsync prepares the request (GetWebRequest) and opens the target on the
//   calling thread, so a target that cannot be written fails there, with the runtime's file
//   exceptions (DirectoryNotFoundException, UnauthorizedAccessException, IOException with
//   the HResult of the system error: 0x80070070 for a full disk). The transfer then runs on a
//   thread-pool thread, which raises DownloadProgressChanged after the headers and after
//   every block of the body, then DownloadFileCompleted once. IsBusy is false before the
//   completion is raised.
// - Time-outs: the request's `Timeout` limits the wait for the response's headers. As in the
//   runtime, the body of an asynchronous download is read without the read/write time-out:
//   a server that stalls in the middle of the body is the owner's to detect (the SDK's
//   download watchdog), or to cancel.
// - The body goes to a private temporary file next to the target, which is renamed onto the
//   target only when the whole body has arrived and is on disk: a failed or cancelled
//   download never leaves a partial file and never damages a file that was there. A target
//   that exists and is not a regular file (a device) is written in place; a symbolic link is
//   followed, and its target is replaced.
// - Completion: `Error` is the WebException of a transport failure or HTTP error status, or a
//   WebException "An exception occurred during a WebClient request." around any other
//   failure (the file write's IOException on a full disk); `Cancelled` is set (and `Error`
//   empty) when CancelAsync came before the end.
// - One download at a time: a second DownloadFileAsync while busy is a NotSupportedException.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Net/AsyncCompletedEventArgs.h"
#include "Platform/Runtime/Net/DownloadProgressChangedEventArgs.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"
#include "Platform/Runtime/Net/Uri.h"
#include "Platform/Runtime/Net/WebHeaderCollection.h"
#include "Platform/Runtime/Object.h"

namespace System::Net {

class WebClient : public virtual System::Object, public std::enable_shared_from_this<WebClient> {
 public:
  WebClient();
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  Event<const DownloadProgressChangedEventArgs&> DownloadProgressChanged;
  Event<const AsyncCompletedEventArgs&> DownloadFileCompleted;

  // Whether a download is running.
  bool IsBusy() const;
  // Starts downloading `address` into `fileName` (see above).
  void DownloadFileAsync(std::string_view address, std::string_view fileName,
                         std::shared_ptr<System::Object> userToken = nullptr);
  // Stops the running download; it then completes as cancelled. Nothing when idle.
  void CancelAsync();

  // The headers of the last response (also of an HTTP error status); empty before one.
  WebHeaderCollection ResponseHeaders() const;
  std::optional<std::string> ResponseHeader(std::string_view name) const;

 protected:
  // The request for an address (called on the thread that starts the download).
  virtual std::shared_ptr<HttpWebRequest> GetWebRequest(const Uri& address);
  // The response to a request (called on the transfer's thread); a WebException on failure.
  virtual std::shared_ptr<HttpWebResponse> GetWebResponse(const std::shared_ptr<HttpWebRequest>& request);

 private:
  class DownloadTarget;

  void RunDownload(const std::shared_ptr<HttpWebRequest>& request, DownloadTarget& target,
                   const std::shared_ptr<System::Object>& userToken);
  void ReportProgress(std::int64_t received, std::int64_t total, const std::shared_ptr<System::Object>& userToken);
  bool CancelRequested() const;

  mutable std::mutex mutex_;
  bool busy_ = false;
  bool cancelRequested_ = false;
  std::shared_ptr<HttpWebRequest> currentRequest_;
  WebHeaderCollection responseHeaders_;
};

}  // namespace System::Net
