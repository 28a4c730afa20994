#pragma once
// Loading asset requests from local files, and the download-and-load of a temporary
// resource.
//
// - LoadResourceFromFile: state Loading; a TextureRequest is decoded at once (LoadTexture),
//   a BundleRequest by a routine on the frame host, one step per frame (LoadBundleFromFile);
//   any other request gets state Idle and the argument error "Unsupported AssetRequest type:
//   <full type name>." through Exceptions::Throw.
// - LoadTexture: the bytes of the request's downloaded file when it has a download, else of
//   the relative path under its root (streaming assets are read through the file layer, so
//   they are found inside the application package too); decoded as PNG or JPG into a
//   texture: status 0 and Finish(true), or status 200 "Requested texture cannot be loaded.
//   Make sure it is encoded as jpg or png." and Finish(false).
// - The bundle routine: an asynchronous engine load; each frame the progress follows the
//   load; once done, the bundle (status 0) or 200 "Requested asset bundle cannot be loaded.
//   Make sure it has not been loaded already."; when the core is stopping meanwhile, the
//   pending bundle is unloaded (objects taken from it stay) and the request fails with 200.
// - DownloadResourceFromRemoteAndLoad: state Downloading, an AssetFileDownloadRequest that
//   reports progress into the request, loads the downloaded file on success, and on failure
//   ends the request with the download's error and converted status. A request that was
//   cancelled meanwhile has already ended and is not ended again.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Core/Modules/Foundation/Utility/TargetDirectory.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"

namespace Velmarin::Assets {

class AssetsResourcesLoader {
 public:
  AssetsResourcesLoader() = delete;

  using TargetDirectory = Utility::TargetDirectory;
  using Host = std::shared_ptr<Engine::IBehaviourHostService>;

  // `host` runs bundle routines; null takes the core's frame host (Core.BehaviourHost).
  static void LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& relativePath,
                                   TargetDirectory root, const Host& host = nullptr);
  static void LoadTexture(TextureRequest& request, const std::string& relativePath, TargetDirectory root);
  // The texture of a file (absolute path), or null (logged as a warning when unreadable).
  static std::shared_ptr<::Engine::Texture2D> LoadTexture(const std::string& path, const ITextureLoadArgs& loadArgs);
  static void LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                                 TargetDirectory root, const Host& host = nullptr);
  static void DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                const std::string& relativeSavePath, const std::string& url,
                                                std::uint32_t version, std::int32_t timeout,
                                                const Host& host = nullptr);

 private:
  static std::shared_ptr<::Engine::Texture2D> DecodeTexture(const std::optional<std::vector<std::uint8_t>>& bytes,
                                                            const std::string& path, const ITextureLoadArgs& loadArgs);
};

}  // namespace Velmarin::Assets
