/*
 * Keeps downloaded assets as pairs of a data file and a JSON sidecar that records version, MIME
 * type and extension. A download is written to a staging path first; CommitDownload then renames
 * it into place and writes the sidecar, or DiscardDownload drops it. Lookups compare the recorded
 * version with the requested one, and a current hit by URL refreshes the access time, which
 * RemoveUnusedFiles later reads to expire temporary files. The state lives on disk, so the order
 * of the file operations decides what an interrupted step leaves behind.
 */
#include "Core/Modules/Assets/AssetBundleManagement/Cache.h"

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Core/Modules/Assets/AssetBundleManagement/AssetsUtility.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::AssetBundleManagement {

namespace fs = std::filesystem;
using Utility::FileUtility;

namespace {

std::string MetaPathOf(std::string_view relativePath) {
  return std::string(relativePath) + std::string(Cache::MetaExtension);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Refuses, with an error, a path that would leave the root.
bool CheckPath(std::string_view relativePath) {
  if (AssetsUtility::IsSafeRelativePath(relativePath)) return true;
  Log::ErrorFormat("Refused cache path '{0}': it leaves the cache directory.", std::string(relativePath));
  return false;
}

// An extension as the cache writes it: empty, or a dot and a name without separators.
bool IsValidExtension(std::string_view extension) {
  // The extension is appended to a path, so it must not be able to lead elsewhere: ".png" passes,
  // while "png", ".", ".." and ".a/b" are refused.
  if (extension.empty()) return true;
  if (extension.front() != '.' || extension.size() == 1) return false;
  return extension.find_first_of("/\\") == std::string_view::npos && extension != "..";
}

fs::path GlobalPath(std::string_view relativePath, Utility::TargetDirectory root) {
  return fs::path(FileUtility::GetGlobalPathToFile(relativePath, root));
}

// The path without its extension (the part after the last '.' of the file name).
std::string WithoutExtension(std::string_view relativePath) {
  const std::size_t slash = relativePath.find_last_of('/');
  const std::size_t dot = relativePath.rfind('.');
  // A dot before the last '/' belongs to a directory name: "v1.2/hero" stays whole, while
  // "v1.2/hero.png" becomes "v1.2/hero".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(relativePath);
  return std::string(relativePath.substr(0, dot));
}

}  // namespace

void Cache::LogUnknownIoFailure(const System::IOException& failure) {
  Log::WarningFormat("Could not read meta file due to unknown IO exception: {0} {1}. Please report if this issue persists.",
                     failure.HResult(), failure.Message());
}

// Gives null without logging when there is no text to read, and null with an error when the record
// is corrupted. The read stands outside the try block, so its exceptions reach the caller, whereas
// parse failures end here.
std::shared_ptr<AssetMetadata> Cache::ReadFileMeta(std::string_view fileMetaPath, TargetDirectory root) {
  const std::optional<std::string> text = FileUtility::ReadTextFile(fileMetaPath, root);
  if (!text) return nullptr;
  std::shared_ptr<AssetMetadata> metadata;
  std::string problem;
  const std::size_t first = text->find_first_not_of(" \t\r\n");
  const std::size_t last = text->find_last_not_of(" \t\r\n");
  try {
    // The record is one whole JSON object; the reader would make a record of anything else
    // (an array, a truncated object).
    if (first == std::string::npos || (*text)[first] != '{' || (*text)[last] != '}') {
      problem = "it holds no JSON object";
    } else {
      metadata = Serialization::Json::JsonObjects::DeserializeFromString<AssetMetadata>(*text);
      if (!metadata) problem = "it holds no record";
    }
  } catch (const System::Exception& e) {
    problem = e.Message();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // The extension is later joined to the base path, so a malformed one voids the whole record and
  // not just that field.
  if (metadata && !IsValidExtension(metadata->Extension())) {
    problem = "invalid file extension '" + metadata->Extension() + "'";
    metadata = nullptr;
  }
  if (!metadata) {
    Log::ErrorFormat("Meta file '{0}' is corrupted and is ignored: {1}", std::string(fileMetaPath), problem);
  }
  return metadata;
}

// ReadFileMeta for callers that treat an unreadable sidecar like a missing one: access and I/O
// failures become a warning and null.
std::shared_ptr<AssetMetadata> Cache::LoadFileMeta(std::string_view fileMetaPath, TargetDirectory root) {
  try {
    return ReadFileMeta(fileMetaPath, root);
  } catch (const System::UnauthorizedAccessException& e) {
    Log::WarningFormat("Could not read meta file due to: {0}.", e.Message());
  } catch (const System::IOException& e) {
    LogUnknownIoFailure(e);
  }
  return nullptr;
}

bool Cache::ContainsFile(std::string_view relativePath) {
  if (!AssetsUtility::IsSafeRelativePath(relativePath)) return false;
  // The sidecar is sought at the full path plus ".meta": for "AssetBundles/hero" both that file
  // and "AssetBundles/hero.meta" must exist. Whether the sidecar can be parsed is not tested here.
  return FileUtility::FileExists(relativePath, CacheTargetDirectory) &&
         FileUtility::FileExists(MetaPathOf(relativePath), CacheTargetDirectory);
}

bool Cache::IsCachedVersionUpToDate(std::string_view relativePath, std::uint32_t requiredVersion) {
  if (!ContainsFile(relativePath)) return false;
  const std::shared_ptr<AssetMetadata> metadata = LoadFileMeta(MetaPathOf(relativePath), CacheTargetDirectory);
  if (!metadata) {
    Log::WarningFormat("Checking version of file {0}, but it does not exist!", std::string(relativePath));
    return false;
  }
  // A stored version has to be at least the required one: with 3 required, a stored 2 is outdated,
  // 3 is current, and 5 is accepted after this warning.
  if (metadata->fileVersion > requiredVersion) {
    Log::WarningFormat(
        "Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.",
        std::string(relativePath));
  }
  return metadata->fileVersion >= requiredVersion;
}

// An outdated file still yields its path: with version 2 stored and 3 requested, the caller gets
// the path and isUpToDate is false. No value means that the sidecar is unusable or the data file
// is gone, so callers have to look at both results.
std::optional<std::string> Cache::GetCachedFilePathForUrl(std::string_view remoteUrl, std::uint32_t version,
                                                          bool& isUpToDate) {
  isUpToDate = false;
  std::shared_ptr<AssetMetadata> metadata;
  std::string path = AssetsUtility::GetTemporaryCachePathForUrl(remoteUrl, metadata);
  if (!metadata || !FileUtility::FileExists(path, CacheTargetDirectory)) return std::nullopt;
  isUpToDate = metadata->fileVersion >= version;
  if (metadata->fileVersion > version) {
    Log::WarningFormat(
        "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error in future updates.",
        std::string(remoteUrl));
  }
  // Marks the file as used, which keeps it from expiring in RemoveUnusedFiles. An outdated copy is
  // not refreshed here and goes on ageing.
  if (isUpToDate) RefreshLastAccessTime(path);
  return path;
}

// Writes the sidecar of a data file that is already in place. A missing data file counts as a
// caller's error and throws, while a refused path or a write that reports failure returns false.
bool Cache::CreateFileMeta(std::string_view relativePath, std::uint32_t version,
                           const std::optional<std::string>& mimeType, std::string_view fileExtension) {
  if (!FileUtility::FileExists(relativePath, CacheTargetDirectory)) {
    throw System::InvalidOperationException("Meta file cannot be created for non existing file: \"" +
                                            std::string(relativePath) + "\".");
  }
  if (!CheckPath(relativePath)) return false;
  const AssetMetadata metadata(version, mimeType, std::string(fileExtension));
  return FileUtility::WriteTextFile(MetaPathOf(relativePath), Serialization::Json::JsonObjects::SerializeToString(metadata),
                                    CacheTargetDirectory);
}

bool Cache::MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath, TargetDirectory root) {
  if (!CheckPath(oldRelativePath) || !CheckPath(newRelativePath)) return false;
  const std::string oldMeta = MetaPathOf(oldRelativePath);
  // Both files must be there before anything moves, since a data file and a sidecar under
  // different names no longer form a cache entry.
  if (!FileUtility::FileExists(oldRelativePath, root) || !FileUtility::FileExists(oldMeta, root)) return false;
  if (!FileUtility::MoveFile(oldRelativePath, newRelativePath, root)) return false;
  if (FileUtility::MoveFile(oldMeta, MetaPathOf(newRelativePath), root)) return true;
  // The sidecar could not follow: put the data file back beside it.
  FileUtility::MoveFile(newRelativePath, oldRelativePath, root);
  return false;
}

// I/O and access failures end in a warning, so one file that cannot be deleted does not stop a
// clean-up from going on to the next.
void Cache::DeleteExistedFile(std::string_view relativePath) {
  try {
    FileUtility::DeleteFile(relativePath, CacheTargetDirectory);
  } catch (const System::IOException& e) {
    Log::WarningFormat("Error while deleting file '{0}', because of IO Exception: {1} {2} Please report if this issue persists.",
                       std::string(relativePath), e.HResult(), e.Message());
  } catch (const System::UnauthorizedAccessException& e) {
    Log::WarningFormat("Error while deleting file '{0}', because of access denied: {1}", std::string(relativePath),
                       e.Message());
  }
}

void Cache::DeleteFile(std::string_view relativePath, bool deleteEmptyParentDirectories) {
  if (!CheckPath(relativePath)) return;
  std::string meta = MetaPathOf(relativePath);
  // A file stored with an extension has its sidecar under the bare name: for "Temp/icon_42.png"
  // the first try is "Temp/icon_42.png.meta" and the second "Temp/icon_42.meta".
  if (!FileUtility::FileExists(meta, CacheTargetDirectory)) meta = MetaPathOf(WithoutExtension(relativePath));
  // The sidecar goes first: if the run stops between the two deletions, the data file left over no
  // longer counts as cached.
  if (FileUtility::FileExists(meta, CacheTargetDirectory)) DeleteExistedFile(meta);
  if (FileUtility::FileExists(relativePath, CacheTargetDirectory)) DeleteExistedFile(relativePath);
  if (deleteEmptyParentDirectories) RemoveEmptyParentDirectories(relativePath);
}

// Walks from the path itself up to its first segment: for "AssetBundles/hero/hd" it tries that
// path, then "AssetBundles/hero", then "AssetBundles". The root directory itself is not a
// candidate. An error while testing or removing a directory ends the walk.
void Cache::RemoveEmptyParentDirectories(std::string_view relativePath, TargetDirectory root) {
  if (!CheckPath(relativePath)) return;
  std::string current(relativePath);
  while (!current.empty()) {
    const fs::path directory = GlobalPath(current, root);
    std::error_code error;
    // The path is often a file that was just deleted, so an error from this test is ignored and
    // the walk continues with the parent.
    if (fs::is_directory(directory, error)) {
      const bool empty = fs::is_empty(directory, error);
      if (error) return;
      if (empty) {
        fs::remove(directory, error);
        if (error) return;
      }
    }
    const std::size_t slash = current.find_last_of('/');
    current = slash == std::string::npos ? std::string() : current.substr(0, slash);
  }
}

// Finds cached files through their sidecars, so a data file without one is not listed. An empty
// list stands for a refused path, an absent directory or one without records. No value means that
// the listing broke off, and callers must not take that for an empty cache.
std::optional<std::vector<Cache::CachedFile>> Cache::GetCachedFilesInDirectory(std::string_view relativePathToSearch) {
  std::vector<CachedFile> files;
  if (!CheckPath(relativePathToSearch)) return files;
  const fs::path directory = GlobalPath(relativePathToSearch, CacheTargetDirectory);
  std::error_code error;
  if (!fs::is_directory(directory, error)) return files;
  std::vector<std::string> sidecars;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  const fs::recursive_directory_iterator end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!EndsWith(name, MetaExtension)) continue;
    // Rebuilds the path relative to the root with '/' separators, for example
    // "AssetBundles/hero/hd.meta", so that it can be compared as text with configured paths.
    sidecars.push_back(std::string(relativePathToSearch) + "/" + it->path().lexically_relative(directory).generic_string());
  }
  // A failure to open or advance the iterator ends the loop and arrives here; the part collected
  // so far is dropped.
  if (error) {
    Log::WarningFormat("Could not list the cache directory '{0}': {1}", std::string(relativePathToSearch), error.message());
    return std::nullopt;
  }
  // Directory iteration has no defined order; sorting makes the result the same from run to run.
  std::sort(sidecars.begin(), sidecars.end());
  for (const std::string& sidecar : sidecars) {
    std::optional<std::string> text;
    try {
      text = FileUtility::ReadTextFile(sidecar, CacheTargetDirectory);
    } catch (const System::UnauthorizedAccessException& e) {
      Log::WarningFormat("Could not read meta file due to: {0}.", e.Message());
      continue;
    } catch (const System::IOException& e) {
      LogUnknownIoFailure(e);
      continue;
    }
    if (!text || text->empty()) continue;
    // Cutting the suffix gives the path without extension: "Temp/icon_42.meta" becomes
    // "Temp/icon_42".
    CachedFile file{sidecar.substr(0, sidecar.size() - MetaExtension.size()), std::string()};
    // An unusable sidecar is listed without extension, so the clean-up can still remove it.
    if (const std::shared_ptr<AssetMetadata> metadata = ReadFileMeta(sidecar, CacheTargetDirectory)) {
      file.fileExtension = metadata->Extension();
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<std::vector<std::string>> Cache::GetFilesInDirectory(std::string_view relativePathToSearch) {
  const std::optional<std::vector<CachedFile>> files = GetCachedFilesInDirectory(relativePathToSearch);
  if (!files) return std::nullopt;
  std::vector<std::string> paths;
  paths.reserve(files->size());
  for (const CachedFile& file : *files) paths.push_back(file.Path());
  return paths;
}

std::optional<Cache::Clock::time_point> Cache::GetLastAccessTimeToFile(std::string_view relativePath,
                                                                       TargetDirectory root) {
  struct stat info {};
  // No value when the file cannot be queried, for instance because it is gone; RemoveUnusedFiles
  // treats that as expired.
  if (::stat(GlobalPath(relativePath, root).c_str(), &info) != 0) return std::nullopt;
  const auto sinceEpoch = std::chrono::seconds(info.st_atim.tv_sec) + std::chrono::nanoseconds(info.st_atim.tv_nsec);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceEpoch));
}

bool Cache::RefreshLastAccessTime(std::string_view relativePath, TargetDirectory root) {
  // The first entry sets the access time to now, the second leaves the modification time alone.
  // The time is set explicitly because file systems are often mounted so that plain reads update
  // it rarely or not at all.
  const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  return ::utimensat(AT_FDCWD, GlobalPath(relativePath, root).c_str(), times, 0) == 0;
}

// Appending the suffix keeps the staged file in the same directory as its target, so the commit
// can be a plain rename. The suffix is also what RemoveUnusedFiles searches for.
std::string Cache::GetDownloadStagingPath(std::string_view savePath) {
  return std::string(savePath) + std::string(DownloadExtension);
}

// Turns a staged download into a cache entry; savePath carries no extension. With savePath
// "Temp/icon_42", an old ".png" and a new ".jpg", the staged file becomes "Temp/icon_42.jpg",
// "Temp/icon_42.meta" is rewritten, and "Temp/icon_42.png" is deleted last. False means that no
// new entry was made.
bool Cache::CommitDownload(std::string_view stagingPath, std::string_view savePath, std::uint32_t version,
                           const std::optional<std::string>& mimeType, std::string_view fileExtension) {
  if (!CheckPath(stagingPath) || !CheckPath(savePath)) return false;
  if (!IsValidExtension(fileExtension)) {
    Log::ErrorFormat("Invalid file extension '{0}' for the cached file '{1}'.", std::string(fileExtension),
                     std::string(savePath));
    DiscardDownload(stagingPath);
    return false;
  }
  if (!FileUtility::FileExists(stagingPath, CacheTargetDirectory)) {
    Log::ErrorFormat("The downloaded file '{0}' is missing and cannot be cached.", std::string(stagingPath));
    return false;
  }
  const std::string metaPath = MetaPathOf(savePath);
  std::string previousExtension;
  if (FileUtility::FileExists(metaPath, CacheTargetDirectory)) {
    // The old extension has to be read now, because the sidecar is overwritten further down and
    // nothing else records the name of the old data file.
    if (const auto previous = LoadFileMeta(metaPath)) previousExtension = previous->Extension();
  }
  const std::string dataPath = std::string(savePath) + std::string(fileExtension);
  std::error_code error;
  // The rename replaces an existing data file of the same name in one step, so a reader opens
  // either the old content or the new, not a half-written file.
  fs::rename(GlobalPath(stagingPath, CacheTargetDirectory), GlobalPath(dataPath, CacheTargetDirectory), error);
  if (error) {
    Log::ErrorFormat("Could not put the downloaded file '{0}' in place of '{1}': {2}", std::string(stagingPath), dataPath,
                     error.message());
    DiscardDownload(stagingPath);
    return false;
  }
  const AssetMetadata metadata(version, mimeType, std::string(fileExtension));
  bool written = false;
  try {
    written = FileUtility::WriteTextFile(metaPath, Serialization::Json::JsonObjects::SerializeToString(metadata),
                                         CacheTargetDirectory);
  } catch (const System::Exception& e) {
    Log::ErrorFormat("Could not write the meta file '{0}': {1}", metaPath, e.Message());
  }
  if (!written) {
    // The old sidecar would describe the new data: leave none, the file is downloaded again.
    DeleteExistedFile(metaPath);
    return false;
  }
  // With an unchanged extension the rename has already replaced the old data, and deleting that
  // path would remove the new file.
  if (previousExtension != fileExtension) {
    const std::string previousData = std::string(savePath) + previousExtension;
    if (FileUtility::FileExists(previousData, CacheTargetDirectory)) DeleteExistedFile(previousData);
  }
  return true;
}

void Cache::DiscardDownload(std::string_view stagingPath) {
  if (!CheckPath(stagingPath)) return;
  if (FileUtility::FileExists(stagingPath, CacheTargetDirectory)) DeleteExistedFile(stagingPath);
}

// Clears the cache in three passes: resources no longer configured, temporary files not used
// within the retention time, and leftover staged downloads. A pass over cached files is skipped
// when their listing fails. The last pass checks no age, so this must not run while a download is
// being staged.
void Cache::RemoveUnusedFiles(std::span<const std::string> configuredPaths, std::chrono::duration<double> retention,
                              Clock::time_point now) {
  if (const auto configured = GetCachedFilesInDirectory(AssetsUtility::ResourcesRelativePath)) {
    for (const CachedFile& file : *configured) {
      // The comparison uses the path without extension, so configuredPaths must hold
      // "AssetBundles/hero", not "AssetBundles/hero.png"; an entry in another form would get its
      // file deleted.
      const bool defined = std::find(configuredPaths.begin(), configuredPaths.end(), file.basePath) != configuredPaths.end();
      if (defined) continue;
      Log::InfoFormat("Removed undefined assets resource from the cache: {0}", file.Path());
      // Variants sit in a directory named after their resource, so removing the last one should
      // take the empty directory along. Temporary files lie directly in "Temp", and the pass below
      // leaves directories alone.
      DeleteFile(file.Path(), true);
    }
  }
  if (const auto temporary = GetCachedFilesInDirectory(AssetsUtility::TemporaryFilesRelativePath)) {
    for (const CachedFile& file : *temporary) {
      const std::string path = file.Path();
      // A sidecar whose data file is gone serves nothing and goes too.
      const std::optional<Clock::time_point> accessed = GetLastAccessTimeToFile(path);
      // Both sides are in seconds: with a retention of 3600, a file last used 3600 seconds ago
      // stays and one used 4000 seconds ago goes. An access time later than now gives a negative
      // age and also stays.
      if (accessed && std::chrono::duration<double>(now - *accessed) <= retention) continue;
      Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", path);
      DeleteFile(path, false);
    }
  }
  // Downloads staged by an earlier run that ended before they completed.
  for (const std::string_view directory : {AssetsUtility::ResourcesRelativePath, AssetsUtility::TemporaryFilesRelativePath}) {
    std::error_code error;
    const fs::path root = GlobalPath(directory, CacheTargetDirectory);
    if (!fs::is_directory(root, error)) continue;
    std::vector<std::string> staged;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError) && EndsWith(it->path().filename().string(), DownloadExtension)) {
        staged.push_back(std::string(directory) + "/" + it->path().lexically_relative(root).generic_string());
      }
    }
    // Deletion waits until the iteration is over, so the directory does not change under the
    // iterator. If the iteration broke off, the files found until then are still removed.
    for (const std::string& path : staged) DeleteExistedFile(path);
  }
}

}  // namespace Velmarin::AssetBundleManagement
