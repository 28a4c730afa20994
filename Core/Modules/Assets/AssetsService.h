#pragma once
// The assets service: downloads remote files into the asset cache (AssetBundleManagement)
// and loads them as textures or asset bundles. Behind the slot IAssetsService
// (`Core.Assets`); a synchronous core service that requires the frame host.
//
// Two kinds of resources:
// - configured ones, named in the node "CoreAssets" (AssetsConfigNode), one file per
//   variant under "AssetBundles", stored without an extension so that the up-to-date check
//   finds them (a download of a configured resource ignores the server's Content-Type);
// - temporary ones, addressed by URL and version, under "Temp" with the extension chosen
//   from the Content-Type, removed once unused for the retention period.
//
// Start: reads the node (a default one when the configuration has none), empties the
// default-variant list and cleans the cache (files of resources the node no longer names,
// temporary files past the retention, downloads an earlier run left staged). Stop: empties
// the default-variant list and cancels the configured downloads. Temporary downloads are
// not tracked and run to their end.
//
// Loading a configured variant: the streaming-assets copy when it is usable (path set,
// version at least the required one, file present), else the cached copy (moved first
// from the variant's former location "AssetBundles/<serverRelativePath>" when only that one
// is up to date), else a download; while a variant downloads, a second load ends at once
// with 402. Downloads are staged and committed by the cache, so a failed download keeps
// the copy cached before. Identifiers and paths of the configuration that would leave the
// cache or the streaming assets ("..", rooted paths) are refused with an error: the
// operations naming them throw System::ArgumentException, and the clean-up skips them.
//
// Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Assets/Config/AssetsConfigNode.h"
#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/Assets/Requests/AssetFileDownloadRequest.h"
#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"

namespace Velmarin::Assets {

class AssetsService : public CoreService, public virtual IAssetsService {
 public:
  AssetsService();
  ~AssetsService() override;

  using IAssetsService::CancelDownload;
  using IAssetsService::DeleteCachedResource;
  using IAssetsService::DownloadResource;
  using IAssetsService::GetCachedResourcePath;
  using IAssetsService::GetCurrentDownloadRequest;
  using IAssetsService::IsDownloadingResource;
  using IAssetsService::IsResourceUpToDate;
  using IAssetsService::LoadBundle;
  using IAssetsService::LoadTemporaryBundle;
  using IAssetsService::LoadTemporaryTexture;
  using IAssetsService::LoadTexture;

  void AddDefaultVariant(const std::string& variantIdentifier) override;
  std::vector<std::string>& GetDefaultVariants() override { return defaultVariants_; }

  bool IsDownloadingResource(const std::string& resource, const Variant& variant) override;
  std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(const std::string& resource, const Variant& variant) override;
  void CancelDownload(const std::string& resource, const Variant& variant) override;
  bool IsResourceUpToDate(const std::string& resource, const Variant& variant) override;
  void DeleteCachedResource(const std::string& resource, const Variant& variant) override;
  void DownloadResource(const std::string& resource, const Variant& variant, ProgressCallback progressChangedTo,
                        DownloadCallback succeeded, DownloadCallback failed) override;

  void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                 ProgressCallback progressChangedTo, DownloadCallback succeeded,
                                 DownloadCallback failed) override;
  bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) override;
  void DeleteTemporaryResource(const std::string& url) override;

  std::string GetCachedResourcePath(const std::string& resource, const Variant& variant) override;
  std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) override;

  std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource, const Variant& variant,
                                               TextureHandler ended, TextureHandler progressUpdated) override;
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                        std::shared_ptr<ITextureLoadArgs> loadArgs,
                                                        TextureHandler ended, TextureHandler progressUpdated) override;
  std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource, const Variant& variant, BundleHandler ended,
                                             BundleHandler progressUpdated) override;
  std::shared_ptr<IBundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                      BundleHandler ended, BundleHandler progressUpdated) override;

  // Cancels the download of every configured variant that has one.
  void CancelAllDownloads();
  // The node in use (null while stopped).
  const std::shared_ptr<AssetsConfigNode>& ConfigNode() const { return configNode_; }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  struct Target {
    AssetsResource* resource;
    AssetsResourceVariant* variant;
  };

  AssetsConfigNode& Node();
  Target Resolve(const std::string& resource, const Variant& variant);
  void ClearCache();
  void LoadResource(const std::shared_ptr<AssetRequest>& request, const Target& target);
  void DownloadAndLoadVariant(const std::shared_ptr<AssetRequest>& request, const Target& target);
  void LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                             std::uint32_t version);
  // Moves the variant's copy from its former location when only that one is up to date;
  // true when the variant path holds an up-to-date copy afterwards.
  bool MoveFromFormerLocation(const Target& target, const std::string& variantPath);

  std::shared_ptr<AssetsConfigNode> configNode_;
  std::vector<std::string> defaultVariants_;
  std::shared_ptr<Engine::IBehaviourHostService> host_;
};

}  // namespace Velmarin::Assets
