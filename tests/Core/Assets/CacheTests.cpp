/*
 * Runs the static Cache functions against real files and follows a cached resource through its
 * life: sidecar, version check, lookup by url, move, delete, listing, staged download and
 * clean-up. A resource is a data file plus a ".meta" sidecar that holds its version, mime type and
 * extension; one without the other does not count as cached. The tests build good pairs with
 * Cached and damaged ones with Write, then compare the returned value, the files left on disk and
 * the captured log. The log is cleared just before a counted step, so earlier messages do not
 * disturb the count.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Modules/Assets/AssetBundleManagement/AssetsUtility.h"
#include "Core/Modules/Assets/AssetBundleManagement/Cache.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Assets/CacheFixture.h"

namespace Velmarin::Tests::Assets {
namespace {

using AssetBundleManagement::AssetsUtility;
using AssetBundleManagement::Cache;
using ::Engine::LogType;
namespace fs = std::filesystem;

using CacheTest = CacheFixture;

TEST_F(CacheTest, SidecarIsCompactJsonWithFieldsInOrder) {
  Write("AssetBundles/r/v", "x");
  // The existence check uses the path as given: "r/v" is there, "r/v.png" is not, and the call
  // still succeeds.
  ASSERT_TRUE(Cache::CreateFileMeta("AssetBundles/r/v", 3, std::string("image/png"), ".png"));
  EXPECT_EQ(Read("AssetBundles/r/v.meta"), R"({"fileVersion":3,"mimeType":"image/png","fileExtension":".png"})");
  // Writes over the first sidecar. 4294967295 is the largest 32-bit unsigned value, so a version
  // kept as a signed int on the way would not come back intact.
  ASSERT_TRUE(Cache::CreateFileMeta("AssetBundles/r/v", 4294967295u, std::nullopt, ""));
  const auto metadata = Cache::LoadFileMeta("AssetBundles/r/v.meta");
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->fileVersion, 4294967295u);
  // JSON null comes back as no value, not as an empty string or the text "null".
  EXPECT_EQ(metadata->mimeType, std::nullopt);
  EXPECT_EQ(metadata->Extension(), "");
}

TEST_F(CacheTest, CreateFileMetaNeedsTheDataFile) {
  try {
    (void)Cache::CreateFileMeta("AssetBundles/missing", 1, std::nullopt, "");
    FAIL() << "no error";
  } catch (const System::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Meta file cannot be created for non existing file: \"AssetBundles/missing\".");
  }
  // The refusal leaves nothing behind; a sidecar written before the check would be an orphan.
  EXPECT_FALSE(Exists("AssetBundles/missing.meta"));
}

// One row of the version table. A cached version equal to or above the required one is up to date,
// and one strictly above it also draws the warning.
struct VersionCase {
  unsigned cached;
  unsigned required;
  bool upToDate;
  bool higherWarning;
};

TEST_F(CacheTest, UpToDateTable) {
  // The rows with 4294967295 catch a signed comparison: read as -1, it would turn both results
  // around.
  const std::vector<VersionCase> cases = {
      {3, 2, true, true}, {2, 2, true, false}, {1, 2, false, false}, {4294967295u, 1, true, true}, {1, 4294967295u, false, false},
  };
  for (const auto& c : cases) {
    // Rewrites the same pair for each row, so the rows do not depend on each other.
    Cached("AssetBundles/r", c.cached);
    log_.Clear();
    EXPECT_EQ(Cache::IsCachedVersionUpToDate("AssetBundles/r", c.required), c.upToDate) << c.cached << " vs " << c.required;
    EXPECT_EQ(Logged(LogType::Warning, "Cached resource 'AssetBundles/r' version is higher than required. It can cause "
                                       "unexpected error in future updates."),
              c.higherWarning);
  }
}

TEST_F(CacheTest, MissingOrCorruptedPartsAreNotCached) {
  Write("AssetBundles/only-meta.meta", R"({"fileVersion":1,"mimeType":null,"fileExtension":""})");
  EXPECT_FALSE(Cache::ContainsFile("AssetBundles/only-meta"));
  EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/only-meta", 1));
  Write("AssetBundles/only-data", "x");
  EXPECT_FALSE(Cache::ContainsFile("AssetBundles/only-data"));

  Write("AssetBundles/broken", "x");
  Write("AssetBundles/broken.meta", "{\"fileVersion\":");
  log_.Clear();
  // Version 0 is required, which any readable version would meet, so the false can come only from
  // the broken sidecar.
  EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/broken", 0));
  // The corruption is logged as an error first, and the version check then warns as if the file
  // were absent.
  EXPECT_EQ(Count(LogType::Error), 1u);
  EXPECT_TRUE(Logged(LogType::Warning, "Checking version of file AssetBundles/broken, but it does not exist!"));
}

TEST_F(CacheTest, UrlLookups) {
  const std::string url = "https://cdn.example/c/file.png?v=1";
  const std::string base = AssetsUtility::GetTemporaryCacheBasePathForUrl(url);
  // Preset to true, so the false below shows that a miss writes the flag and does not leave the
  // caller's old value.
  bool upToDate = true;
  EXPECT_EQ(Cache::GetCachedFilePathForUrl(url, 1, upToDate), std::nullopt);
  EXPECT_FALSE(upToDate);

  // A sidecar without its data file.
  Write(base + ".meta", R"({"fileVersion":2,"mimeType":"image/png","fileExtension":".png"})");
  upToDate = true;
  // Version 2 would satisfy the required 1, but without the data file there is nothing to serve.
  EXPECT_EQ(Cache::GetCachedFilePathForUrl(url, 1, upToDate), std::nullopt);
  EXPECT_FALSE(upToDate);

  Write(base + ".png", "png");
  // A stale copy, version 2 against 3, still returns its path. The flag alone tells the caller
  // that it is old, which differs from the miss above.
  EXPECT_EQ(Cache::GetCachedFilePathForUrl(url, 3, upToDate), base + ".png");
  EXPECT_FALSE(upToDate);
  log_.Clear();
  EXPECT_EQ(Cache::GetCachedFilePathForUrl(url, 1, upToDate), base + ".png");
  EXPECT_TRUE(upToDate);
  EXPECT_TRUE(Logged(LogType::Warning, "Cached resource for URL '" + url +
                                           "' version is higher than required. It can cause unexpected error in future updates."));
}

// Clean-up judges temporary files by access time, so a lookup that hits has to renew it or files
// in use would expire.
TEST_F(CacheTest, AHitRefreshesTheAccessTime) {
  const std::string url = "https://cdn.example/a.html";
  const std::string base = AssetsUtility::GetTemporaryCacheBasePathForUrl(url);
  Cached(base, 1, ".html");
  // Sets the access time 30 days back. UTIME_OMIT leaves the modification time alone, so the test
  // depends on the access time only.
  const struct timespec past[2] = {{::time(nullptr) - 30 * 24 * 3600, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (Root() / (base + ".html")).c_str(), past, 0), 0);
  const auto before = Cache::GetLastAccessTimeToFile(base + ".html");
  ASSERT_TRUE(before);
  bool upToDate = false;
  ASSERT_TRUE(Cache::GetCachedFilePathForUrl(url, 1, upToDate));
  const auto after = Cache::GetLastAccessTimeToFile(base + ".html");
  ASSERT_TRUE(after);
  // The jump should be about 30 days; the bound of 29 leaves a day of slack.
  EXPECT_GT(*after - *before, std::chrono::hours(24 * 29));
}

TEST_F(CacheTest, MoveFileNeedsTheSidecarAndNeverOverwrites) {
  Write("AssetBundles/old/path", "x");
  // A data file without a sidecar is not a complete cache entry, so the move is refused and both
  // places stay as they were.
  EXPECT_FALSE(Cache::MoveFile("AssetBundles/old/path", "AssetBundles/r/v"));
  EXPECT_TRUE(Exists("AssetBundles/old/path"));
  EXPECT_FALSE(Exists("AssetBundles/r/v"));

  Cached("AssetBundles/old/path", 2);
  // The target folder "r" does not exist yet; the move has to create it.
  EXPECT_TRUE(Cache::MoveFile("AssetBundles/old/path", "AssetBundles/r/v"));
  EXPECT_EQ(Read("AssetBundles/r/v"), "data");
  EXPECT_TRUE(Exists("AssetBundles/r/v.meta"));
  EXPECT_FALSE(Exists("AssetBundles/old/path.meta"));

  // The sidecar's place is taken: the data file goes back beside its own sidecar.
  Cached("AssetBundles/old/path", 3, "", "newer");
  // Only the sidecar's target is occupied and "q" itself is free, so the move can fail on nothing
  // but the second half of the pair.
  Write("AssetBundles/q.meta", "occupied");
  EXPECT_FALSE(Cache::MoveFile("AssetBundles/old/path", "AssetBundles/q"));
  EXPECT_EQ(Read("AssetBundles/old/path"), "newer");
  EXPECT_FALSE(Exists("AssetBundles/q"));
  EXPECT_EQ(Read("AssetBundles/q.meta"), "occupied");
}

TEST_F(CacheTest, DeleteFileRemovesSidecarDataAndEmptyParents) {
  Cached("AssetBundles/r/v", 1, ".png");
  // The path given is the data file's, extension included; the sidecar is found as "v.meta",
  // without ".png". With true, parents left empty go too, here both "r" and "AssetBundles".
  Cache::DeleteFile("AssetBundles/r/v.png", true);
  EXPECT_FALSE(Exists("AssetBundles/r/v.png"));
  EXPECT_FALSE(Exists("AssetBundles/r/v.meta"));
  EXPECT_FALSE(Exists("AssetBundles"));

  Cached("AssetBundles/r/v", 1);
  Cached("AssetBundles/r/w", 1);
  // "r" still holds the other pair, so the removal of parents stops there.
  Cache::DeleteFile("AssetBundles/r/v", true);
  EXPECT_FALSE(Exists("AssetBundles/r/v"));
  EXPECT_TRUE(Exists("AssetBundles/r/w"));

  Cached("Temp/t_1", 1, ".gif");
  // With false the folder stays even though it is now empty.
  Cache::DeleteFile("Temp/t_1.gif", false);
  EXPECT_FALSE(Exists("Temp/t_1.gif"));
  EXPECT_TRUE(fs::is_directory(Root() / "Temp"));
}

TEST_F(CacheTest, PathsLeavingTheRootAreRefused) {
  Write("outside", "keep");
  Write("outside.meta", "keep");
  // All three spellings lead to the same existing file, which has a ".meta" beside it. They are
  // refused for their form, a parent step or an absolute path, and not because nothing is there.
  for (const std::string& path : {std::string("AssetBundles/../outside"), std::string("../files/outside"),
                                  (Root() / "outside").string()}) {
    log_.Clear();
    Cache::DeleteFile(path, true);
    EXPECT_TRUE(Exists("outside")) << path;
    // Counted before MoveFile and ContainsFile run, so the one error belongs to DeleteFile.
    EXPECT_EQ(Count(LogType::Error), 1u) << path;
    EXPECT_FALSE(Cache::MoveFile(path, "AssetBundles/x")) << path;
    EXPECT_FALSE(Cache::ContainsFile(path)) << path;
  }
}

TEST_F(CacheTest, ListingGivesDataFileNamesAndSurvivesBadSidecars) {
  Cached("AssetBundles/r/v", 1, ".png");
  Cached("AssetBundles/plain", 1);
  Cached("AssetBundles/a.meta.b", 1);                // only the trailing ".meta" names the sidecar
  Write("AssetBundles/empty.meta", "");             // skipped
  Write("AssetBundles/corrupt.meta", "nonsense");    // listed without extension, with an error
  std::error_code ec;
  // The error code is taken instead of an exception, so where the link cannot be made the test
  // goes on and merely drops the warning check below.
  fs::create_symlink("/proc/self/mem", Root() / "AssetBundles" / "unreadable.meta", ec);  // read fails with EIO
  log_.Clear();
  const auto files = Cache::GetFilesInDirectory("AssetBundles");
  ASSERT_TRUE(files);
  // The comparison includes the order. Subfolders are searched too, and names are given with the
  // extension from the sidecar, as in "r/v.png".
  EXPECT_EQ(*files, (std::vector<std::string>{"AssetBundles/a.meta.b", "AssetBundles/corrupt", "AssetBundles/plain",
                                               "AssetBundles/r/v.png"}));
  // The error is the corrupt sidecar's; the empty one is passed over without any.
  EXPECT_EQ(Count(LogType::Error), 1u);
  if (!ec) {
    EXPECT_EQ(Count(LogType::Warning), 1u);  // the unreadable one, skipped
  }
  // "Temp" was never created in this test: a missing folder gives an empty list, not a missing
  // result.
  EXPECT_EQ(Cache::GetFilesInDirectory("Temp"), std::vector<std::string>{});
}

// Staged downloads: a completed one replaces the cached copy, a failed one leaves it.
TEST_F(CacheTest, DownloadsReplaceTheCachedCopyOnlyWhenCompleted) {
  const std::string base = "Temp/file_42";
  Cached(base, 1, ".png", "old");
  // The download is written to a separate path derived from the base, so the cached copy stays
  // usable until the commit.
  const std::string staging = Cache::GetDownloadStagingPath(base);
  Write(staging, "half");
  Cache::DiscardDownload(staging);
  EXPECT_FALSE(Exists(staging));
  EXPECT_EQ(Read(base + ".png"), "old");
  // The old sidecar has to survive as well, or the kept data file would no longer count as cached.
  ASSERT_TRUE(Cache::LoadFileMeta(base + ".meta"));

  Write(staging, "new");
  ASSERT_TRUE(Cache::CommitDownload(staging, base, 2, std::string("image/png"), ".png"));
  EXPECT_EQ(Read(base + ".png"), "new");
  EXPECT_EQ(Cache::LoadFileMeta(base + ".meta")->fileVersion, 2u);

  // The same resource served as another kind: the old data file goes.
  Write(staging, "gif");
  ASSERT_TRUE(Cache::CommitDownload(staging, base, 3, std::string("image/gif"), ".gif"));
  // The sidecar keeps its name and now says ".gif", so a remaining "file_42.png" would have no
  // sidecar leading to it.
  EXPECT_FALSE(Exists(base + ".png"));
  EXPECT_EQ(Read(base + ".gif"), "gif");

  // The previous commit moved the staged file away. The failed call must not touch the sidecar,
  // hence version 3 below.
  EXPECT_FALSE(Cache::CommitDownload(staging, base, 4, std::nullopt, ""));  // nothing staged
  EXPECT_EQ(Cache::LoadFileMeta(base + ".meta")->fileVersion, 3u);
  Write(staging, "x");
  // The extension is joined to the base path, so one with parent steps could place the file
  // outside the folder. It is refused and the cached copy stays.
  EXPECT_FALSE(Cache::CommitDownload(staging, base, 4, std::nullopt, "/../../x"));
  EXPECT_EQ(Read(base + ".gif"), "gif");
}

TEST_F(CacheTest, CleanUpRemovesUndefinedAndExpiredFiles) {
  Cached("AssetBundles/kept/hd", 1);
  Cached("AssetBundles/kept/sd", 1, ".png");  // stored with an extension: still the configured file
  Cached("AssetBundles/gone/hd", 1);
  Write("AssetBundles/broken.meta", "nonsense");
  Cached("Temp/old_1", 1, ".html");
  Cached("Temp/fresh_2", 1, ".png");
  // A sidecar without its data file; it is aged below through its own access time.
  Write("Temp/orphan_3.meta", R"({"fileVersion":1,"mimeType":null,"fileExtension":".jpg"})");
  // Left by an unfinished download. It is not aged below and is still expected to go, so the
  // retention time does not protect it.
  Write("Temp/left_4.download", "partial");
  const auto now = Cache::Clock::now();
  // Eight days back against a retention of seven, again changing the access time only.
  const struct timespec past[2] = {{::time(nullptr) - 8 * 24 * 3600, 0}, {0, UTIME_OMIT}};
  // Of the "old_1" pair only the data file is aged, yet both files must go: the data file's age
  // decides for the sidecar.
  for (const char* file : {"Temp/old_1.html", "Temp/orphan_3.meta"}) {
    ASSERT_EQ(::utimensat(AT_FDCWD, (Root() / file).c_str(), past, 0), 0);
  }
  // Configured paths carry no extension, so "kept/sd" has to match the stored "kept/sd.png".
  const std::vector<std::string> configured = {"AssetBundles/kept/hd", "AssetBundles/kept/sd"};
  Cache::RemoveUnusedFiles(configured, std::chrono::hours(24 * 7), now);

  EXPECT_TRUE(Exists("AssetBundles/kept/hd"));
  EXPECT_TRUE(Exists("AssetBundles/kept/sd.png"));
  // Removing the last pair in "gone" takes the empty folder with it.
  EXPECT_FALSE(Exists("AssetBundles/gone"));
  EXPECT_FALSE(Exists("AssetBundles/broken.meta"));
  EXPECT_FALSE(Exists("Temp/old_1.html"));
  EXPECT_FALSE(Exists("Temp/old_1.meta"));
  EXPECT_TRUE(Exists("Temp/fresh_2.png"));
  EXPECT_FALSE(Exists("Temp/orphan_3.meta"));
  EXPECT_FALSE(Exists("Temp/left_4.download"));
  EXPECT_TRUE(Logged(LogType::Log, "Removed undefined assets resource from the cache: AssetBundles/gone/hd"));
  EXPECT_TRUE(Logged(LogType::Log, "Removed unused assets temporary file from the cache: Temp/old_1.html"));
  EXPECT_FALSE(Logged(LogType::Log, "Removed undefined assets resource from the cache: AssetBundles/kept/sd.png"));
}

TEST_F(CacheTest, ZeroRetentionRemovesEveryTemporaryFileAccessedBefore) {
  Cached("Temp/a_1", 1, ".png");
  Cached("Temp/b_2", 1);
  // The clock is passed one second ahead, so files written a moment ago lie clearly in the past
  // whatever the precision of the file system's timestamps.
  Cache::RemoveUnusedFiles({}, std::chrono::hours(0), Cache::Clock::now() + std::chrono::seconds(1));
  EXPECT_FALSE(Exists("Temp/a_1.png"));
  EXPECT_FALSE(Exists("Temp/b_2"));
  EXPECT_TRUE(fs::is_directory(Root() / "Temp"));
}

}  // namespace
}  // namespace Velmarin::Tests::Assets
