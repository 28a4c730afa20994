#pragma once
// One file download into the asset cache, with the file's ".meta" sidecar.
//
//   auto download = std::make_shared<AssetFileDownloadRequest>(url, "Temp/icon_123", 1, 60000);
//   download->StartDownload([](float p) { ... }, onSucceeded, onFailed);
//
// - The file is downloaded (Web::FileDownloadRequest, on a worker thread) into the cache's
//   staging path next to its place (Cache::GetDownloadStagingPath), so the copy already
//   cached stays untouched until the new one is complete.
// - On success, on the main thread: the response's Content-Type picks the extension (exact
//   comparison: "video/mp4" .mp4, "text/html" .html, "image/png" .png, "image/gif" .gif,
//   "image/jpg" and "image/jpeg" .jpg, anything else none; none at all for a request told
//   to store without extension), and Cache::CommitDownload puts
//   the file at save path + extension with its sidecar save path + ".meta". Then
//   `DestinationPath` (absolute) and `DownloadedFileLocation` (relative) name the data file,
//   the request is finalized as successful and the success callback runs. When the file
//   cannot be put in place, the request fails with 100 (101 when the disk is full) and an
//   error text; the previous copy stays as it was. Two downloads of one file share its
//   staging path: when another one committed the file first, its copy serves this one too.
// - On failure: the staged file is removed (with directories left empty), the request is
//   finalized with the download's status converted by AnalyzeFileDownloaderStatusCode and
//   its error text, and the failure callback runs. The cached copy is kept.
// - Started at most once ("The download process has already been started"; after it ended
//   "The download process has already been finalized."); its callbacks are called once, on
//   the main thread. The request keeps itself alive while its download runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/Assets/Requests/IAssetRequests.h"
#include "Core/Modules/Foundation/Web/FileDownloadRequest.h"

namespace Velmarin::Assets {

class AssetFileDownloadRequest : public virtual IAssetFileDownloadRequest,
                                 public std::enable_shared_from_this<AssetFileDownloadRequest> {
 public:
  // `relativeSavePath` is the extension-less path of the file under the persistent-data
  // root; `timeout` the download's inactivity time-out in milliseconds.
  AssetFileDownloadRequest(std::string url, std::string relativeSavePath, std::uint32_t version, std::int32_t timeout);
  ~AssetFileDownloadRequest() override;

  bool IsDone() const override { return isDone_; }
  bool IsSuccessful() const override { return isSuccessful_; }
  std::int32_t StatusCode() const override { return statusCode_; }
  void SetStatusCode(std::int32_t code) override { statusCode_ = code; }
  std::string Error() const override;
  std::optional<std::string> DestinationPath() const override;
  std::optional<std::string> DownloadedFileLocation() const override { return downloadedFileLocation_; }
  std::string FileUrl() const override { return fileDownloadRequest_->FileUrl(); }

  void StartDownload(ProgressCallback progressChangedTo, Callback succeeded, Callback failed) override;
  void StartDownload() override { StartDownload(nullptr, nullptr, nullptr); }
  void CancelDownload() override;

  // Ends the request without a download (a cache hit, or a download refused before it
  // started): done, successful as given, status from the file download's status. A
  // failure with another reason is given its status and error text.
  void Finalize(bool success);
  void Fail(std::int32_t statusCode, std::string error);

  const std::shared_ptr<Web::FileDownloadRequest>& FileDownload() const { return fileDownloadRequest_; }
  const std::string& RelativeSavePath() const { return relativeSavePath_; }
  const std::string& StagingPath() const { return stagingPath_; }
  std::uint32_t Version() const { return version_; }

  // Configured resources are stored at their extension-less path whatever the server's
  // Content-Type, so that their up-to-date check and the clean-up find them; the sidecar
  // still records the Content-Type.
  void SetStoreWithoutExtension(bool value) { storeWithoutExtension_ = value; }
  bool StoreWithoutExtension() const { return storeWithoutExtension_; }

  // The extension of a Content-Type value; empty for one that is not recognised.
  static std::string ExtensionForContentType(const std::optional<std::string>& contentType);

 private:
  void OnDownloadSucceeded();
  void OnDownloadFailed();
  void Detach();
  // The extension of the copy cached at the save path when it is of this version or newer.
  std::optional<std::string> CurrentCopy() const;

  std::shared_ptr<Web::FileDownloadRequest> fileDownloadRequest_;
  std::string relativeSavePath_;
  std::string stagingPath_;
  std::uint32_t version_;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  std::int32_t statusCode_ = 0;
  std::optional<std::string> error_;
  std::optional<std::string> downloadedFileLocation_;
  bool downloadStarted_ = false;
  bool storeWithoutExtension_ = false;
  Callback succeeded_;
  Callback failed_;
};

// The stand-in for a temporary download that could not even start (an empty URL): done,
// unsuccessful, "Request failed during processing.", with the URL it was given. Its
// status is BadWebRequest (400) unless set otherwise, so it never reads as a success.
class FailedProcessingAssetFileDownloadRequest : public virtual IAssetFileDownloadRequest {
 public:
  explicit FailedProcessingAssetFileDownloadRequest(std::string url) : url_(std::move(url)) {}

  bool IsDone() const override { return true; }
  bool IsSuccessful() const override { return false; }
  std::int32_t StatusCode() const override { return statusCode_; }
  void SetStatusCode(std::int32_t code) override { statusCode_ = code; }
  std::string Error() const override { return "Request failed during processing."; }
  std::optional<std::string> DestinationPath() const override { return std::nullopt; }
  std::optional<std::string> DownloadedFileLocation() const override { return std::nullopt; }
  std::string FileUrl() const override { return url_; }
  void StartDownload(ProgressCallback, Callback, Callback) override {}
  void StartDownload() override {}
  void CancelDownload() override {}

 private:
  std::string url_;
  std::int32_t statusCode_ = AssetsRequestStatusCode::BadWebRequest;
};

}  // namespace Velmarin::Assets
