/*
 * Builds the relative paths under which the asset cache stores its files, and checks text before
 * it becomes part of such a path. Configured resources go through GetVariantCachePath, which vets
 * both identifiers and hands the joined text to GetFilePathInCache. A URL becomes a readable name
 * plus a hash, and the lookup by URL then reads the sidecar to learn the extension of the data
 * file. The functions keep no state between calls, and only that lookup touches the disk.
 */
#include "Core/Modules/Assets/AssetBundleManagement/AssetsUtility.h"

#include <limits>

#include "Core/Modules/Assets/AssetBundleManagement/Cache.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::AssetBundleManagement {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Calls `visit` with every segment between separators (empty ones included).
template <class F>
bool AllSegments(std::string_view path, F visit) {
  // The text "a//b" yields "a", "" and "b", and an empty path yields one empty segment. Both '/'
  // and '\' separate, so "a\..\b" does show its ".." to the callers' checks.
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (!visit(path.substr(start, end - start))) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

std::string_view TrimLeadingSeparators(std::string_view path) {
  while (!path.empty() && path.front() == AssetsUtility::DirectorySeparatorChar) path.remove_prefix(1);
  return path;
}

}  // namespace

std::string AssetsUtility::CombineUri(std::string_view baseUri, std::string_view relativeUri) {
  if (baseUri.empty()) throw System::ArgumentException("Server url cannot be empty.");
  while (!baseUri.empty() && baseUri.back() == '/') baseUri.remove_suffix(1);
  while (!relativeUri.empty() && relativeUri.front() == '/') relativeUri.remove_prefix(1);
  std::string result(baseUri);
  result += '/';
  result += relativeUri;
  return result;
}

bool AssetsUtility::IsSafePathPart(std::string_view part) {
  if (part.empty() || IsSeparator(part.front())) return false;
  // Refusing "." as well keeps one file from having two spellings: the clean-up compares paths as
  // text, and "a/./b" would not match the listed "a/b".
  return AllSegments(part, [](std::string_view segment) { return segment != ".." && segment != "."; });
}

bool AssetsUtility::IsSafeRelativePath(std::string_view relativePath) {
  if (relativePath.empty() || IsSeparator(relativePath.front())) return false;
  return AllSegments(relativePath, [](std::string_view segment) { return segment != ".."; });
}

std::string AssetsUtility::GetFilePathInCache(std::string_view relativePath) {
  const std::string_view trimmed = TrimLeadingSeparators(relativePath);
  // Any ".." segment is refused, even in "a/../b", which would resolve inside the cache.
  if (!AllSegments(trimmed, [](std::string_view segment) { return segment != ".."; })) {
    throw System::ArgumentException("The cache path '" + std::string(relativePath) + "' leaves the cache directory.",
                                    "relativePath");
  }
  return Utility::FileUtility::CombinePath({ResourcesRelativePath, trimmed});
}

std::string AssetsUtility::GetVariantCachePath(std::string_view resourceId, std::string_view variantId) {
  if (!IsSafePathPart(resourceId)) {
    throw System::ArgumentException("Invalid resource id '" + std::string(resourceId) + "' for a cache path.",
                                    "resourceId");
  }
  if (variantId.empty()) return GetFilePathInCache(resourceId);
  // Each identifier is checked before the two are joined, because afterwards a rooted variant
  // could no longer be told from a plain one.
  if (!IsSafePathPart(variantId)) {
    throw System::ArgumentException("Invalid variant id '" + std::string(variantId) + "' for a cache path.",
                                    "variantId");
  }
  return GetFilePathInCache(Utility::FileUtility::CombinePath({resourceId, variantId}));
}

std::int32_t AssetsUtility::GetStringHash(std::string_view text) {
  const std::u16string units = System::Utf::ToUtf16(text);
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  for (std::size_t i = 0; i < units.size(); i += 2) {
    const std::uint32_t first = units[i];
    // A zero unit ends the hash, so text after an embedded null does not count.
    if (first == 0) break;
    // Units at even positions feed h1 and those at odd positions h2: for "abc", h1 takes 'a' and
    // 'c' and h2 takes 'b'. Each step is h * 33 xor unit, so 'a' turns 5381 into 177573 ^ 97 =
    // 177604. The arithmetic is unsigned because it has to wrap at 32 bits; signed overflow would
    // be undefined.
    h1 = ((h1 << 5) + h1) ^ first;
    if (i + 1 >= units.size()) break;
    const std::uint32_t second = units[i + 1];
    if (second == 0) break;
    h2 = ((h2 << 5) + h2) ^ second;
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string AssetsUtility::GetAbsoluteHashText(std::int32_t hash) {
  // Negating the minimum would overflow the signed type, so it is printed before the sign is
  // dropped.
  if (hash == std::numeric_limits<std::int32_t>::min()) return std::to_string(hash);
  return std::to_string(hash < 0 ? -hash : hash);
}

std::string AssetsUtility::GetTemporaryFileName(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  std::string_view segment = slash == std::string_view::npos ? url : url.substr(slash + 1);
  const std::size_t dot = segment.rfind('.');
  if (dot != std::string_view::npos) segment = segment.substr(0, dot);
  return std::string(segment);
}

std::string AssetsUtility::GetTemporaryCacheBasePathForUrl(std::string_view url) {
  std::string base(TemporaryFilesRelativePath);
  base += DirectorySeparatorChar;
  base += GetTemporaryFileName(url);
  base += '_';
  // The hash covers the whole URL, so "a/icon.png" and "b/icon.png" share the name "icon" but
  // normally get different files.
  base += GetAbsoluteHashText(GetStringHash(url));
  return base;
}

std::string AssetsUtility::GetTemporaryCachePathForUrl(std::string_view url, std::shared_ptr<AssetMetadata>& metadata) {
  // Cleared first so that the early returns below cannot leave a record from an earlier call in
  // the caller's variable.
  metadata = nullptr;
  std::string base = GetTemporaryCacheBasePathForUrl(url);
  const std::string sidecar = base + std::string(Cache::MetaExtension);
  if (!Utility::FileUtility::FileExists(sidecar, Cache::CacheTargetDirectory)) return base;
  try {
    // ReadFileMeta lets read failures through, unlike LoadFileMeta, so an access failure can be
    // logged here together with the URL.
    metadata = Cache::ReadFileMeta(sidecar, Cache::CacheTargetDirectory);
  } catch (const System::UnauthorizedAccessException& e) {
    Log::WarningFormat("{0}: {1} for url `{2}` during cache retrieval.", std::string("UnauthorizedAccessException"),
                       e.Message(), std::string(url));
    return base;
  } catch (const System::IOException& e) {
    Cache::LogUnknownIoFailure(e);
    return base;
  }
  if (!metadata) return base;
  return base + metadata->Extension();
}

}  // namespace Velmarin::AssetBundleManagement
