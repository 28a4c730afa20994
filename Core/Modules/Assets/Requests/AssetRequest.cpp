/*
 * Ends asset requests, either through Finish or through CancelDownload while a file is
 * downloading. The base class settles result, progress and state; the texture and bundle classes
 * override its hooks to raise events. isDone_ is set after the last progress update, so a progress
 * handler sees progress 1 on a request not yet done.
 */
#include "Core/Modules/Assets/Requests/AssetRequest.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Assets {

void AssetRequest::Finish(bool success) {
  // A request ends once: a cancelled request has already ended, and the download's later
  // report must not end it a second time.
  if (isDone_) return;
  if (success) {
    isSuccessful_ = true;
    Log::InfoFormat("Asset request has been completed.");
  } else {
    isSuccessful_ = false;
    // Set the error text before Finish(false): without one, a status set earlier is replaced by
    // UnknownError.
    if (error_.empty()) {
      statusCode_ = AssetsRequestStatusCode::UnknownError;
      error_ = "Unknown texture request error.";
      Log::Error("Asset request finished with an unknown error.");
    } else {
      Log::ErrorFormat("Asset request finished with an error: \"{0}\".", error_);
    }
  }
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
  OnFinished();
}

void AssetRequest::CancelDownload() {
  if (state_ != AssetRequestState::Downloading || isDone_) {
    Log::Warning("Cannot cancel request which is currently not downloading file.");
    return;
  }
  if (fileDownloadRequest_) fileDownloadRequest_->CancelDownload();
  isSuccessful_ = false;
  statusCode_ = AssetsRequestStatusCode::ClientClosedRequest;
  error_ = std::string(*AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::ClientClosedRequest));
  // OnFinished is not called on this path; the derived overrides raise Finished themselves.
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
}

void TextureRequest::SetProgress(float progress) {
  AssetRequest::SetProgress(progress);
  progressUpdated_.Invoke(*this);
}

void TextureRequest::CancelDownload() {
  const bool wasDone = IsDone();
  AssetRequest::CancelDownload();
  // The base call returns nothing, so the change in IsDone shows whether it ended the request; in
  // state Loading it only warns, and no event follows.
  if (!wasDone && IsDone() && StatusCode() == AssetsRequestStatusCode::ClientClosedRequest) finished_.Invoke(*this);
}

void TextureRequest::OnFinished() { finished_.Invoke(*this); }

void BundleRequest::SetProgress(float progress) {
  AssetRequest::SetProgress(progress);
  progressUpdated_.Invoke(*this);
}

void BundleRequest::CancelDownload() {
  const bool wasDone = IsDone();
  AssetRequest::CancelDownload();
  // As for textures, a refused cancel must not raise Finished.
  if (!wasDone && IsDone() && StatusCode() == AssetsRequestStatusCode::ClientClosedRequest) finished_.Invoke(*this);
}

void BundleRequest::OnFinished() { finished_.Invoke(*this); }

}  // namespace Velmarin::Assets
