/*
 * Holds the state of one download and turns whatever ends it into a single outcome. StartDownload
 * checks the destination on the caller's thread and hands the request to FileDownloadProcessor;
 * from then on the client's events arrive at the two RequestOn handlers, while the worker may call
 * FailRequest or CancelDownloadOnTimeout. Every ending goes through FailRequest or SucceedRequest,
 * where TryComplete lets only the first caller continue. That caller stores the result before it
 * raises events, so handlers find the final state.
 */
#include "Core/Modules/Foundation/Web/FileDownloadRequest.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Foundation/Web/FileDownloadProcessor.h"
#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Net/Uri.h"

namespace Velmarin::Web {

namespace {

using Utility::FileUtility;
using Utility::TargetDirectory;

// Also resolves dot segments without looking at the disk: with the working directory /app,
// "Temp/../a.png" becomes "/app/a.png". A later change of the working directory no longer moves
// the target.
std::string Absolute(const std::string& path) {
  if (path.empty()) throw System::ArgumentException("The path is not of a legal form.", "destinationPath");
  return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
}

std::string FileNameOf(const std::string& url) {
  const std::string name = System::Net::Uri(url).LastSegment();
  // "." and ".." would name a directory under the root, or the one above it, instead of a file.
  if (name.empty() || name == "." || name == "..")
    throw System::ArgumentException("The URL names no file: " + url, "fileUrl");
  return name;
}

// CreateDirectories below uses 112 for ENOSPC and 39 for EDQUOT, so an exhausted quota counts as a
// full disk too.
bool IsDiskFullCode(std::int32_t hresult) {
  return hresult == FileUtility::GetHResultFromErrorCode(112) || hresult == FileUtility::GetHResultFromErrorCode(39);
}

// The message is searched as well, for failures that carry the system's text but neither of the
// two codes.
bool IsDiskFull(const System::IOException& failure) {
  return IsDiskFullCode(failure.HResult()) || failure.Message().find("No space left on device") != std::string::npos;
}

// The I/O failure of a full disk somewhere in a failure's chain (the client wraps the file
// write's failure into its own).
const System::IOException* FindDiskFull(const System::Exception& failure) {
  // Starts with the failure itself and follows the inner exceptions. The result points into that
  // chain, so it is valid only as long as `failure` is.
  for (const System::Exception* e = &failure; e; e = e->InnerException().get())
    if (const auto* io = dynamic_cast<const System::IOException*>(e); io && IsDiskFull(*io)) return io;
  return nullptr;
}

// Creates a directory with its parents, failing with the runtime's file exceptions.
void CreateDirectories(const std::filesystem::path& directory) {
  // A path without a parent part leaves nothing to create.
  if (directory.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // An error does not matter if the directory is there after all, for example because another
  // thread created it meanwhile.
  if (!error || std::filesystem::is_directory(directory)) return;
  const std::string path = directory.string();
  const int code = error.value();
  // The exception type and code decide what StartDownload reports: ENOSPC becomes an IOException
  // with code 112, which IsDiskFull recognises and which ends as NoSpaceOnDisk, while EACCES takes
  // the separate "Permission denied" path.
  switch (code) {
    case EACCES:
    case EPERM: {
      System::UnauthorizedAccessException denied("Access to the path '" + path + "' is denied.");
      denied.SetHResult(FileUtility::GetHResultFromErrorCode(5));
      throw denied;
    }
    case ENOENT:
    case ENOTDIR:
    case EEXIST:
      throw System::DirectoryNotFoundException("Could not find a part of the path '" + path + "'.",
                                               FileUtility::GetHResultFromErrorCode(3));
    case ENOSPC:
      throw System::IOException(std::string(std::strerror(code)) + " : '" + path + "'",
                                FileUtility::GetHResultFromErrorCode(112));
    case EDQUOT:
      throw System::IOException(std::string(std::strerror(code)) + " : '" + path + "'",
                                FileUtility::GetHResultFromErrorCode(39));
    default:
      throw System::IOException(std::string(std::strerror(code)) + " : '" + path + "'",
                                FileUtility::GetHResultFromErrorCode(code));
  }
}

}  // namespace

std::atomic<bool> FileDownloadRequest::dispatchEventsToMainThreadByDefault_{false};

bool FileDownloadRequest::DispatchEventsToMainThreadByDefault() {
  return dispatchEventsToMainThreadByDefault_.load(std::memory_order_relaxed);
}

// Affects only requests constructed later; existing ones keep the value that Subscribe copied.
void FileDownloadRequest::SetDispatchEventsToMainThreadByDefault(bool value) {
  dispatchEventsToMainThreadByDefault_.store(value, std::memory_order_relaxed);
}

// All the other constructors end up here, so the path is made absolute and the handlers are
// attached exactly once.
FileDownloadRequest::FileDownloadRequest(std::string fileUrl, std::string destinationPath)
    : fileUrl_(std::move(fileUrl)), destinationPath_(Absolute(destinationPath)) {
  Subscribe();
}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, const std::string& destinationPath, TargetDirectory root)
    : FileDownloadRequest(std::move(fileUrl), FileUtility::GetGlobalPathToFile(destinationPath, root)) {}

// The URL is copied, not moved, because FileNameOf reads the same string and the order in which
// arguments are evaluated is not fixed.
FileDownloadRequest::FileDownloadRequest(std::string fileUrl, TargetDirectory root)
    : FileDownloadRequest(fileUrl, FileNameOf(fileUrl), root) {}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, std::string destinationPath, std::int32_t timeout)
    : FileDownloadRequest(std::move(fileUrl), std::move(destinationPath)) {
  // The client exists only once the delegated constructor has run, so the time-out is set
  // afterwards.
  client_->SetTimeout(timeout);
}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, const std::string& destinationPath, TargetDirectory root,
                                         std::int32_t timeout)
    : FileDownloadRequest(std::move(fileUrl), destinationPath, root) {
  client_->SetTimeout(timeout);
}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, TargetDirectory root, std::int32_t timeout)
    : FileDownloadRequest(std::move(fileUrl), root) {
  client_->SetTimeout(timeout);
}

FileDownloadRequest::~FileDownloadRequest() {
  // The client may outlive the request (someone kept Client()); it must not call back.
  client_->DownloadProgressChanged.RemoveAllOf(this);
  client_->DownloadFileCompleted.RemoveAllOf(this);
}

void FileDownloadRequest::Subscribe() {
  dispatchEventsInMainThread_.store(DispatchEventsToMainThreadByDefault(), std::memory_order_relaxed);
  client_ = std::make_shared<CoreWebClient>();
  // The handlers may hold `this`: the client raises events only while a transfer runs, and
  // a transfer keeps the request alive (it is the download's user token).
  client_->DownloadProgressChanged.Add(this, &FileDownloadRequest::RequestOnDownloadProgressChanged);
  client_->DownloadFileCompleted.Add(this, &FileDownloadRequest::RequestOnDownloadFileCompleted);
}

std::string FileDownloadRequest::Error() const {
  std::lock_guard lock(errorMutex_);
  return error_;
}

void FileDownloadRequest::StartDownload() {
  // The exchange lets one of several simultaneous callers through. The flag is never reset, so a
  // failed request cannot be started again either.
  if (started_.exchange(true)) {
    Log::ErrorFormat("The download of {0} has already been started.", fileUrl_);
    return;
  }
  // This failure is raised before StartDownload returns, so handlers have to be added before the
  // call.
  if (!OverwriteIfExists() && FileUtility::FileExists(destinationPath_, TargetDirectory::Global)) {
    FailRequest(System::Format("Destination target file ({0}) exists. Set OverwriteIfExists to true, if you want to "
                               "enable file overwrites.",
                               destinationPath_),
                FileDownloaderStatusCode::FileAlreadyExist);
    return;
  }
  // Throws std::bad_weak_ptr if no shared_ptr owns the request.
  auto self = shared_from_this();
  try {
    // Done before queueing, so that a directory that cannot be created fails the request without
    // using a pool thread.
    CreateDirectories(std::filesystem::path(destinationPath_).parent_path());
    FileDownloadProcessor::CreateRequest(self);
  } catch (const System::UnauthorizedAccessException& failure) {
    Log::ErrorFormat("Can't start download, because cannot create directory: Permission denied. Message: {0} ",
                     failure.Message());
    FailRequest("Can't start download, because cannot create directory: Permission denied.",
                FileDownloaderStatusCode::UnknownError);
  } catch (const System::IOException& failure) {
    if (IsDiskFull(failure)) {
      Log::ErrorFormat("Can't start download, because disk is full. HResult: {0}, Message: {1} ", failure.HResult(),
                       failure.Message());
      FailRequest("There is no space on the disk.", FileDownloaderStatusCode::NoSpaceOnDisk);
    } else {
      FailRequest("IOException: " + failure.Message(), FileDownloaderStatusCode::UnknownError);
    }
  }
}

void FileDownloadRequest::CancelDownload() {
  // Set before the client is told. If the worker has not started the transfer yet, the flag
  // carries the cancellation: the worker tests it before DownloadFileAsync and again right after
  // it.
  cancelRequested_.store(true, std::memory_order_release);
  client_->CancelAsync();
}

void FileDownloadRequest::CancelDownloadOnTimeout() {
  // The cancellation must not be reported a second time, as a cancellation.
  client_->DownloadFileCompleted.Remove(this, &FileDownloadRequest::RequestOnDownloadFileCompleted);
  client_->CancelAsync();
  // The time-out is reported once the client has ended its transfer, and with it removed
  // its partial ".download" file: nothing of the download is left when Failed is heard.
  // The cancel wakes the transfer at once; the wait is bounded all the same.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(client_->Timeout(), 1000));
  // The bound is the client's time-out but at least one second: 30000 waits up to 30 s, 200 up to
  // 1 s. If it runs out, the failure is reported even though the client is still busy.
  while (client_->IsBusy() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FailRequest(std::string(*FileDownloaderStatusCode::GetMessage(FileDownloaderStatusCode::Timeout)),
              FileDownloaderStatusCode::Timeout);
}

// The exchange returns the old value, so exactly one caller sees false and owns the outcome. From
// here until `completed_` is set, progress is already silenced but Completed() is still false.
bool FileDownloadRequest::TryComplete() { return !finishing_.exchange(true, std::memory_order_acq_rel); }

void FileDownloadRequest::FailRequest(const std::string& errorMessage, std::int32_t statusCode) {
  if (!TryComplete()) return;
  {
    // The lock ends with this block, before the events: a Failed handler that calls Error() on
    // this thread would otherwise deadlock.
    std::lock_guard lock(errorMutex_);
    error_ = errorMessage;
  }
  // A failure passed with the Success code is stored as UnknownError, so a failed request never
  // reads as successful.
  statusCode_.store(statusCode == FileDownloaderStatusCode::Success ? FileDownloaderStatusCode::UnknownError : statusCode,
                    std::memory_order_release);
  // Stored after the text and the status: a thread that sees Completed() return true also sees
  // both of them.
  completed_.store(true, std::memory_order_release);
  ExecuteEvent(Failed);
  ExecuteEvent(Executed);
}

void FileDownloadRequest::SucceedRequest() {
  if (!TryComplete()) return;
  statusCode_.store(FileDownloaderStatusCode::Success, std::memory_order_release);
  completed_.store(true, std::memory_order_release);
  ExecuteEvent(Succeded);
  ExecuteEvent(Executed);
}

void FileDownloadRequest::RequestOnDownloadProgressChanged(const System::Net::DownloadProgressChangedEventArgs& args) {
  // A transfer that is still winding down after a time-out reports nothing more.
  if (finishing_.load(std::memory_order_acquire)) return;
  const float progress = static_cast<float>(args.ProgressPercentage) / 100.0f;
  // Stored before the events, so a handler that reads DownloadProgress() gets at least this
  // report; 45 percent is stored as 0.45.
  downloadProgress_.store(progress, std::memory_order_relaxed);
  ExecuteEvent(DownloadProgressChanged);
  ExecuteEvent(DownloadProgressChangedTo, progress);
}

void FileDownloadRequest::RequestOnDownloadFileCompleted(const System::Net::AsyncCompletedEventArgs& args) {
  if (args.Error) {
    // Looked for first, because the HTTP status says nothing about a failed write to the local
    // disk.
    if (const System::IOException* diskFull = FindDiskFull(*args.Error)) {
      Log::ErrorFormat("Can't save download, because disk is full. HResult: {0}, Message: {1} ", diskFull->HResult(),
                       diskFull->Message());
      FailRequest("There is no space on the disk to download the file", FileDownloaderStatusCode::NoSpaceOnDisk);
      return;
    }
    std::string text = args.Error->Message();
    // Only the first inner message is added; deeper ones do not reach Error().
    if (const auto& inner = args.Error->InnerException()) text += " InnerException: " + inner->Message();
    FailRequest(text, FileDownloaderStatusCode::AnalyzeHttpStatusCode(client_->StatusCode()));
  } else if (args.Cancelled) {
    FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
  } else {
    SucceedRequest();
  }
}

void FileDownloadRequest::ExecuteEvent(System::Event<>& event) {
  if (!event.HasHandlers()) return;
  if (DispatchEventsInMainThread()) {
    // The event is captured by reference, which is valid because it is a member of this request
    // and `self` keeps the request alive until the callback has run.
    Utility::ThreadUtility::ExecuteOnMainThread([self = shared_from_this(), &event] { event.Invoke(); });
  } else {
    event.Invoke();
  }
}

void FileDownloadRequest::ExecuteEvent(System::Event<float>& event, float value) {
  if (!event.HasHandlers()) return;
  if (DispatchEventsInMainThread()) {
    // The value is copied into the callback. If 0.3 and 0.6 are both reported before the next
    // pump, the handlers receive 0.3 and then 0.6, while DownloadProgress() already returns 0.6
    // for both.
    Utility::ThreadUtility::ExecuteOnMainThread([self = shared_from_this(), &event, value] { event.Invoke(value); });
  } else {
    event.Invoke(value);
  }
}

}  // namespace Velmarin::Web
