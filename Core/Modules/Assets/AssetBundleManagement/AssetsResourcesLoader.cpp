/*
 * Turns a file, local or downloaded first, into a texture or an asset bundle and ends the request
 * with the outcome. A finished download is passed to LoadResourceFromFile, which chooses by the
 * request's dynamic type: textures are finished within the call, bundles are polled by a routine
 * on a host. Result or error and status code are set before Finish, so they are in place when the
 * request ends. A request can end while a download or bundle load is pending, so those steps check
 * IsDone before changing it.
 */
#include "Core/Modules/Assets/AssetBundleManagement/AssetsResourcesLoader.h"

#include <utility>

#include "Core/Modules/Assets/Requests/AssetFileDownloadRequest.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/AssetBundle.h"
#include "Platform/Engine/Rendering/ImageConversion.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Assets {

namespace {

using Utility::FileUtility;

constexpr std::string_view TextureLoadError = "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.";
constexpr std::string_view BundleLoadError =
    "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";
constexpr std::string_view BundleInterruptedError = "The asset bundle load was interrupted: the core is stopping.";

// An empty host selects the core's own. The result can still be null, which LoadBundleFromFile
// handles.
AssetsResourcesLoader::Host HostOr(const AssetsResourcesLoader::Host& host) {
  return host ? host : Core::BehaviourHost();
}

// "cache/img/icon.png" gives "icon.png" and "icon.png" stays as it is. Only the forward slash
// separates.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

::Engine::Routine LoadBundleRoutine(std::shared_ptr<BundleRequest> request, std::string path) {
  // Request and path are parameters by value because the coroutine outlives the call that created
  // it; references could dangle after the first suspension.
  std::shared_ptr<::Engine::AssetBundle::CreateRequest> load = ::Engine::AssetBundle::LoadFromFileAsync(path);
  // The order of the checks decides ties: a request that has already ended is left alone, and a
  // load that completes while the core is stopping is still delivered.
  for (;;) {
    if (request->IsDone()) co_return;
    if (load->IsDone()) {
      std::shared_ptr<::Engine::AssetBundle> bundle = load->GetAssetBundle();
      // Taken before the move below, which leaves the local pointer empty.
      const bool loaded = bundle != nullptr;
      request->SetBundle(std::move(bundle));
      if (loaded) {
        request->SetStatusCode(AssetsRequestStatusCode::Success);
      } else {
        request->SetError(std::string(BundleLoadError));
        request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
      }
      request->Finish(loaded);
      co_return;
    }
    if (Core::IsDeinitializing()) {
      // A bundle handed over at this point is unloaded, because the request ends without one.
      if (const auto pending = load->GetAssetBundle()) pending->Unload(false);
      request->SetProgress(0.0f);
      request->SetBundle(nullptr);
      // There is no bundle: the request cannot count as successful.
      request->SetError(std::string(BundleInterruptedError));
      request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
      request->Finish(false);
      co_return;
    }
    request->SetProgress(load->Progress());
    co_yield nullptr;
  }
}

}  // namespace

void AssetsResourcesLoader::LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request,
                                                 const std::string& relativePath, TargetDirectory root,
                                                 const Host& host) {
  request->SetState(AssetRequestState::Loading);
  if (auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
    LoadBundleFromFile(bundle, relativePath, root, host);
    return;
  }
  if (auto texture = std::dynamic_pointer_cast<TextureRequest>(request)) {
    LoadTexture(*texture, relativePath, root);
    return;
  }
  // Put back before the throw so that the rejected request does not stay in Loading. A new request
  // type needs its own branch above, or it ends here.
  request->SetState(AssetRequestState::Idle);
  Exceptions::Throw(
      System::ArgumentException("Unsupported AssetRequest type: " + request->GetType().FullName() + "."));
}

// Returns null both for missing bytes and for bytes that cannot be decoded; the request overload
// of LoadTexture reports both with the same error. An unsupported format only logs a warning, and
// decoding goes on.
std::shared_ptr<::Engine::Texture2D> AssetsResourcesLoader::DecodeTexture(
    const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& path, const ITextureLoadArgs& loadArgs) {
  if (!bytes) {
    Log::WarningFormat("Resource \"{0}\" is read as null, please check if file exist.", path);
    return nullptr;
  }
  if (!::Engine::SystemInfo::SupportsTextureFormat(loadArgs.Format())) {
    Log::WarningFormat("Current platform does not support this format {0}. The texture will be decompressed.",
                       loadArgs.Format());
  }
  const std::optional<::Engine::DecodedImage> image = ::Engine::ImageConversion::Decode(*bytes);
  if (!image) return nullptr;
  return ::Engine::Texture2D::Create(FileNameOf(path), image->width, image->height);
}

// Works without a request: the path must be global, and a null result is how the caller learns of
// a failure.
std::shared_ptr<::Engine::Texture2D> AssetsResourcesLoader::LoadTexture(const std::string& path,
                                                                       const ITextureLoadArgs& loadArgs) {
  return DecodeTexture(FileUtility::ReadBinaryFile(path, TargetDirectory::Global), path, loadArgs);
}

void AssetsResourcesLoader::LoadTexture(TextureRequest& request, const std::string& relativePath,
                                        TargetDirectory root) {
  std::string path;
  std::optional<std::vector<std::uint8_t>> bytes;
  // A download's destination is already a global path and is read as such. In the other branch the
  // global path serves only for logging and the texture's name, while the read itself uses the
  // relative path and root.
  if (const auto& download = request.FileDownloadRequest(); download && download->DestinationPath()) {
    path = *download->DestinationPath();
    bytes = FileUtility::ReadBinaryFile(path, TargetDirectory::Global);
  } else {
    path = FileUtility::GetGlobalPathToFile(relativePath, root);
    // Through the root, so that the file layer reads streaming assets where they are.
    bytes = FileUtility::ReadBinaryFile(relativePath, root);
  }
  // The request must carry its load arguments by now, since they are dereferenced here.
  std::shared_ptr<::Engine::Texture2D> texture = DecodeTexture(bytes, path, *request.TextureLoadArgs());
  if (texture) {
    request.SetLoadedTexture(std::move(texture));
    request.SetStatusCode(AssetsRequestStatusCode::Success);
    Log::InfoFormat("Loaded Texture from path {0}.", path);
    request.Finish(true);
  } else {
    request.SetError(std::string(TextureLoadError));
    request.SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
    request.Finish(false);
  }
}

void AssetsResourcesLoader::LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request,
                                               const std::string& relativePath, TargetDirectory root,
                                               const Host& host) {
  const Host runner = HostOr(host);
  // Without a host nothing would advance the routine, and the request would stay in Loading; it is
  // ended as failed at once.
  if (!runner) {
    request->SetError("No frame host is running to load the asset bundle.");
    request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
    request->Finish(false);
    return;
  }
  runner->StartRoutine(LoadBundleRoutine(request, FileUtility::GetGlobalPathToFile(relativePath, root)));
}

void AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                              const std::string& relativeSavePath,
                                                              const std::string& url, std::uint32_t version,
                                                              std::int32_t timeout, const Host& host) {
  request->SetState(AssetRequestState::Downloading);
  auto download = std::make_shared<AssetFileDownloadRequest>(url, relativeSavePath, version, timeout);
  // Attached before the download starts, so that the request already refers to it when a callback
  // runs. LoadTexture later takes the destination path from it.
  request->SetFileDownloadRequest(download);
  std::weak_ptr<AssetRequest> weak = request;
  download->StartDownload(
      [weak](float progress) {
        if (auto r = weak.lock(); r && !r->IsDone()) r->SetProgress(progress);
      },
      [request, host](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        // Cancelled meanwhile: the request has ended already.
        if (request->IsDone()) return;
        // A bundle is loaded from this location, resolved against the persistent data root. A
        // texture uses the download's destination path instead when there is one.
        LoadResourceFromFile(request, done->DownloadedFileLocation().value_or(std::string()),
                             TargetDirectory::PersistentDataPath, host);
      },
      [request](const std::shared_ptr<IAssetFileDownloadRequest>& failed) {
        if (request->IsDone()) return;
        // The download's own error and status code are passed on, so the request's owner sees why
        // the transfer failed and not a general load error.
        request->SetError(failed->Error());
        request->SetStatusCode(failed->StatusCode());
        request->SetState(AssetRequestState::Idle);
        request->Finish(false);
      });
}

}  // namespace Velmarin::Assets
