/*
 * Downloads one file to a staging path and, after a successful transfer, commits it to the asset
 * cache under its final name. StartDownload adds two handlers to the inner download; the one that
 * fires detaches both, settles status and error through Finalize or Fail, then calls the callback
 * that fits the outcome. The handlers own the request, so a shared_ptr must already hold it when
 * it is started. Once isDone_ is set, later reports do nothing.
 */
#include "Core/Modules/Assets/Requests/AssetFileDownloadRequest.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Core/Modules/Assets/AssetBundleManagement/Cache.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Foundation/Utility/TargetDirectory.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Assets {

namespace {

using AssetBundleManagement::Cache;
using Utility::FileUtility;
using Utility::TargetDirectory;

// Whether the disk under the persistent-data root has no room left.
bool DiskIsFull() {
  // A failed query counts as not full, so the caller then reports the general save error.
  std::error_code error;
  const auto space = std::filesystem::space(FileUtility::GetGlobalPathToFile("", TargetDirectory::PersistentDataPath), error);
  return !error && space.available == 0;
}

}  // namespace

// stagingPath_ is built from the member, not the moved-from parameter; this works because the
// class declares relativeSavePath_ before stagingPath_.
AssetFileDownloadRequest::AssetFileDownloadRequest(std::string url, std::string relativeSavePath, std::uint32_t version,
                                                   std::int32_t timeout)
    : relativeSavePath_(std::move(relativeSavePath)),
      stagingPath_(Cache::GetDownloadStagingPath(relativeSavePath_)),
      version_(version) {
  fileDownloadRequest_ = std::make_shared<Web::FileDownloadRequest>(std::move(url), stagingPath_,
                                                                    TargetDirectory::PersistentDataPath, timeout);
  fileDownloadRequest_->SetDispatchEventsInMainThread(true);
  fileDownloadRequest_->SetOverwriteIfExists(true);
}

AssetFileDownloadRequest::~AssetFileDownloadRequest() = default;

std::string AssetFileDownloadRequest::Error() const {
  // Text set by Fail wins, since the inner download knows nothing of a failed commit.
  if (error_) return *error_;
  return fileDownloadRequest_->Error();
}

std::optional<std::string> AssetFileDownloadRequest::DestinationPath() const {
  // Has a value even before success, but then without the extension that OnDownloadSucceeded
  // appends.
  return FileUtility::GetGlobalPathToFile(relativeSavePath_, TargetDirectory::PersistentDataPath);
}

// A value with parameters, such as "image/png; q=1", matches nothing and gives an empty extension.
std::string AssetFileDownloadRequest::ExtensionForContentType(const std::optional<std::string>& contentType) {
  if (!contentType) return {};
  const std::string& type = *contentType;
  if (type == "video/mp4") return ".mp4";
  if (type == "text/html") return ".html";
  if (type == "image/png") return ".png";
  if (type == "image/gif") return ".gif";
  if (type == "image/jpg" || type == "image/jpeg") return ".jpg";
  return {};
}

void AssetFileDownloadRequest::StartDownload(ProgressCallback progressChangedTo, Callback succeeded, Callback failed) {
  // Tested before downloadStarted_, which stays true after the end and would otherwise log the
  // wrong message.
  if (isDone_) {
    Log::Error("The download process has already been finalized.");
    return;
  }
  if (downloadStarted_) {
    Log::Error("The download process has already been started");
    return;
  }
  downloadStarted_ = true;
  if (progressChangedTo) fileDownloadRequest_->DownloadProgressChangedTo.Add(std::move(progressChangedTo));
  succeeded_ = std::move(succeeded);
  failed_ = std::move(failed);
  // The download keeps this request alive until it reports; Detach lets go.
  auto self = shared_from_this();
  // These captures form a cycle (request, inner download, handler, request) that lasts until
  // Detach clears the events.
  fileDownloadRequest_->Succeded.Add([self] { self->OnDownloadSucceeded(); });
  fileDownloadRequest_->Failed.Add([self] { self->OnDownloadFailed(); });
  try {
    fileDownloadRequest_->StartDownload();
  } catch (const System::Exception& e) {
    // A failure the download layer passes on: end the request instead of leaving it open.
    if (isDone_) return;
    Detach();
    Fail(AssetsRequestStatusCode::UnknownError, "Could not start the download: " + e.Message());
    // The member is emptied before the call, so the callback cannot run twice even if it re-enters
    // this request.
    if (failed_) std::exchange(failed_, nullptr)(self);
  }
}

// Leaves isDone_ and the callbacks alone: the request ends when the inner download reports.
void AssetFileDownloadRequest::CancelDownload() { fileDownloadRequest_->CancelDownload(); }

void AssetFileDownloadRequest::Finalize(bool success) {
  isDone_ = true;
  isSuccessful_ = success;
  statusCode_ = AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(fileDownloadRequest_->StatusCode());
}

// Unlike Finalize, keeps the given status, because the inner download's status does not describe a
// failure on this side.
void AssetFileDownloadRequest::Fail(std::int32_t statusCode, std::string error) {
  isDone_ = true;
  isSuccessful_ = false;
  statusCode_ = statusCode;
  error_ = std::move(error);
}

// Clearing drops the handlers' references to this request, so callers take their own shared
// pointer first; without it the object could be destroyed in mid-method.
void AssetFileDownloadRequest::Detach() {
  fileDownloadRequest_->Succeded.Clear();
  fileDownloadRequest_->Failed.Clear();
  fileDownloadRequest_->DownloadProgressChangedTo.Clear();
}

std::optional<std::string> AssetFileDownloadRequest::CurrentCopy() const {
  const std::string metaPath = relativeSavePath_ + std::string(Cache::MetaExtension);
  if (!FileUtility::FileExists(metaPath, Cache::CacheTargetDirectory)) return std::nullopt;
  const auto metadata = Cache::LoadFileMeta(metaPath);
  // With version_ 5, a sidecar of version 4 is refused, while 5 or 7 serves.
  if (!metadata || metadata->fileVersion < version_) return std::nullopt;
  if (!FileUtility::FileExists(relativeSavePath_ + metadata->Extension(), Cache::CacheTargetDirectory)) return std::nullopt;
  return metadata->Extension();
}

void AssetFileDownloadRequest::OnDownloadSucceeded() {
  if (isDone_) return;
  auto self = shared_from_this();
  Detach();
  const std::optional<std::string> contentType = fileDownloadRequest_->Client()->ResponseHeader("Content-Type");
  const std::string extension = storeWithoutExtension_ ? std::string() : ExtensionForContentType(contentType);
  bool committed = false;
  std::string committedExtension = extension;
  if (FileUtility::FileExists(stagingPath_, Cache::CacheTargetDirectory)) {
    committed = Cache::CommitDownload(stagingPath_, relativeSavePath_, version_, contentType, extension);
  } else if (const auto current = CurrentCopy()) {
    // Another download of the same file staged and committed it first: that copy serves.
    committed = true;
    // The extension on disk counts: this response may give ".png" while the sidecar of the
    // committed copy says ".jpg".
    committedExtension = *current;
  }
  if (!committed) {
    // Measured before DiscardDownload, which may free the very space that was lacking.
    const bool diskFull = DiskIsFull();
    if (diskFull) {
      Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}', because disk is full.",
                       relativeSavePath_, version_);
    } else {
      Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                       relativeSavePath_, version_);
    }
    Cache::DiscardDownload(stagingPath_);
    Fail(diskFull ? AssetsRequestStatusCode::NoSpaceOnDisk : AssetsRequestStatusCode::ResourceSaveFailed,
         diskFull ? std::string(*AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::NoSpaceOnDisk))
                  : "The downloaded file could not be saved in the cache.");
    if (failed_) std::exchange(failed_, nullptr)(self);
    succeeded_ = nullptr;
    return;
  }
  // CurrentCopy and the commit need the bare path, so the extension is added only now:
  // "Temp/icon_123" becomes "Temp/icon_123.png", and DestinationPath follows.
  relativeSavePath_ += committedExtension;
  downloadedFileLocation_ = relativeSavePath_;
  Finalize(true);
  failed_ = nullptr;
  if (succeeded_) std::exchange(succeeded_, nullptr)(self);
}

void AssetFileDownloadRequest::OnDownloadFailed() {
  if (isDone_) return;
  auto self = shared_from_this();
  Detach();
  // Only the staged download goes: the copy cached before stays usable.
  Cache::DiscardDownload(stagingPath_);
  Cache::RemoveEmptyParentDirectories(stagingPath_);
  // error_ stays unset here, so Error() returns the inner download's own text.
  Finalize(false);
  succeeded_ = nullptr;
  if (failed_) std::exchange(failed_, nullptr)(self);
}

}  // namespace Velmarin::Assets
