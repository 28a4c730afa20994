#pragma once
// The asset cache's file operations. The cache has no state in memory: the data files and
// their ".meta" sidecars (AssetMetadata) under the persistent-data root are its state.
// Paths are relative to the persistent-data root unless a root is passed; see
// AssetsUtility for the layout. Main thread only, no locks.
//
// - A sidecar is named after the data file's extension-less path + ".meta"; the data
//   file's name is the sidecar's without ".meta" plus the sidecar's `fileExtension`.
// - A sidecar that cannot be parsed (not JSON, not a record, an extension that is not one)
//   is logged as an error and treated as no metadata, so the file is downloaded again.
// - Read and delete failures are logged as warnings and never stop the caller.
// - Paths that would leave the root (rooted, or with a ".." segment) are refused with an
//   error: lookups find nothing there, and nothing is moved or deleted.
// - A download is staged next to its place (`GetDownloadStagingPath`) and only replaces
//   the cached copy when it completed (`CommitDownload`); a failed download
//   (`DiscardDownload`) leaves the previous copy as it was.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Assets/AssetBundleManagement/AssetMetadata.h"
#include "Core/Modules/Foundation/Utility/TargetDirectory.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::AssetBundleManagement {

class Cache {
 public:
  Cache() = delete;

  using TargetDirectory = Utility::TargetDirectory;
  using Clock = std::chrono::system_clock;

  static constexpr std::string_view MetaExtension = ".meta";
  static constexpr std::string_view DownloadExtension = ".download";
  static constexpr TargetDirectory CacheTargetDirectory = TargetDirectory::PersistentDataPath;

  // A data file found by a listing: its sidecar's extension-less path and the extension.
  struct CachedFile {
    std::string basePath;
    std::string fileExtension;
    std::string Path() const { return basePath + fileExtension; }
  };

  // The data file and relativePath + ".meta" both exist.
  static bool ContainsFile(std::string_view relativePath);
  // Whether the cached file's version is at least the required one (a greater one is
  // logged as a warning). False when the file or its sidecar is missing or unusable.
  static bool IsCachedVersionUpToDate(std::string_view relativePath, std::uint32_t requiredVersion);
  // The cached data file of a URL, or none (with isUpToDate false) when the sidecar or
  // the data file is missing. A file that is up to date has its access time refreshed,
  // so the clean-up's retention counts from its last use.
  static std::optional<std::string> GetCachedFilePathForUrl(std::string_view remoteUrl, std::uint32_t version,
                                                            bool& isUpToDate);

  // Writes relativePath + ".meta" for an existing data file; true when written. A missing
  // data file is an InvalidOperationException.
  static bool CreateFileMeta(std::string_view relativePath, std::uint32_t version,
                             const std::optional<std::string>& mimeType, std::string_view fileExtension);
  // The sidecar's record, or null: read failures are logged as warnings, an unusable
  // sidecar as an error.
  static std::shared_ptr<AssetMetadata> LoadFileMeta(std::string_view fileMetaPath,
                                                     TargetDirectory root = CacheTargetDirectory);
  // The sidecar's record, or null (logged as an error) when it cannot be parsed. Read
  // failures (System::IOException, System::UnauthorizedAccessException) reach the caller.
  static std::shared_ptr<AssetMetadata> ReadFileMeta(std::string_view fileMetaPath, TargetDirectory root);

  // Moves the data file and its sidecar together, only when both exist; an occupied
  // destination is refused and nothing is overwritten. True when both moved; when the
  // sidecar cannot follow, the data file is moved back.
  static bool MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath,
                       TargetDirectory root = CacheTargetDirectory);
  // Deletes the sidecar (relativePath + ".meta", else the extension-less path + ".meta")
  // and the data file; with the flag, then the directories left empty above it.
  static void DeleteFile(std::string_view relativePath, bool deleteEmptyParentDirectories);
  static void DeleteExistedFile(std::string_view relativePath);
  // From the path itself upward: deletes every existing directory left without entries,
  // keeps non-empty ones, and stops at the first failure.
  static void RemoveEmptyParentDirectories(std::string_view relativePath, TargetDirectory root = CacheTargetDirectory);

  // Every cached data file under the directory at any depth (sidecar path without
  // ".meta", then its extension), sorted; empty sidecars are skipped, an unreadable one is
  // logged and skipped, an unusable one is listed without extension. A missing directory
  // gives an empty list; none only when the directory itself cannot be walked.
  static std::optional<std::vector<std::string>> GetFilesInDirectory(std::string_view relativePathToSearch);
  static std::optional<std::vector<CachedFile>> GetCachedFilesInDirectory(std::string_view relativePathToSearch);

  // The file system's last-access time; none when the file cannot be inspected.
  static std::optional<Clock::time_point> GetLastAccessTimeToFile(std::string_view relativePath,
                                                                  TargetDirectory root = CacheTargetDirectory);
  // Sets the last-access time to now (the modification time is kept); false on failure.
  static bool RefreshLastAccessTime(std::string_view relativePath, TargetDirectory root = CacheTargetDirectory);

  // Downloads into the cache. `savePath` is the extension-less path of the file.
  static std::string GetDownloadStagingPath(std::string_view savePath);
  // Puts the completed staged download in place of the cached copy: the data file
  // becomes savePath + fileExtension (replacing the previous one), then the sidecar
  // savePath + ".meta" is written; a previous copy with another extension is deleted.
  // False (logged) when the staged file is missing or cannot be put in place, in which
  // case the previous copy is kept; when the sidecar cannot be written, none is left, so
  // the file counts as not cached.
  static bool CommitDownload(std::string_view stagingPath, std::string_view savePath, std::uint32_t version,
                             const std::optional<std::string>& mimeType, std::string_view fileExtension);
  // Deletes a staged download that failed; the cached copy is untouched.
  static void DiscardDownload(std::string_view stagingPath);

  // The clean-up at start: deletes the configured-resource files whose paths are not in
  // `configuredPaths` (a file stored with an extension matches its extension-less path),
  // the temporary files not accessed within `retention`, and staged downloads left behind.
  static void RemoveUnusedFiles(std::span<const std::string> configuredPaths, std::chrono::duration<double> retention,
                                Clock::time_point now);

  // Logs a read failure of a sidecar that is not an access-denied one.
  static void LogUnknownIoFailure(const System::IOException& failure);
};

}  // namespace Velmarin::AssetBundleManagement
