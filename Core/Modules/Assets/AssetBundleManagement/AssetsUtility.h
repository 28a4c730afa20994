#pragma once
// Path rules of the asset cache. Every path is relative to the persistent-data root.
//
//   AssetBundles/<resource>[.ext]              a configured resource without variant id
//   AssetBundles/<resource>/<variant>[.ext]    a configured resource variant
//   Temp/<name>_<hash>[.ext]                   a temporary resource, addressed by its URL
//
// each data file with its sidecar named after the extension-less path + ".meta".
//
// Resource and variant identifiers come from (remotely patchable) configuration, so they
// are checked before they become path parts: an identifier that is empty, rooted, or has a
// ".." segment is refused with an ArgumentException, and so is a relative path whose ".."
// segments would leave the cache directory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Core/Modules/Assets/AssetBundleManagement/AssetMetadata.h"

namespace Velmarin::AssetBundleManagement {

class AssetsUtility {
 public:
  AssetsUtility() = delete;

  static constexpr std::string_view ResourcesRelativePath = "AssetBundles";
  static constexpr std::string_view TemporaryFilesRelativePath = "Temp";
  static constexpr char DirectorySeparatorChar = '/';

  // The base without trailing '/', "/", and the relative part without leading '/'. An
  // empty base is an ArgumentException "Server url cannot be empty.".
  static std::string CombineUri(std::string_view baseUri, std::string_view relativeUri);

  // "AssetBundles" joined with the path after its leading separators.
  static std::string GetFilePathInCache(std::string_view relativePath);
  // The cache path of a configured resource, or of one of its variants when the variant
  // identifier is not empty.
  static std::string GetVariantCachePath(std::string_view resourceId, std::string_view variantId);

  // The extension-less path of a temporary resource: "Temp/" + name + "_" + hash. This is
  // where a download of the URL is saved; its sidecar is this path + ".meta".
  static std::string GetTemporaryCacheBasePathForUrl(std::string_view url);
  // The cached data file of a URL: the base path + the sidecar's extension when a usable
  // sidecar exists (`metadata` is then set), else the base path with `metadata` null.
  static std::string GetTemporaryCachePathForUrl(std::string_view url, std::shared_ptr<AssetMetadata>& metadata);

  // The URL's last path segment cut at its last '.' ("…/file.png?v=1" gives "file").
  static std::string GetTemporaryFileName(std::string_view url);
  // The 32-bit string hash of the text's UTF-16 code units. Stored file names depend on
  // it, so it must never change: "abc" is 1099313834, "" is 371857150.
  static std::int32_t GetStringHash(std::string_view text);
  // The hash in decimal without its sign (-2147483648, which has no positive form, as is).
  static std::string GetAbsoluteHashText(std::int32_t hash);

  // Whether an identifier may be used as a part of a cache path: not empty, not rooted,
  // and without a "." or ".." segment.
  static bool IsSafePathPart(std::string_view part);
  // Whether a path relative to the persistent-data root stays below it: not empty, not
  // rooted, and without a ".." segment.
  static bool IsSafeRelativePath(std::string_view relativePath);
};

}  // namespace Velmarin::AssetBundleManagement
