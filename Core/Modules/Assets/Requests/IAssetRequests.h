#pragma once
// The contracts of asset requests: what a caller holds while a resource is found,
// downloaded if needed and loaded (IAssetRequest and its texture and bundle forms), the
// load arguments of textures, and one file download into the asset cache
// (IAssetFileDownloadRequest, which the cross-promotion module reads). Header only: the
// locator and other modules name these without linking the assets module.
//
// Events pass the request itself. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/Assets/Requests/AssetsRequestStatusCode.h"
#include "Platform/Engine/AssetBundle.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Assets {

class IAssetRequest : public virtual System::Object {
 public:
  ~IAssetRequest() override = default;
  virtual AssetRequestState State() const = 0;
  virtual bool IsDone() const = 0;
  virtual bool IsSuccessful() const = 0;
  virtual const std::string& Error() const = 0;
  virtual void SetError(std::string error) = 0;
  virtual std::int32_t StatusCode() const = 0;
  virtual void SetStatusCode(std::int32_t code) = 0;
  virtual float Progress() const = 0;
  virtual void CancelDownload() = 0;
};

class ITextureLoadArgs : public virtual System::Object {
 public:
  ~ITextureLoadArgs() override = default;
  virtual std::int32_t Format() const = 0;
  virtual std::int32_t MipCount() const = 0;
  virtual bool Linear() const = 0;
};

class ITextureRequest : public virtual IAssetRequest {
 public:
  using Handler = std::function<void(ITextureRequest&)>;
  ~ITextureRequest() override = default;
  virtual const std::shared_ptr<::Engine::Texture2D>& LoadedTexture() const = 0;
  virtual void SetLoadedTexture(std::shared_ptr<::Engine::Texture2D> texture) = 0;
  virtual const std::shared_ptr<ITextureLoadArgs>& TextureLoadArgs() const = 0;
  virtual System::Event<ITextureRequest&>& ProgressUpdated() = 0;
  virtual System::Event<ITextureRequest&>& Finished() = 0;
};

class IBundleRequest : public virtual IAssetRequest {
 public:
  using Handler = std::function<void(IBundleRequest&)>;
  ~IBundleRequest() override = default;
  virtual const std::shared_ptr<::Engine::AssetBundle>& Bundle() const = 0;
  virtual void SetBundle(std::shared_ptr<::Engine::AssetBundle> bundle) = 0;
  virtual System::Event<IBundleRequest&>& ProgressUpdated() = 0;
  virtual System::Event<IBundleRequest&>& Finished() = 0;
};

class IAssetFileDownloadRequest : public virtual System::Object {
 public:
  using Callback = std::function<void(const std::shared_ptr<IAssetFileDownloadRequest>&)>;
  using ProgressCallback = std::function<void(float)>;

  ~IAssetFileDownloadRequest() override = default;
  virtual bool IsDone() const = 0;
  virtual bool IsSuccessful() const = 0;
  virtual std::int32_t StatusCode() const = 0;
  virtual void SetStatusCode(std::int32_t code) = 0;
  virtual std::string Error() const = 0;
  // Absolute; the data file's path once the download succeeded.
  virtual std::optional<std::string> DestinationPath() const = 0;
  // Relative to the persistent-data root; set once the download succeeded.
  virtual std::optional<std::string> DownloadedFileLocation() const = 0;
  virtual std::string FileUrl() const = 0;
  virtual void StartDownload(ProgressCallback progressChangedTo, Callback succeeded, Callback failed) = 0;
  virtual void StartDownload() = 0;
  virtual void CancelDownload() = 0;
};

}  // namespace Velmarin::Assets
