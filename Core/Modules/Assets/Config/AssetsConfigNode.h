#pragma once
// The node "CoreAssets": the assets service's downloads and its configured resources.
//
//   "CoreAssets": {
//     "timeout": 60000,                       // ms without progress before a download ends
//     "temporaryResourcesRetention": 7,       // days a temporary file is kept unused
//     "serverConfig": {"url": "https://cdn.example.com/assets"},
//     "resources": [
//       {"identifier": "icons", "variants": [
//          {"identifier": "hd", "resourceName": "icons_hd", "requiredVersion": 2,
//           "serverRelativePath": "/icons/hd", "customServerConfig": {"url": ""},
//           "streamingAssetsPath": "", "versionInStreamingAssets": 1}]},
//       {"identifier": "intro", "defaultVariant": {"serverRelativePath": "intro.bundle"}}]
//   }
//
// A resource without variants uses its `defaultVariant`. A variant downloads from its
// `customServerConfig` when that names a URL, else from `serverConfig`. Identifiers and
// paths become parts of cache paths; the service refuses those that would leave the cache
// directory (see AssetsUtility).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Assets {

class AssetRequest;

class AssetsServerConfig : public System::Object {
 public:
  std::string url;

  static void VisitFields(System::FieldList<AssetsServerConfig>& f) { f.Public("url", &AssetsServerConfig::url); }
};

class AssetsResourceVariant : public System::Object {
 public:
  std::string identifier;
  std::string resourceName;
  std::uint32_t requiredVersion = 1;
  std::string serverRelativePath;
  AssetsServerConfig customServerConfig;
  std::string streamingAssetsPath;
  std::uint32_t versionInStreamingAssets = 1;

  // The request downloading this variant now; null when idle (run time only).
  std::shared_ptr<AssetRequest> DownloadRequest;
  bool IsDownloading() const { return DownloadRequest != nullptr; }

  static void VisitFields(System::FieldList<AssetsResourceVariant>& f) {
    f.Public("identifier", &AssetsResourceVariant::identifier);
    f.Public("resourceName", &AssetsResourceVariant::resourceName);
    f.Public("requiredVersion", &AssetsResourceVariant::requiredVersion);
    f.Public("serverRelativePath", &AssetsResourceVariant::serverRelativePath);
    f.Public("customServerConfig", &AssetsResourceVariant::customServerConfig);
    f.Public("streamingAssetsPath", &AssetsResourceVariant::streamingAssetsPath);
    f.Public("versionInStreamingAssets", &AssetsResourceVariant::versionInStreamingAssets);
  }
};

class AssetsResource : public System::Object {
 public:
  std::string identifier;
  AssetsResourceVariant defaultVariant;
  std::vector<AssetsResourceVariant> variants;

  bool HasVariants() const { return !variants.empty(); }
  // The variants, or the default variant alone when there are none.
  std::vector<AssetsResourceVariant*> GetVariants();
  // The default variant, or the first variant whose identifier is in `defaultVariants`;
  // an ArgumentException when none matches.
  AssetsResourceVariant& GetVariant(const std::vector<std::string>& defaultVariants);
  // The first variant with that identifier; an ArgumentException when there is none.
  AssetsResourceVariant& GetVariant(const std::string& variantIdentifier);

  static void VisitFields(System::FieldList<AssetsResource>& f) {
    f.Public("identifier", &AssetsResource::identifier);
    f.Public("defaultVariant", &AssetsResource::defaultVariant);
    f.Public("variants", &AssetsResource::variants);
  }
};

class AssetsConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "CoreAssets";
  static constexpr std::string_view DefaultNodeFileName = "Assets Config Node";
  static constexpr std::int32_t DefaultTimeout = 60000;
  static constexpr std::int32_t DefaultTemporaryResourcesRetention = 7;

  AssetsConfigNode();
  ~AssetsConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  std::int32_t timeout = DefaultTimeout;
  std::int32_t temporaryResourcesRetention = DefaultTemporaryResourcesRetention;
  AssetsServerConfig serverConfig;
  std::vector<AssetsResource> resources;

  // The retention as a time span, computed on first use and kept from then on.
  std::chrono::duration<double> TemporaryResourcesRetentionTimeSpan();
  // The first resource with that identifier; an ArgumentException when there is none.
  AssetsResource& FindResource(const std::string& name);

  static void VisitFields(System::FieldList<AssetsConfigNode>& f) {
    f.Public("timeout", &AssetsConfigNode::timeout);
    f.Public("temporaryResourcesRetention", &AssetsConfigNode::temporaryResourcesRetention);
    f.Public("serverConfig", &AssetsConfigNode::serverConfig);
    f.Public("resources", &AssetsConfigNode::resources);
  }

 private:
  std::optional<std::chrono::duration<double>> retention_;
};

class AssetsConfig : public AssetsConfigNode {
 public:
  AssetsConfig() = default;
  ~AssetsConfig() override = default;
};

}  // namespace Velmarin::Assets
