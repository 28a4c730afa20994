#pragma once
// Asset requests: a plain AssetRequest ends with a downloaded file, a TextureRequest with a
// texture decoded from a PNG or JPG file, a BundleRequest with an engine asset bundle.
//
//   auto request = std::make_shared<TextureRequest>();
//   request->Finished().Add([](ITextureRequest& r) { if (r.IsSuccessful()) Show(r.LoadedTexture()); });
//
// Life: Idle -> Downloading (a download runs) -> Loading (read from a local file) -> Idle
// with IsDone true; a request served from the streaming assets or the cache skips
// Downloading. A request finishes once: a second Finish (a download that reports after the
// request was cancelled) is ignored, so `Finished` is raised exactly once.
//
// - Finish(true): successful, "Asset request has been completed." (info).
// - Finish(false): with no error text the status becomes 1 and the error "Unknown texture
//   request error." ("Asset request finished with an unknown error."), else the error is
//   logged ("Asset request finished with an error: \"...\".").
// - Then the progress becomes 1 (texture and bundle requests raise ProgressUpdated), the
//   request is done and Idle; texture and bundle requests raise Finished.
// - CancelDownload while Downloading: the download is cancelled and the request ends at
//   once, unsuccessful, with 499 "Client closed the request."; in any other state it only
//   logs the warning "Cannot cancel request which is currently not downloading file.".
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Modules/Assets/Requests/IAssetRequests.h"
#include "Core/Modules/Assets/Requests/TextureLoadArgs.h"

namespace Velmarin::Assets {

class AssetRequest : public virtual IAssetRequest {
 public:
  AssetRequest() = default;
  ~AssetRequest() override = default;

  AssetRequestState State() const override { return state_; }
  void SetState(AssetRequestState state) { state_ = state; }
  bool IsDone() const override { return isDone_; }
  bool IsSuccessful() const override { return isSuccessful_; }
  const std::string& Error() const override { return error_; }
  void SetError(std::string error) override { error_ = std::move(error); }
  std::int32_t StatusCode() const override { return statusCode_; }
  void SetStatusCode(std::int32_t code) override { statusCode_ = code; }
  float Progress() const override { return progress_; }
  virtual void SetProgress(float progress) { progress_ = progress; }

  // The download behind the request, if any.
  const std::shared_ptr<IAssetFileDownloadRequest>& FileDownloadRequest() const { return fileDownloadRequest_; }
  void SetFileDownloadRequest(std::shared_ptr<IAssetFileDownloadRequest> request) {
    fileDownloadRequest_ = std::move(request);
  }

  virtual void Finish(bool success);
  void CancelDownload() override;

 protected:
  // Raised by texture and bundle requests once the base has finished.
  virtual void OnFinished() {}

 private:
  std::shared_ptr<IAssetFileDownloadRequest> fileDownloadRequest_;
  AssetRequestState state_ = AssetRequestState::Idle;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  std::string error_;
  std::int32_t statusCode_ = 0;
  float progress_ = 0.0f;
};

class TextureRequest : public AssetRequest, public virtual ITextureRequest {
 public:
  TextureRequest() : TextureRequest(std::make_shared<Assets::TextureLoadArgs>()) {}
  explicit TextureRequest(std::shared_ptr<ITextureLoadArgs> loadArgs)
      : loadArgs_(loadArgs ? std::move(loadArgs) : std::make_shared<Assets::TextureLoadArgs>()) {}

  const std::shared_ptr<::Engine::Texture2D>& LoadedTexture() const override { return texture_; }
  void SetLoadedTexture(std::shared_ptr<::Engine::Texture2D> texture) override { texture_ = std::move(texture); }
  const std::shared_ptr<ITextureLoadArgs>& TextureLoadArgs() const override { return loadArgs_; }
  System::Event<ITextureRequest&>& ProgressUpdated() override { return progressUpdated_; }
  System::Event<ITextureRequest&>& Finished() override { return finished_; }

  void SetProgress(float progress) override;
  void CancelDownload() override;

 protected:
  void OnFinished() override;

 private:
  std::shared_ptr<::Engine::Texture2D> texture_;
  std::shared_ptr<ITextureLoadArgs> loadArgs_;
  System::Event<ITextureRequest&> progressUpdated_;
  System::Event<ITextureRequest&> finished_;
};

class BundleRequest : public AssetRequest, public virtual IBundleRequest {
 public:
  BundleRequest() = default;

  const std::shared_ptr<::Engine::AssetBundle>& Bundle() const override { return bundle_; }
  void SetBundle(std::shared_ptr<::Engine::AssetBundle> bundle) override { bundle_ = std::move(bundle); }
  System::Event<IBundleRequest&>& ProgressUpdated() override { return progressUpdated_; }
  System::Event<IBundleRequest&>& Finished() override { return finished_; }

  void SetProgress(float progress) override;
  void CancelDownload() override;

 protected:
  void OnFinished() override;

 private:
  std::shared_ptr<::Engine::AssetBundle> bundle_;
  System::Event<IBundleRequest&> progressUpdated_;
  System::Event<IBundleRequest&> finished_;
};

}  // namespace Velmarin::Assets
