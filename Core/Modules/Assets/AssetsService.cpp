/*
 * Serves configured resources and temporary files named by URL, taking them from the streaming
 * assets, the persistent cache or a remote server. Initialize has to run first: it reads the
 * configuration node, which the resource calls go through, and cleans the cache. A configured
 * resource is resolved to one variant, whose required version decides whether a local copy will do
 * or a download starts. While that download runs, the variant's DownloadRequest holds it, which is
 * what the query, cancel and duplicate checks look at. Temporary files skip the variants and
 * depend only on the URL, the version and the cache sidecar.
 */
#include "Core/Modules/Assets/AssetsService.h"

#include <chrono>
#include <utility>

#include "Core/Modules/Assets/AssetBundleManagement/AssetsResourcesLoader.h"
#include "Core/Modules/Assets/AssetBundleManagement/AssetsUtility.h"
#include "Core/Modules/Assets/AssetBundleManagement/Cache.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/AssetBundle.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Assets {

namespace {

using AssetBundleManagement::AssetsUtility;
using AssetBundleManagement::Cache;
using Utility::FileUtility;
using Utility::TargetDirectory;

constexpr std::string_view AlreadyDownloadingError =
    "Another request is already downloading the resource variant. Check if any request is downloading the variant "
    "before starting the download. ";

// The leading space lets the result follow a quoted resource name directly: for "hd" a message
// reads Resource "map" variant "hd", and for an empty identifier just Resource "map".
std::string Label(const std::string& variantIdentifier) {
  if (variantIdentifier.empty()) return {};
  return System::Format(" variant \"{0}\"", variantIdentifier);
}

// A custom config counts only when its url is set, and then it replaces the node's config as a
// whole. The result refers into the node or the variant, so it must not outlive them.
const AssetsServerConfig& ServerConfigOf(const AssetsConfigNode& node, const AssetsResourceVariant& variant) {
  return variant.customServerConfig.url.empty() ? node.serverConfig : variant.customServerConfig;
}

std::string DownloadUrl(const AssetsConfigNode& node, const AssetsResourceVariant& variant) {
  return AssetsUtility::CombineUri(ServerConfigOf(node, variant).url, variant.serverRelativePath);
}

// The variant of a node by identifiers, found again when a download reports (the node's
// lists may have changed meanwhile); null when it is gone.
AssetsResourceVariant* FindVariant(AssetsConfigNode& node, const std::string& resourceId, const std::string& variantId,
                                   bool hasVariants) {
  for (AssetsResource& resource : node.resources) {
    if (resource.identifier != resourceId) continue;
    // Without variants the identifier is ignored and the default variant is the match. If the
    // resource has gained variants since the download began, that default is no longer what was
    // downloaded for, so nothing is returned.
    if (!hasVariants) return resource.HasVariants() ? nullptr : &resource.defaultVariant;
    for (AssetsResourceVariant& variant : resource.variants)
      if (variant.identifier == variantId) return &variant;
    return nullptr;
  }
  return nullptr;
}

// Clears the variant's running download when it is still this request.
void ReleaseDownload(const std::shared_ptr<AssetsConfigNode>& node, const std::string& resourceId,
                     const std::string& variantId, bool hasVariants, const std::shared_ptr<AssetRequest>& request) {
  // The comparison with the request protects a newer download: if the slot has since been taken by
  // another request, a late report from the old one must not clear it.
  if (AssetsResourceVariant* variant = FindVariant(*node, resourceId, variantId, hasVariants);
      variant && variant->DownloadRequest == request)
    variant->DownloadRequest = nullptr;
}

// The former location of a variant's file, or none when its server path would leave the
// cache (logged).
std::optional<std::string> FormerLocation(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  if (variant.serverRelativePath.empty()) return std::nullopt;
  try {
    // The refusal arrives as an exception and ends here, so one bad server path in the
    // configuration neither stops the start-up clean-up nor fails a load that can still use
    // another source.
    return AssetsUtility::GetFilePathInCache(variant.serverRelativePath);
  } catch (const System::ArgumentException& e) {
    Log::ErrorFormat("Resource \"{0}\"{1}: refused server path '{2}': {3}", resource.identifier,
                     Label(variant.identifier), variant.serverRelativePath, e.Message());
    return std::nullopt;
  }
}

// A shipped copy may be newer than required but never older: with requiredVersion 3, shipped
// versions 3 and 4 pass and 2 does not. The version is compared first, so the file system is asked
// only when the answer still depends on it.
bool StreamingCopyUsable(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  if (variant.streamingAssetsPath.empty()) return false;
  if (!AssetsUtility::IsSafeRelativePath(variant.streamingAssetsPath)) {
    Log::ErrorFormat("Resource \"{0}\"{1}: refused streaming assets path '{2}': it leaves the streaming assets.",
                     resource.identifier, Label(variant.identifier), variant.streamingAssetsPath);
    return false;
  }
  return variant.versionInStreamingAssets >= variant.requiredVersion &&
         FileUtility::FileExists(variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
}

}  // namespace

AssetsService::AssetsService() = default;
AssetsService::~AssetsService() = default;

// The order matters: the node is put in place and its values corrected before ClearCache runs,
// because the clean-up reads both the resource list and the retention from it.
void AssetsService::Initialize() {
  std::shared_ptr<AssetsConfigNode> node;
  // A missing config or a missing node is not an error: the service then runs on a
  // default-constructed node, so configNode_ is set in every case once this step is over.
  if (const auto& config = Core::Config()) {
    node = config->GetDeserializedPropertyTree<AssetsConfigNode>(AssetsConfigNode::ConfigKey);
  }
  configNode_ = node ? std::move(node) : std::make_shared<AssetsConfigNode>();
  // Values no download or clean-up can work with come from a broken node: use the defaults.
  if (configNode_->timeout < 1) {
    Log::WarningFormat("Invalid assets download timeout {0} ms in the configuration; using {1} ms.", configNode_->timeout,
                       AssetsConfigNode::DefaultTimeout);
    configNode_->timeout = AssetsConfigNode::DefaultTimeout;
  }
  // Only negative values are replaced. A retention of 0 days is accepted and passed on to the
  // clean-up as it is.
  if (configNode_->temporaryResourcesRetention < 0) {
    Log::WarningFormat("Invalid temporary resources retention {0} days in the configuration; using {1} days.",
                       configNode_->temporaryResourcesRetention, AssetsConfigNode::DefaultTemporaryResourcesRetention);
    configNode_->temporaryResourcesRetention = AssetsConfigNode::DefaultTemporaryResourcesRetention;
  }
  // The host is handed to the resource loader with each load. The one offered by Core is
  // preferred, and the registered service is asked only when there is none.
  host_ = Core::BehaviourHost();
  if (!host_) host_ = Core::GetService<Engine::IBehaviourHostService>();
  // Default variants added before this call are lost, so they have to be added after
  // initialization.
  defaultVariants_.clear();
  ClearCache();
}

// Downloads are cancelled while the node is still set, since CancelAllDownloads reaches it through
// Node(), which throws without one. The check on configNode_ makes a repeated call, or one without
// Initialize, pass quietly. Callbacks of downloads still under way hold their own reference to the
// node, so dropping it here does not pull it away from them.
void AssetsService::Deinitialize() {
  defaultVariants_.clear();
  if (configNode_) CancelAllDownloads();
  configNode_ = nullptr;
  host_ = nullptr;
}

// The single gate to the configuration for public calls: used before Initialize or after
// Deinitialize, it throws instead of dereferencing null.
AssetsConfigNode& AssetsService::Node() {
  if (!configNode_) throw System::InvalidOperationException("The assets service is not initialized.");
  return *configNode_;
}

// With a variant given, exactly that one is asked for; without one, the choice is made from the
// default variants. The returned pointers lead into the node's lists and hold only while those
// lists stay unchanged, so use them within the current call and keep identifiers for anything that
// runs later.
AssetsService::Target AssetsService::Resolve(const std::string& resource, const Variant& variant) {
  AssetsResource& found = Node().FindResource(resource);
  AssetsResourceVariant& chosen = variant ? found.GetVariant(*variant) : found.GetVariant(defaultVariants_);
  return Target{&found, &chosen};
}

// Builds the list of paths to keep, and the cache then deletes configured-resource files that are
// not on it. A variant can add two entries, its current path and its former one. Leaving out a
// path that is still in use means that file is deleted at the next start.
void AssetsService::ClearCache() {
  std::vector<std::string> configured;
  for (AssetsResource& resource : configNode_->resources) {
    for (AssetsResourceVariant* variant : resource.GetVariants()) {
      try {
        configured.push_back(AssetsUtility::GetVariantCachePath(resource.identifier, variant->identifier));
      } catch (const System::ArgumentException& e) {
        Log::ErrorFormat("Refused assets resource \"{0}\"{1} of the configuration: {2}", resource.identifier,
                         Label(variant->identifier), e.Message());
        // An entry with a refused identifier is skipped entirely, so its former location is not
        // put on the keep list either.
        continue;
      }
      // A copy at the variant's former location is moved to its path by the first load or
      // download, so the clean-up must not take it away first.
      if (const std::optional<std::string> former = FormerLocation(resource, *variant)) configured.push_back(*former);
    }
  }
  Cache::RemoveUnusedFiles(configured, configNode_->TemporaryResourcesRetentionTimeSpan(),
                           std::chrono::system_clock::now());
}

// Appends without looking for duplicates. The list is used only when a call names no variant.
void AssetsService::AddDefaultVariant(const std::string& variantIdentifier) {
  defaultVariants_.push_back(variantIdentifier);
}

bool AssetsService::IsDownloadingResource(const std::string& resource, const Variant& variant) {
  return Resolve(resource, variant).variant->IsDownloading();
}

// Null when no download is registered for the variant.
std::shared_ptr<IAssetRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource,
                                                                        const Variant& variant) {
  return Resolve(resource, variant).variant->DownloadRequest;
}

void AssetsService::CancelDownload(const std::string& resource, const Variant& variant) {
  const Target target = Resolve(resource, variant);
  // The shared copy keeps the request alive through the cancellation, even if the variant's slot
  // is cleared meanwhile.
  const std::shared_ptr<AssetRequest> request = target.variant->DownloadRequest;
  if (!request) {
    if (variant) {
      Log::WarningFormat("There is no asset download request being active for the resource: {0} with variant {1}.",
                         resource, *variant);
    } else {
      Log::WarningFormat("There is no asset download request being active for the resource: {0}.", resource);
    }
    return;
  }
  // A registered request in any other state is left alone, without a warning.
  if (request->State() == AssetRequestState::Downloading) request->CancelDownload();
}

// Throws when the service is not initialized, which is why Deinitialize checks the node before
// calling it.
void AssetsService::CancelAllDownloads() {
  for (AssetsResource& resource : Node().resources) {
    for (AssetsResourceVariant* variant : resource.GetVariants()) {
      const std::shared_ptr<AssetRequest> request = variant->DownloadRequest;
      if (request && request->State() == AssetRequestState::Downloading) request->CancelDownload();
    }
  }
}

// A usable streaming copy answers the question without looking at the cache. This method only
// looks and moves nothing, so a cached copy at the former location does not count until a load or
// download has moved it.
bool AssetsService::IsResourceUpToDate(const std::string& resource, const Variant& variant) {
  const Target target = Resolve(resource, variant);
  if (StreamingCopyUsable(*target.resource, *target.variant)) return true;
  return Cache::IsCachedVersionUpToDate(
      AssetsUtility::GetVariantCachePath(target.resource->identifier, target.variant->identifier),
      target.variant->requiredVersion);
}

// Removes the cached copy only, along with directories left empty above it. A copy in the
// streaming assets stays, so the resource can still count as up to date afterwards.
void AssetsService::DeleteCachedResource(const std::string& resource, const Variant& variant) {
  const Target target = Resolve(resource, variant);
  Cache::DeleteFile(AssetsUtility::GetVariantCachePath(target.resource->identifier, target.variant->identifier), true);
}

// True means that an up-to-date copy now lies at variantPath, so callers can load from there
// without checking the cache again.
bool AssetsService::MoveFromFormerLocation(const Target& target, const std::string& variantPath) {
  const std::optional<std::string> former = FormerLocation(*target.resource, *target.variant);
  // An outdated copy is not worth moving: with requiredVersion 5 and a sidecar saying 4, the file
  // stays where it is and the caller goes on to its own cache check or a download.
  if (!former || !Cache::IsCachedVersionUpToDate(*former, target.variant->requiredVersion)) return false;
  // When both paths are the same the file is already in place. Asking for a move would be refused,
  // because the destination is occupied by the file itself.
  if (*former == variantPath) return true;
  Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", target.resource->identifier,
                  Label(target.variant->identifier));
  if (Cache::MoveFile(*former, variantPath, Cache::CacheTargetDirectory)) return true;
  // The move was refused (an occupied path, a failure): the copy is not where it is looked for.
  Log::WarningFormat("Could not move resource \"{0}\"{1} to the new path; it will be downloaded again.",
                     target.resource->identifier, Label(target.variant->identifier));
  return false;
}

// Tries the sources from cheapest to dearest: streaming assets, then the cache including the
// former location, then the server. The request is the only channel for the outcome, so a refusal
// is also reported through it and may be finished before this method returns.
void AssetsService::LoadResource(const std::shared_ptr<AssetRequest>& request, const Target& target) {
  const AssetsResource& resource = *target.resource;
  const AssetsResourceVariant& variant = *target.variant;
  const std::string label = Label(variant.identifier);
  if (StreamingCopyUsable(resource, variant)) {
    // A newer shipped copy is only worth a warning; it is still the one that gets loaded.
    if (variant.requiredVersion < variant.versionInStreamingAssets) {
      Log::WarningFormat(
          "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected error in "
          "future updates.",
          resource.identifier, label);
    }
    Log::InfoFormat("Loading resource \"{0}\"{1} from streaming assets...", resource.identifier, label);
    AssetsResourcesLoader::LoadResourceFromFile(request, variant.streamingAssetsPath, TargetDirectory::StreamingAssets,
                                                host_);
    return;
  }
  const std::string variantPath = AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier);
  // The former location goes first, and a successful move makes the second check unnecessary. If
  // variantPath is already occupied the move is refused, and the copy there is judged by its own
  // version.
  const bool upToDate =
      MoveFromFormerLocation(target, variantPath) || Cache::IsCachedVersionUpToDate(variantPath, variant.requiredVersion);
  if (!upToDate) {
    // Only one download per variant may run, since both would write to the same cache path.
    // Status, state and error are set before Finish so that the outcome is complete when the
    // request ends.
    if (variant.IsDownloading()) {
      request->SetStatusCode(AssetsRequestStatusCode::AlreadyDownloading);
      request->SetState(AssetRequestState::Idle);
      request->SetError(std::string(AlreadyDownloadingError));
      request->Finish(false);
      return;
    }
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource.identifier, label);
    DownloadAndLoadVariant(request, target);
    return;
  }
  Log::InfoFormat("Loading resource \"{0}\"{1} from local cache...", resource.identifier, label);
  AssetsResourcesLoader::LoadResourceFromFile(request, variantPath, TargetDirectory::PersistentDataPath, host_);
}

// Downloads to the variant's cache path and then loads from it with the same request. The request
// therefore stays open when the download succeeds, and the loader takes it from there; only a
// failed download finishes it here.
void AssetsService::DownloadAndLoadVariant(const std::shared_ptr<AssetRequest>& request, const Target& target) {
  const std::string url = DownloadUrl(Node(), *target.variant);
  const std::string variantPath =
      AssetsUtility::GetVariantCachePath(target.resource->identifier, target.variant->identifier);
  request->SetState(AssetRequestState::Downloading);
  // Registered before StartDownload, so that a download reporting at once still finds its own
  // request to release.
  target.variant->DownloadRequest = request;
  auto download =
      std::make_shared<AssetFileDownloadRequest>(url, variantPath, target.variant->requiredVersion, Node().timeout);
  // Cache lookups for variants ask for the data file at variantPath itself, without an extension,
  // so the download has to be stored under exactly that name.
  download->SetStoreWithoutExtension(true);
  request->SetFileDownloadRequest(download);
  // The callbacks can run after this call, even after Deinitialize, so they capture the node,
  // identifiers and host by value. Capturing the target's pointers or this would leave them
  // dangling once the lists or the service are gone.
  const std::shared_ptr<AssetsConfigNode> node = configNode_;
  const std::string resourceId = target.resource->identifier;
  const std::string variantId = target.variant->identifier;
  const bool hasVariants = target.resource->HasVariants();
  const auto host = host_;
  // Progress alone does not keep the request alive; the two outcome callbacks hold it strongly
  // because they still have to finish it.
  std::weak_ptr<AssetRequest> weak = request;
  download->StartDownload(
      [weak](float progress) {
        if (auto r = weak.lock(); r && !r->IsDone()) r->SetProgress(progress);
      },
      [=](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
        // Released before anything else happens to the request, so that code reacting to its end
        // can start a new download of this variant without being refused as already downloading.
        ReleaseDownload(node, resourceId, variantId, hasVariants, request);
        if (request->IsDone()) return;  // cancelled meanwhile
        // The location reported by the download is preferred, and variantPath, where it was told
        // to store the file, is the fallback.
        AssetsResourcesLoader::LoadResourceFromFile(request, done->DownloadedFileLocation().value_or(variantPath),
                                                    TargetDirectory::PersistentDataPath, host);
      },
      [=](const std::shared_ptr<IAssetFileDownloadRequest>& failed) {
        ReleaseDownload(node, resourceId, variantId, hasVariants, request);
        if (request->IsDone()) return;
        request->SetError(failed->Error());
        request->SetStatusCode(failed->StatusCode());
        request->SetState(AssetRequestState::Idle);
        request->Finish(false);
      });
}

// Brings a variant into the cache without loading it. Streaming assets are not considered, so a
// download can start even when a shipped copy would satisfy LoadResource. When the cache is
// already current, or a download is already running, the callbacks run before this method returns.
void AssetsService::DownloadResource(const std::string& resource, const Variant& variant,
                                     ProgressCallback progressChangedTo, DownloadCallback succeeded,
                                     DownloadCallback failed) {
  const Target target = Resolve(resource, variant);
  AssetsConfigNode& node = Node();
  const std::string url = DownloadUrl(node, *target.variant);
  const std::string variantPath =
      AssetsUtility::GetVariantCachePath(target.resource->identifier, target.variant->identifier);
  const std::string label = Label(target.variant->identifier);
  const std::uint32_t version = target.variant->requiredVersion;
  // The cache is checked first here, so the former location is touched only when variantPath has
  // no current copy.
  const bool upToDate =
      Cache::IsCachedVersionUpToDate(variantPath, version) || MoveFromFormerLocation(target, variantPath);
  if (!upToDate) {
    if (target.variant->IsDownloading()) {
      // The refusal gets a request object of its own, which leaves the running download and its
      // registration untouched. Progress is set to 1 before the failure is reported, so a progress
      // display does not stay open.
      auto refused = std::make_shared<AssetFileDownloadRequest>(url, variantPath, version, node.timeout);
      refused->Fail(AssetsRequestStatusCode::AlreadyDownloading, std::string(AlreadyDownloadingError));
      if (progressChangedTo) progressChangedTo(1.0f);
      if (failed) failed(refused);
      return;
    }
    // This request loads nothing; it stands for the download in the variant's slot, so that
    // IsDownloadingResource, GetCurrentDownloadRequest and CancelDownload work as they do for a
    // load.
    auto request = std::make_shared<AssetRequest>();
    request->SetState(AssetRequestState::Downloading);
    target.variant->DownloadRequest = request;
    auto download = std::make_shared<AssetFileDownloadRequest>(url, variantPath, version, node.timeout);
    download->SetStoreWithoutExtension(true);
    request->SetFileDownloadRequest(download);
    const std::shared_ptr<AssetsConfigNode> held = configNode_;
    const std::string resourceId = target.resource->identifier;
    const std::string variantId = target.variant->identifier;
    const bool hasVariants = target.resource->HasVariants();
    std::weak_ptr<AssetRequest> weak = request;
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resourceId, label);
    // The request is finished from the download's own outcome, once the file is in place.
    download->StartDownload(
        [weak, progressChangedTo](float progress) {
          if (auto r = weak.lock(); r && !r->IsDone()) r->SetProgress(progress);
          if (progressChangedTo) progressChangedTo(progress);
        },
        [=](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
          ReleaseDownload(held, resourceId, variantId, hasVariants, request);
          // A request that was cancelled is already done and must not be finished a second time.
          // The caller's callback below is outside this check and runs whenever the download
          // reports.
          if (!request->IsDone()) {
            request->SetStatusCode(AssetsRequestStatusCode::Success);
            request->Finish(true);
          }
          if (succeeded) succeeded(done);
        },
        [=](const std::shared_ptr<IAssetFileDownloadRequest>& done) {
          ReleaseDownload(held, resourceId, variantId, hasVariants, request);
          // Error, status and state are copied over before Finish, so the tracking request ends
          // with the same outcome as the download.
          if (!request->IsDone()) {
            request->SetError(done->Error());
            request->SetStatusCode(done->StatusCode());
            request->SetState(AssetRequestState::Idle);
            request->Finish(false);
          }
          if (failed) failed(done);
        });
    return;
  }
  // Nothing is transferred in this case. The request object exists so that the success callback
  // receives the same type as after a real download, and it is finalized before being handed over.
  auto cached = std::make_shared<AssetFileDownloadRequest>(url, variantPath, version, node.timeout);
  if (progressChangedTo) progressChangedTo(1.0f);
  cached->Finalize(true);
  if (succeeded) succeeded(cached);
}

void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                              ProgressCallback progressChangedTo, DownloadCallback succeeded,
                                              DownloadCallback failed) {
  // Checked before Node() is touched, so an empty URL is reported through the failure callback
  // even when the service is not initialized.
  if (url.empty()) {
    Log::ErrorFormat("Invalid url `{0}`.", url);
    if (progressChangedTo) progressChangedTo(1.0f);
    if (failed) failed(std::make_shared<FailedProcessingAssetFileDownloadRequest>(url));
    return;
  }
  const std::int32_t timeout = Node().timeout;
  bool upToDate = false;
  // Finding a current file also refreshes its access time, so files in regular use outlast the
  // retention period.
  const std::optional<std::string> path = Cache::GetCachedFilePathForUrl(url, resourceVersion, upToDate);
  if (upToDate && path) {
    if (progressChangedTo) progressChangedTo(1.0f);
    auto cached = std::make_shared<AssetFileDownloadRequest>(url, *path, resourceVersion, timeout);
    cached->Finalize(true);
    if (succeeded) succeeded(cached);
    return;
  }
  Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
  // Always the extension-less base: the commit replaces a stale copy of any extension.
  auto download = std::make_shared<AssetFileDownloadRequest>(url, AssetsUtility::GetTemporaryCacheBasePathForUrl(url),
                                                             resourceVersion, timeout);
  // The callbacks are handed straight to the download. Temporary files have no variant, so there
  // is no slot to register or release.
  download->StartDownload(std::move(progressChangedTo), std::move(succeeded), std::move(failed));
}

// Not a pure query: a file found to be up to date has its access time refreshed, which postpones
// its removal by the clean-up.
bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) {
  bool upToDate = false;
  (void)Cache::GetCachedFilePathForUrl(url, resourceVersion, upToDate);
  return upToDate;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
  std::shared_ptr<AssetBundleManagement::AssetMetadata> metadata;
  Cache::DeleteFile(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), true);
}

// Only computes where the cached file belongs. A path comes back whether or not a file is there,
// and whatever its version.
std::string AssetsService::GetCachedResourcePath(const std::string& resource, const Variant& variant) {
  const Target target = Resolve(resource, variant);
  return FileUtility::GetGlobalPathToFile(
      AssetsUtility::GetVariantCachePath(target.resource->identifier, target.variant->identifier),
      Cache::CacheTargetDirectory);
}

std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
  std::shared_ptr<AssetBundleManagement::AssetMetadata> metadata;
  const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(url, metadata);
  // No metadata means there is no usable cached copy, hence no path. The version is not compared,
  // so the path may lead to an outdated file.
  if (!metadata) return std::nullopt;
  return FileUtility::GetGlobalPathToFile(path, Cache::CacheTargetDirectory);
}

// The handlers are attached before LoadResource because the request can finish inside that call,
// for example when the variant is already downloading. For the same reason a handler may run
// before the caller has received the returned request.
std::shared_ptr<ITextureRequest> AssetsService::LoadTexture(const std::string& resource, const Variant& variant,
                                                            TextureHandler ended, TextureHandler progressUpdated) {
  const Target target = Resolve(resource, variant);
  auto request = std::make_shared<TextureRequest>();
  if (ended) request->Finished().Add(std::move(ended));
  if (progressUpdated) request->ProgressUpdated().Add(std::move(progressUpdated));
  LoadResource(request, target);
  return request;
}

std::shared_ptr<ITextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url,
                                                                     std::uint32_t resourceVersion,
                                                                     std::shared_ptr<ITextureLoadArgs> loadArgs,
                                                                     TextureHandler ended,
                                                                     TextureHandler progressUpdated) {
  auto request = std::make_shared<TextureRequest>(std::move(loadArgs));
  if (ended) request->Finished().Add(std::move(ended));
  if (progressUpdated) request->ProgressUpdated().Add(std::move(progressUpdated));
  LoadTemporaryResource(request, url, resourceVersion);
  return request;
}

std::shared_ptr<IBundleRequest> AssetsService::LoadBundle(const std::string& resource, const Variant& variant,
                                                          BundleHandler ended, BundleHandler progressUpdated) {
  const Target target = Resolve(resource, variant);
  auto request = std::make_shared<BundleRequest>();
  if (ended) request->Finished().Add(std::move(ended));
  if (progressUpdated) request->ProgressUpdated().Add(std::move(progressUpdated));
  const std::string& name = target.variant->resourceName;
  // A bundle already in memory under the variant's resourceName is reused, with no access to disk
  // or network and no version check. An empty name skips the search, since it identifies no
  // particular bundle.
  if (!name.empty()) {
    for (const auto& bundle : ::Engine::AssetBundle::GetAllLoadedAssetBundles()) {
      if (bundle->GetName() != name) continue;
      Log::InfoFormat("Loading asset bundle \"{0}\" from memory...", name);
      // The bundle is set before Finish so that the request is complete when it ends, which here
      // is before the caller gets it back.
      request->SetBundle(bundle);
      request->Finish(true);
      return request;
    }
  }
  LoadResource(request, target);
  return request;
}

// There is no search among the loaded bundles as in LoadBundle, because a URL carries no
// configured resourceName to compare.
std::shared_ptr<IBundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url,
                                                                   std::uint32_t resourceVersion, BundleHandler ended,
                                                                   BundleHandler progressUpdated) {
  auto request = std::make_shared<BundleRequest>();
  if (ended) request->Finished().Add(std::move(ended));
  if (progressUpdated) request->ProgressUpdated().Add(std::move(progressUpdated));
  LoadTemporaryResource(request, url, resourceVersion);
  return request;
}

// Shared by the temporary texture and bundle loads, which attach their handlers before calling it.
// It either loads the cached file or leaves both download and load to the loader, and the outcome
// is reported through the request.
void AssetsService::LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                          std::uint32_t version) {
  const std::int32_t timeout = Node().timeout;
  bool upToDate = false;
  const std::optional<std::string> path = Cache::GetCachedFilePathForUrl(url, version, upToDate);
  // A path alone is not enough: a cached file with an older version than asked for also has one,
  // and it has to be downloaded again.
  if (upToDate && path) {
    Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, *path);
    AssetsResourcesLoader::LoadResourceFromFile(request, *path, TargetDirectory::PersistentDataPath, host_);
    return;
  }
  Log::InfoFormat("Will download resource '{0}' from remote server.", url);
  AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(request, AssetsUtility::GetTemporaryCacheBasePathForUrl(url),
                                                           url, version, timeout, host_);
}

}  // namespace Velmarin::Assets
