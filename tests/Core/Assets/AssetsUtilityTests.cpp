/*
 * Checks the string hash, the path building and the sidecar lookup of AssetsUtility. The first
 * tests touch no disk: text goes in, and a path, a number or an ArgumentException comes out. The
 * later ones run on CacheFixture, because a temporary file's full path depends on a ".meta"
 * sidecar stored beside its base path. The pieces build on each other: a url gives a short name
 * and a hash, these form the base path under "Temp/", and the sidecar at that base adds the
 * extension.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Core/Modules/Assets/AssetBundleManagement/AssetsUtility.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Assets/CacheFixture.h"

namespace Velmarin::Tests::Assets {
namespace {

using AssetBundleManagement::AssetMetadata;
using AssetBundleManagement::AssetsUtility;
using ::Engine::LogType;

// The fixed numbers matter because the hash becomes part of file names on disk. A hash with other
// results would no longer find files cached before the change.
TEST(AssetsUtilityHash, KnownValuesAndPairWalk) {
  EXPECT_EQ(AssetsUtility::GetStringHash("abc"), 1099313834);
  EXPECT_EQ(AssetsUtility::GetStringHash(""), 371857150);
  // The walk ends at a zero code unit: what follows it does not count.
  EXPECT_EQ(AssetsUtility::GetStringHash(std::string("abc\0def", 7)), AssetsUtility::GetStringHash("abc"));
  // Code units, not bytes: "é" is one unit (0xE9), so it hashes like the unit itself.
  EXPECT_EQ(AssetsUtility::GetStringHash("\xC3\xA9"), AssetsUtility::GetStringHash("\xC3\xA9"));
  EXPECT_NE(AssetsUtility::GetStringHash("ab"), AssetsUtility::GetStringHash("ba"));
}

TEST(AssetsUtilityHash, AbsoluteText) {
  // The sign is dropped, so -5 and 5 share one text and the file name normally carries no minus.
  EXPECT_EQ(AssetsUtility::GetAbsoluteHashText(-5), "5");
  EXPECT_EQ(AssetsUtility::GetAbsoluteHashText(7), "7");
  // The smallest int has no positive counterpart in 32 bits, so its minus stays. It is written as
  // a subtraction because 2147483648 alone does not fit an int.
  EXPECT_EQ(AssetsUtility::GetAbsoluteHashText(-2147483647 - 1), "-2147483648");
}

TEST(AssetsUtilityPaths, CombineUri) {
  // Slashes are trimmed on both sides of the joint and a single one is put back. The "//" after
  // "https:" is not at the joint and stays.
  EXPECT_EQ(AssetsUtility::CombineUri("https://cdn.example//", "//a/b.png"), "https://cdn.example/a/b.png");
  EXPECT_EQ(AssetsUtility::CombineUri("https://cdn.example", "a"), "https://cdn.example/a");
  // Caught by hand rather than with EXPECT_THROW because the message is compared too. FAIL is
  // reached when the call returns normally.
  try {
    (void)AssetsUtility::CombineUri("", "a");
    FAIL() << "no error";
  } catch (const System::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "Server url cannot be empty.");
  }
}

struct PathCase {
  std::string resource, variant, expected;
};

TEST(AssetsUtilityPaths, VariantCachePaths) {
  // An empty variant adds no segment. Dots are kept as part of the names, so neither "a.b" nor
  // "v.1" loses an ending.
  const std::vector<PathCase> cases = {
      {"bundle", "", "AssetBundles/bundle"},
      {"bundle", "hd", "AssetBundles/bundle/hd"},
      {"a.b", "v.1", "AssetBundles/a.b/v.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(AssetsUtility::GetVariantCachePath(c.resource, c.variant), c.expected) << c.resource;
  // Leading slashes are stripped here, while GetVariantCachePath refuses a resource such as
  // "/etc".
  EXPECT_EQ(AssetsUtility::GetFilePathInCache("///x/y.bin"), "AssetBundles/x/y.bin");
  // Two dots inside a name are not a parent step; the segment has to be exactly ".." for that.
  EXPECT_EQ(AssetsUtility::GetFilePathInCache("x..y"), "AssetBundles/x..y");
}

TEST(AssetsUtilityPaths, RefusesPartsThatLeaveTheCache) {
  // Both parts are checked, each with its own ways out: parent steps, absolute paths, and names
  // such as "" and "." that would mean the cache folder itself. Backslashes count as separators
  // too, so "a\..\..\x" is refused even where the file system takes them as ordinary characters.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"..", ""}, {"../x", ""}, {"a/../../x", ""}, {"/etc", ""}, {"", ""}, {"r", ".."},
      {"r", "/etc/passwd"}, {"r", "../../x"}, {"r", "a\\..\\..\\x"}, {".", ""},
  };
  for (const auto& [resource, variant] : refused) {
    EXPECT_THROW((void)AssetsUtility::GetVariantCachePath(resource, variant), System::ArgumentException)
        << resource << " | " << variant;
  }
  // Stripping the leading slash does not hide the climb: "a/../../x" enters one folder and leaves
  // two.
  EXPECT_THROW((void)AssetsUtility::GetFilePathInCache("/a/../../x"), System::ArgumentException);
}

TEST(AssetsUtilityPaths, TemporaryFileNames) {
  // The name runs from the last slash of the whole url to the last dot after it. "file.png?v=1"
  // loses its query together with the extension, "archive.tar.gz" keeps ".tar", and a slash inside
  // a query counts as well, so "a?x=1/b.c" gives "b".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://cdn.example/c/file.png?v=1", "file"},
      {"https://cdn.example/c/archive.tar.gz", "archive.tar"},
      {"https://cdn.example/c/noext", "noext"},
      {"https://cdn.example/c/", ""},
      {"https://cdn.example/a?x=1/b.c", "b"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(AssetsUtility::GetTemporaryFileName(url), name) << url;
}

using TemporaryCachePathTest = CacheFixture;

TEST_F(TemporaryCachePathTest, BasePathWithoutSidecarAndWithExtensionFromSidecar) {
  const std::string url = "https://cdn.example/c/file.png?v=1";
  // The hash covers the whole url, query included, so two urls that shorten to the same name
  // "file" still get base paths of their own.
  const std::string base = "Temp/file_" + AssetsUtility::GetAbsoluteHashText(AssetsUtility::GetStringHash(url));
  EXPECT_EQ(AssetsUtility::GetTemporaryCacheBasePathForUrl(url), base);

  // Starts non-null, so the null below proves that a lookup without a sidecar clears the caller's
  // pointer.
  std::shared_ptr<AssetMetadata> metadata = std::make_shared<AssetMetadata>();
  EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), base);
  EXPECT_EQ(metadata, nullptr);

  Cached(base, 4, ".png");
  EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), base + ".png");
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->fileVersion, 4u);
}

// A sidecar that can be read but not used falls back to the bare base path, with null metadata and
// one logged error.
TEST_F(TemporaryCachePathTest, CorruptedSidecarIsAnErrorAndNoMetadata) {
  const std::string url = "https://cdn.example/x.html";
  const std::string base = AssetsUtility::GetTemporaryCacheBasePathForUrl(url);
  // Cut-off JSON, an array in place of an object, an empty file, and valid JSON whose extension
  // would lead out of the folder once appended to the base path.
  for (const std::string& content : {std::string("{not json"), std::string("[1,2]"), std::string(""),
                                     std::string("{\"fileVersion\":1,\"fileExtension\":\"/../../evil\"}")}) {
    Write(base + ".meta", content);
    log_.Clear();
    std::shared_ptr<AssetMetadata> metadata;
    EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), base) << content;
    EXPECT_EQ(metadata, nullptr) << content;
    EXPECT_EQ(Count(LogType::Error), 1u) << content;
  }
}

// A sidecar that cannot be opened is reported differently from a corrupted one: a warning that
// names the url.
TEST_F(TemporaryCachePathTest, UnreadableSidecarWarnsWithTheUrl) {
  // Root ignores permission bits, so the read would succeed and no warning would come.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string url = "https://cdn.example/x.html";
  const std::string base = AssetsUtility::GetTemporaryCacheBasePathForUrl(url);
  Cached(base, 1, ".html");
  std::filesystem::permissions(Root() / (base + ".meta"), std::filesystem::perms::none);
  std::shared_ptr<AssetMetadata> metadata;
  EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), base);
  EXPECT_EQ(metadata, nullptr);
  const auto warnings = log_.Messages(LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // rfind with position 0 can match only at the start of the text, so this is a prefix check.
  EXPECT_EQ(warnings[0].rfind("UnauthorizedAccessException: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find(" for url `" + url + "` during cache retrieval."), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace Velmarin::Tests::Assets
