#pragma once
// One URL downloaded into one file on a thread-pool thread, watched for inactivity.
//
//   auto request = std::make_shared<FileDownloadRequest>(url, "Temp/file.png",
//                                                        Utility::TargetDirectory::PersistentDataPath, 30000);
//   request->SetOverwriteIfExists(true);
//   request->SetDispatchEventsInMainThread(true);
//   request->Succeded.Add([] { ... });
//   request->Failed.Add([request] { Report(request->StatusCode(), request->Error()); });
//   request->StartDownload();
//
// - A request lives in a std::shared_ptr (the worker, the client's transfer and queued
//   main-thread events keep it alive while they need it) and is single-use: it ends with
//   exactly one of `Succeded` or `Failed`, each followed by `Executed`; `Completed` is true
//   from then on. A second StartDownload only logs an error.
// - The destination is made absolute once, at construction. The client writes the file
//   itself, through a temporary file that replaces the destination only when the whole body
//   has arrived: a failed download leaves no partial file and keeps a file that was there.
// - Statuses and error texts: see FileDownloaderStatusCode and StartDownload / the worker
//   (FileDownloadProcessor). Transport failures keep their reason in `Error` ("Unable to
//   connect to the remote server InnerException: ..."), also where the status is the
//   generic 400. A disk that fills up during the transfer ends as NoSpaceOnDisk (101).
// - Events run on the thread that produced them (the caller's, the worker's or the client's
//   transfer thread) unless `DispatchEventsInMainThread` is set: then they go through
//   ThreadUtility::ExecuteOnMainThread (at once on the main thread, else at the next pump).
//   An event with no handler when it is raised is not raised at all.
// - Completion is decided once: the client's completion, a cancellation and the watchdog's
//   time-out race for one atomic flag, and only the winner reports.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Core/Modules/Foundation/Utility/TargetDirectory.h"
#include "Core/Modules/Foundation/Web/CoreWebClient.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Net/AsyncCompletedEventArgs.h"
#include "Platform/Runtime/Net/DownloadProgressChangedEventArgs.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class FileDownloadProcessor;

class FileDownloadRequest : public virtual System::Object, public std::enable_shared_from_this<FileDownloadRequest> {
 public:
  // The URL into the path as given (made absolute).
  FileDownloadRequest(std::string fileUrl, std::string destinationPath);
  // The URL into `destinationPath` under the root.
  FileDownloadRequest(std::string fileUrl, const std::string& destinationPath, Utility::TargetDirectory root);
  // The URL into its own file name (the last segment of its path) under the root. A URL
  // whose path names no file ("/", "/..") is an ArgumentException.
  FileDownloadRequest(std::string fileUrl, Utility::TargetDirectory root);
  // The same three with the client's time-out (milliseconds; values below 1 are ignored).
  FileDownloadRequest(std::string fileUrl, std::string destinationPath, std::int32_t timeout);
  FileDownloadRequest(std::string fileUrl, const std::string& destinationPath, Utility::TargetDirectory root,
                      std::int32_t timeout);
  FileDownloadRequest(std::string fileUrl, Utility::TargetDirectory root, std::int32_t timeout);
  ~FileDownloadRequest() override;

  FileDownloadRequest(const FileDownloadRequest&) = delete;
  FileDownloadRequest& operator=(const FileDownloadRequest&) = delete;

  // The progress (0 to 1) as it was when raised.
  System::Event<float> DownloadProgressChangedTo;
  System::Event<> DownloadProgressChanged;
  System::Event<> Succeded;
  System::Event<> Failed;
  System::Event<> Executed;

  const std::string& FileUrl() const { return fileUrl_; }
  const std::string& DestinationPath() const { return destinationPath_; }
  const std::shared_ptr<CoreWebClient>& Client() const { return client_; }

  float DownloadProgress() const { return downloadProgress_.load(std::memory_order_relaxed); }
  bool OverwriteIfExists() const { return overwriteIfExists_.load(std::memory_order_relaxed); }
  void SetOverwriteIfExists(bool value) { overwriteIfExists_.store(value, std::memory_order_relaxed); }
  bool Completed() const { return completed_.load(std::memory_order_acquire); }
  // The failure's text; empty unless the request failed. Read it once `Completed` is true.
  std::string Error() const;
  std::int32_t StatusCode() const { return statusCode_.load(std::memory_order_acquire); }
  bool DispatchEventsInMainThread() const { return dispatchEventsInMainThread_.load(std::memory_order_relaxed); }
  void SetDispatchEventsInMainThread(bool value) { dispatchEventsInMainThread_.store(value, std::memory_order_relaxed); }

  // Copied into `DispatchEventsInMainThread` by every constructor (default false).
  static bool DispatchEventsToMainThreadByDefault();
  static void SetDispatchEventsToMainThreadByDefault(bool value);

  // Checks the destination, creates its directory and queues the download (see the .cpp).
  void StartDownload();
  // Asks the client to stop; the request then fails with 401 "Request has been cancelled.".
  // Also before the worker has started the transfer; nothing once the request completed.
  void CancelDownload();
  // The watchdog's time-out: stops the transfer and fails with 2 "Request timed out.".
  void CancelDownloadOnTimeout();

  // Fails the request (status 0 is stored as 1) and raises `Failed`, then `Executed`;
  // nothing when the request has already completed.
  void FailRequest(const std::string& errorMessage, std::int32_t statusCode);

 private:
  friend class FileDownloadProcessor;

  void Subscribe();
  void RequestOnDownloadProgressChanged(const System::Net::DownloadProgressChangedEventArgs& args);
  void RequestOnDownloadFileCompleted(const System::Net::AsyncCompletedEventArgs& args);
  void SucceedRequest();
  // Claims the completion; false when another path already did.
  bool TryComplete();
  void ExecuteEvent(System::Event<>& event);
  void ExecuteEvent(System::Event<float>& event, float value);
  bool CancelRequested() const { return cancelRequested_.load(std::memory_order_acquire); }

  std::string fileUrl_;
  std::string destinationPath_;
  std::shared_ptr<CoreWebClient> client_;

  std::atomic<float> downloadProgress_{0.0f};
  std::atomic<bool> overwriteIfExists_{false};
  std::atomic<bool> completed_{false};
  std::atomic<std::int32_t> statusCode_{0};
  std::atomic<bool> dispatchEventsInMainThread_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> finishing_{false};
  std::atomic<bool> cancelRequested_{false};
  mutable std::mutex errorMutex_;
  std::string error_;

  static std::atomic<bool> dispatchEventsToMainThreadByDefault_;
};

}  // namespace Velmarin::Web
