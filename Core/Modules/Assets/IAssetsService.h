/*
 * Defines what callers can ask of the assets service and supplies the convenience overloads around
 * it. An implementation overrides the pure virtual operations; the other forms fill in a missing
 * variant, load arguments or handlers and end in one of those. Checking, deleting and downloading
 * a bundle go to the general resource operations, so only loading differs between textures and
 * bundles. The contract holds no data of its own. An overriding class hides the inherited
 * overloads of the same name, so it has to bring them back with using declarations, as
 * AssetsService does.
 */
#pragma once
// The assets service's contract, a configurable slot of the core
// ("servicesFacade/servicesConfig/assetsServiceType", default "Velmarin.Assets.AssetsService";
// a failed start fails the core), bound to `Core.Assets`.
//
//   auto assets = Core::Assets();
//   assets->DownloadTemporaryResource(url, 1, nullptr, onDownloaded, onFailed);
//   assets->LoadTexture("icons", "hd", [](ITextureRequest& r) { ... });
//
// Resources are named by identifier. Forms without a variant use the resource's default
// variant: its only one when it has no variants, else the first of its variants whose
// identifier is in the default-variant list. Unknown resources or variants, a resource
// whose variants match no default variant, and an empty server URL are misuse: the
// operations throw System::ArgumentException. Download and load outcomes arrive as
// finished requests (see AssetRequest, AssetFileDownloadRequest); cache hits call back
// inside the call, downloads on the main thread after the download.
//
// Header only: the locator names the contract without linking the assets module. The
// shorter forms forward to the virtual ones. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Assets/Requests/IAssetRequests.h"
#include "Core/Modules/Assets/Requests/TextureLoadArgs.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Assets {

// ICoreService is a virtual base so that an implementation which also reaches it virtually along
// another path holds a single ICoreService part.
class IAssetsService : public virtual ICoreService {
 public:
  using Variant = std::optional<std::string>;
  using TextureHandler = ITextureRequest::Handler;
  using BundleHandler = IBundleRequest::Handler;
  using ProgressCallback = IAssetFileDownloadRequest::ProgressCallback;
  using DownloadCallback = IAssetFileDownloadRequest::Callback;

  ~IAssetsService() override = default;

  // ---- Default variants
  virtual void AddDefaultVariant(const std::string& variantIdentifier) = 0;
  // Returns the list itself, not a copy: AssetsService hands out its own member, so edits through
  // the reference change which variant later calls without a variant resolve to. The order of
  // entries has no effect, because the resource's own variants are walked in their order and each
  // is looked up here.
  virtual std::vector<std::string>& GetDefaultVariants() = 0;

  // ---- Downloads of configured resources
  virtual bool IsDownloadingResource(const std::string& resource, const Variant& variant) = 0;
  // std::nullopt stands for "no variant named" throughout this contract; the implementation then
  // resolves the default variant.
  bool IsDownloadingResource(const std::string& resource) { return IsDownloadingResource(resource, std::nullopt); }
  // The request belongs to the variant, which has room for one at a time
  // (AssetsResourceVariant::DownloadRequest, null when idle). A resource with several variants can
  // therefore have several downloads, one per variant.
  virtual std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                   const Variant& variant) = 0;
  std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(const std::string& resource) {
    return GetCurrentDownloadRequest(resource, std::nullopt);
  }
  // Stops the download of one variant only. Downloads started by URL have no counterpart to this
  // in the contract.
  virtual void CancelDownload(const std::string& resource, const Variant& variant) = 0;
  void CancelDownload(const std::string& resource) { CancelDownload(resource, std::nullopt); }
  virtual bool IsResourceUpToDate(const std::string& resource, const Variant& variant) = 0;
  bool IsResourceUpToDate(const std::string& resource) { return IsResourceUpToDate(resource, std::nullopt); }
  virtual void DeleteCachedResource(const std::string& resource, const Variant& variant) = 0;
  void DeleteCachedResource(const std::string& resource) { DeleteCachedResource(resource, std::nullopt); }
  // The two outcome callbacks have the same type, so swapping them still compiles; success comes
  // before failure. The shorter forms pass empty callbacks, so an implementation has to accept all
  // three being empty.
  virtual void DownloadResource(const std::string& resource, const Variant& variant, ProgressCallback progressChangedTo,
                                DownloadCallback succeeded, DownloadCallback failed) = 0;
  void DownloadResource(const std::string& resource) { DownloadResource(resource, std::nullopt, {}, {}, {}); }
  void DownloadResource(const std::string& resource, const std::string& variant) {
    // The string converts to Variant by itself here, because only the virtual form takes five
    // arguments.
    DownloadResource(resource, variant, {}, {}, {});
  }
  void DownloadResource(const std::string& resource, ProgressCallback progressChangedTo, DownloadCallback succeeded,
                        DownloadCallback failed) {
    // The callbacks arrive by value and are moved on, which spares a second copy of whatever they
    // captured.
    DownloadResource(resource, std::nullopt, std::move(progressChangedTo), std::move(succeeded), std::move(failed));
  }

  // ---- Temporary resources (addressed by URL)
  virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                         ProgressCallback progressChangedTo, DownloadCallback succeeded,
                                         DownloadCallback failed) = 0;
  // The caller passes the version on each call because a URL has no entry in the configuration
  // that could hold a required one.
  virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) = 0;
  // Takes no version, and neither does the path lookup below: for both, the URL alone identifies
  // the cached file.
  virtual void DeleteTemporaryResource(const std::string& url) = 0;

  // ---- Cache paths
  // Absolute, without extension.
  virtual std::string GetCachedResourcePath(const std::string& resource, const Variant& variant) = 0;
  std::string GetCachedResourcePath(const std::string& resource) { return GetCachedResourcePath(resource, std::nullopt); }
  // Absolute, with extension, when the URL's file has a sidecar; else none.
  virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) = 0;

  // ---- Textures
  virtual std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource, const Variant& variant,
                                                       TextureHandler ended, TextureHandler progressUpdated) = 0;
  std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource) {
    // With std::nullopt as second argument only the virtual form fits, since it does not convert
    // to a string.
    return LoadTexture(resource, std::nullopt, {}, {});
  }
  std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource, const std::string& variant) {
    // This does not reach the virtual form directly. A std::string argument matches the overload
    // with a string variant and handlers exactly, so the call passes through that one, which then
    // wraps the name in a Variant.
    return LoadTexture(resource, variant, {}, {});
  }
  // The default for the progress handler allows LoadTexture("icons", onEnded). A handler in second
  // place selects this form, a string there selects one with a variant.
  std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource, TextureHandler ended,
                                               TextureHandler progressUpdated = {}) {
    return LoadTexture(resource, std::nullopt, std::move(ended), std::move(progressUpdated));
  }
  std::shared_ptr<ITextureRequest> LoadTexture(const std::string& resource, const std::string& variant,
                                               TextureHandler ended, TextureHandler progressUpdated = {}) {
    // The explicit Variant is essential. Passing the plain string would make this same overload
    // the best match again, and the call would recurse without end instead of reaching the virtual
    // form.
    return LoadTexture(resource, Variant(variant), std::move(ended), std::move(progressUpdated));
  }
  // The load arguments travel as a shared pointer to the interface, so a caller can supply its own
  // ITextureLoadArgs; the forms below build a TextureLoadArgs instead.
  virtual std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                                std::shared_ptr<ITextureLoadArgs> loadArgs,
                                                                TextureHandler ended,
                                                                TextureHandler progressUpdated) = 0;
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion);
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                        std::int32_t format, std::int32_t mipCount, bool linear);
  // Both handlers must be given here, as neither has a default, unlike in the handler forms of
  // LoadTexture.
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                        TextureHandler ended, TextureHandler progressUpdated);
  // Shares its count of five arguments with the virtual form and the one taking format, mip count
  // and linear; the argument types alone decide between them.
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                        std::int32_t format, TextureHandler ended,
                                                        TextureHandler progressUpdated);
  std::shared_ptr<ITextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                        std::int32_t format, std::int32_t mipCount, bool linear,
                                                        TextureHandler ended, TextureHandler progressUpdated);

  // ---- Bundles
  bool IsBundleUpToDate(const std::string& resource, const Variant& variant) {
    // Asks only about the cached resource; this form adds no check that the file really is a
    // bundle.
    return IsResourceUpToDate(resource, variant);
  }
  bool IsBundleUpToDate(const std::string& resource) { return IsResourceUpToDate(resource, std::nullopt); }
  virtual std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource, const Variant& variant,
                                                     BundleHandler ended, BundleHandler progressUpdated) = 0;
  std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource) {
    return LoadBundle(resource, std::nullopt, {}, {});
  }
  std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource, const std::string& variant) {
    // Goes through the string overload with handlers, as the texture form does.
    return LoadBundle(resource, variant, {}, {});
  }
  std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource, BundleHandler ended,
                                             BundleHandler progressUpdated = {}) {
    return LoadBundle(resource, std::nullopt, std::move(ended), std::move(progressUpdated));
  }
  std::shared_ptr<IBundleRequest> LoadBundle(const std::string& resource, const std::string& variant,
                                             BundleHandler ended, BundleHandler progressUpdated = {}) {
    // Variant has to be spelled out here as well, or the overload would call itself.
    return LoadBundle(resource, Variant(variant), std::move(ended), std::move(progressUpdated));
  }
  virtual std::shared_ptr<IBundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                              BundleHandler ended, BundleHandler progressUpdated) = 0;
  std::shared_ptr<IBundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion) {
    return LoadTemporaryBundle(url, resourceVersion, {}, {});
  }
  // Deletes whatever is cached for the variant; the word bundle in the name does not restrict it
  // to bundles.
  void DeleteCachedBundle(const std::string& resource, const Variant& variant) { DeleteCachedResource(resource, variant); }
  void DeleteCachedBundle(const std::string& resource) { DeleteCachedResource(resource, std::nullopt); }
  void DownloadBundle(const std::string& resource, const Variant& variant, ProgressCallback progressChangedTo,
                      DownloadCallback succeeded, DownloadCallback failed) {
    DownloadResource(resource, variant, std::move(progressChangedTo), std::move(succeeded), std::move(failed));
  }
  void DownloadBundle(const std::string& resource) { DownloadResource(resource, std::nullopt, {}, {}, {}); }
  void DownloadBundle(const std::string& resource, const std::string& variant) {
    DownloadResource(resource, variant, {}, {}, {});
  }
  void DownloadBundle(const std::string& resource, ProgressCallback progressChangedTo, DownloadCallback succeeded,
                      DownloadCallback failed) {
    // Same path as DownloadResource without a variant, so a download started here is the one that
    // the resource calls report and cancel.
    DownloadResource(resource, std::nullopt, std::move(progressChangedTo), std::move(succeeded), std::move(failed));
  }
};

// These definitions stand outside the class in a header, so they need `inline`; otherwise each
// source file including it would define them again and linking would fail.
inline std::shared_ptr<ITextureRequest> IAssetsService::LoadTemporaryTexture(const std::string& url,
                                                                          std::uint32_t resourceVersion) {
  return LoadTemporaryTexture(url, resourceVersion, std::make_shared<TextureLoadArgs>(), {}, {});
}

inline std::shared_ptr<ITextureRequest> IAssetsService::LoadTemporaryTexture(const std::string& url,
                                                                          std::uint32_t resourceVersion,
                                                                          std::int32_t format, std::int32_t mipCount,
                                                                          bool linear) {
  // The handlers stay empty, so the caller follows the load through the returned request.
  return LoadTemporaryTexture(url, resourceVersion, std::make_shared<TextureLoadArgs>(format, mipCount, linear), {}, {});
}

inline std::shared_ptr<ITextureRequest> IAssetsService::LoadTemporaryTexture(const std::string& url,
                                                                          std::uint32_t resourceVersion,
                                                                          TextureHandler ended,
                                                                          TextureHandler progressUpdated) {
  // A fresh TextureLoadArgs is made for each call, so no two loads started this way share their
  // arguments.
  return LoadTemporaryTexture(url, resourceVersion, std::make_shared<TextureLoadArgs>(), std::move(ended),
                              std::move(progressUpdated));
}

inline std::shared_ptr<ITextureRequest> IAssetsService::LoadTemporaryTexture(const std::string& url,
                                                                          std::uint32_t resourceVersion,
                                                                          std::int32_t format, TextureHandler ended,
                                                                          TextureHandler progressUpdated) {
  // Only the format is set; mip count and linear keep the values TextureLoadArgs gives them by
  // default.
  return LoadTemporaryTexture(url, resourceVersion, std::make_shared<TextureLoadArgs>(format), std::move(ended),
                              std::move(progressUpdated));
}

inline std::shared_ptr<ITextureRequest> IAssetsService::LoadTemporaryTexture(
    const std::string& url, std::uint32_t resourceVersion, std::int32_t format, std::int32_t mipCount, bool linear,
    TextureHandler ended, TextureHandler progressUpdated) {
  // The fullest form: all three load settings come from the caller, and both handlers are passed
  // on.
  return LoadTemporaryTexture(url, resourceVersion, std::make_shared<TextureLoadArgs>(format, mipCount, linear),
                              std::move(ended), std::move(progressUpdated));
}

// An empty mark kept from an earlier version of the module.
class AssetsModule : public virtual System::Object {
 public:
  // The type has no members besides this destructor; RegisterTypes still registers it, marked
  // obsolete, so its runtime name stays known.
  ~AssetsModule() override = default;
};

}  // namespace Velmarin::Assets
