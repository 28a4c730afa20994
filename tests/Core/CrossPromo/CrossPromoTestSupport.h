#pragma once
// Test doubles for the cross-promotion tests: an assets service that records the temporary
// downloads it is asked for and finishes them when the test says, queue elements built from
// a compact description, and a fixture over a fresh engine and registry.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::CrossPromo {

using namespace Velmarin::CrossPromo;

// A finished (or failed) temporary download, as the assets service reports it.
class FinishedDownload : public virtual Assets::IAssetFileDownloadRequest {
 public:
  FinishedDownload(std::string url, std::optional<std::string> destination, std::int32_t status, std::string error)
      : url_(std::move(url)), destination_(std::move(destination)), status_(status), error_(std::move(error)) {}
  bool IsDone() const override { return true; }
  bool IsSuccessful() const override { return destination_.has_value(); }
  std::int32_t StatusCode() const override { return status_; }
  void SetStatusCode(std::int32_t code) override { status_ = code; }
  std::string Error() const override { return error_; }
  std::optional<std::string> DestinationPath() const override { return destination_; }
  std::optional<std::string> DownloadedFileLocation() const override { return destination_; }
  std::string FileUrl() const override { return url_; }
  void StartDownload(ProgressCallback, Callback, Callback) override {}
  void StartDownload() override {}
  void CancelDownload() override {}

 private:
  std::string url_;
  std::optional<std::string> destination_;
  std::int32_t status_;
  std::string error_;
};

// Records DownloadTemporaryResource calls; the test finishes them with Succeed / Fail. A
// core service too (its start runs `onStart`), for tests that start a core.
class RecordingAssets : public CoreService, public virtual Assets::IAssetsService {
 public:
  struct Pending {
    std::string url;
    std::uint32_t version;
    DownloadCallback succeeded;
    DownloadCallback failed;
  };

  std::vector<std::string> requested;  // every address asked for, in order
  std::function<void()> onStart;
  std::vector<Pending> pending;

  bool Succeed(const std::string& url, const std::string& path) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->url != url) continue;
      Pending done = std::move(*it);
      pending.erase(it);
      done.succeeded(std::make_shared<FinishedDownload>(url, path, 200, ""));
      return true;
    }
    return false;
  }
  bool Fail(const std::string& url, std::int32_t status = 404, const std::string& error = "Not Found") {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->url != url) continue;
      Pending done = std::move(*it);
      pending.erase(it);
      done.failed(std::make_shared<FinishedDownload>(url, std::nullopt, status, error));
      return true;
    }
    return false;
  }

  void DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback, DownloadCallback ok,
                                 DownloadCallback failed) override {
    requested.push_back(url);
    pending.push_back({url, version, std::move(ok), std::move(failed)});
  }

  // ---- The rest of the contract is not used by the prefetch.
  void AddDefaultVariant(const std::string&) override {}
  std::vector<std::string>& GetDefaultVariants() override { return variants_; }
  bool IsDownloadingResource(const std::string&, const Variant&) override { return false; }
  std::shared_ptr<Assets::IAssetRequest> GetCurrentDownloadRequest(const std::string&, const Variant&) override {
    return nullptr;
  }
  void CancelDownload(const std::string&, const Variant&) override {}
  bool IsResourceUpToDate(const std::string&, const Variant&) override { return false; }
  void DeleteCachedResource(const std::string&, const Variant&) override {}
  void DownloadResource(const std::string&, const Variant&, ProgressCallback, DownloadCallback, DownloadCallback) override {}
  bool IsTemporaryResourceUpToDate(const std::string&, std::uint32_t) override { return false; }
  void DeleteTemporaryResource(const std::string&) override {}
  std::string GetCachedResourcePath(const std::string&, const Variant&) override { return {}; }
  std::optional<std::string> GetCachedTemporaryResourcePath(const std::string&) override { return std::nullopt; }
  std::shared_ptr<Assets::ITextureRequest> LoadTexture(const std::string&, const Variant&, TextureHandler,
                                                       TextureHandler) override {
    return nullptr;
  }
  std::shared_ptr<Assets::ITextureRequest> LoadTemporaryTexture(const std::string&, std::uint32_t,
                                                                std::shared_ptr<Assets::ITextureLoadArgs>, TextureHandler,
                                                                TextureHandler) override {
    return nullptr;
  }
  std::shared_ptr<Assets::IBundleRequest> LoadBundle(const std::string&, const Variant&, BundleHandler,
                                                     BundleHandler) override {
    return nullptr;
  }
  std::shared_ptr<Assets::IBundleRequest> LoadTemporaryBundle(const std::string&, std::uint32_t, BundleHandler,
                                                              BundleHandler) override {
    return nullptr;
  }

 protected:
  void Initialize() override {
    if (onStart) onStart();
  }
  void Deinitialize() override {}

 private:
  std::vector<std::string> variants_;
};

// An installed-app filter that says "installed" for the listed apps.
class ListFilter : public virtual IAdFilter {
 public:
  std::vector<std::string> installed;
  void Initialize() override {}
  void Deinitialize() override {}
  bool CanShowAd(const std::shared_ptr<IAdFilterArgs>&) override { return true; }
  std::optional<std::string> GetIosSchema(const std::shared_ptr<IAdFilterArgs>&) override { return std::nullopt; }
  bool IsTargetAppNotInstalled(const std::shared_ptr<IAdFilterArgs>& args) override {
    return std::find(installed.begin(), installed.end(), args->BundleId().value_or("")) == installed.end();
  }
  void AddToFilter(const std::shared_ptr<IAdFilterArgs>&) override {}
};

// A waterfall source that asks for nothing, registered as "Velmarin.Tests.CrossPromo.IdleSource":
// for tests that need a started service and fill the queues themselves.
class IdleSource : public virtual IWaterfallsSource {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(GetAdController) override {}
  void PrepareQueueByName(const std::string&, bool) override {}
  void Deinitialize() override {}
};

inline void RegisterIdleSource(System::TypeRegistrar& r) {
  r.Class<IdleSource>("Velmarin.Tests.CrossPromo.IdleSource").Implements<IWaterfallsSource>();
}

// One promoted app "app<N>" for `placement` with one creative: a page ("<app>.html") and
// a video ("<app>.mp4"), either of them left out on request.
inline WaterfallEntry Entry(const std::string& app, const std::string& placement = "default", bool page = true,
                            bool video = true) {
  WaterfallEntry entry;
  entry.internalId = app;
  entry.targetPlacement = placement;
  entry.displayName = "Game " + app;
  auto html = page ? std::make_shared<Asset>("http://cdn.test/" + app + ".html") : nullptr;
  auto clip = video ? std::make_shared<Asset>("http://cdn.test/" + app + ".mp4") : nullptr;
  entry.contents = std::make_shared<Contents>(Contents{std::make_shared<Content>(html, clip)});
  return entry;
}

inline std::string PageOf(const std::string& app) { return "http://cdn.test/" + app + ".html"; }
inline std::string VideoOf(const std::string& app) { return "http://cdn.test/" + app + ".mp4"; }

// A fresh engine with the dispatcher and the cross-promotion module's types; the service is
// made directly (not started) with the recording assets service behind its prefetch.
class CrossPromoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    core_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}}));
    NetworkHandler::SetOffline(false);
    service_ = std::make_shared<CrossPromoService>();
    service_->AssetsDownloadManagerPtr()->SetAssetsServiceLookup([assets = assets_] { return assets; });
  }
  void TearDown() override {
    service_.reset();
    NetworkHandler::SetOffline(false);
    core_.TearDown();
  }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  std::shared_ptr<RecordingAssets> assets_ = std::make_shared<RecordingAssets>();
  std::shared_ptr<CrossPromoService> service_;
};

}  // namespace Velmarin::Tests::CrossPromo
