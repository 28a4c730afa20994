/*
 * Pins down the string and code conversions of FileUtility, plus the filter that decides which
 * failures a caller gets to see. Nearly all checks are tables of input and expected output, run in
 * a loop that compares one row at a time. PathTests uses the fixture because its roots come from
 * the application layout; the remaining suites are plain tests, since their results depend on the
 * arguments alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/Core/Foundation/Files/FilesFixture.h"

namespace {

using Velmarin::Utility::FileUtility;
using Velmarin::Utility::TargetDirectory;

class PathTests : public Velmarin::Testing::FilesFixture {};

// The expected values are built from the fixture's own paths, as the temporary directory differs
// between runs. Streaming assets are the odd one out: they become a URL into the package, with
// "!/assets/" between the package file and the entry. An empty relative path gives the root
// without a trailing slash.
TEST_F(PathTests, GlobalPathJoinsTheRelativePathToItsRoot) {
  const std::string data = Package().string();
  const std::string persistent = Persistent().string();
  const std::string cache = (Root() / "cache").string();
  const struct {
    TargetDirectory root;
    std::string relative;
    std::string expected;
  } cases[] = {
      {TargetDirectory::Global, "a/b.txt", "a/b.txt"},
      {TargetDirectory::DataPath, "a/b.txt", data + "/a/b.txt"},
      {TargetDirectory::PersistentDataPath, "a/b.txt", persistent + "/a/b.txt"},
      {TargetDirectory::Cache, "a/b.txt", cache + "/a/b.txt"},
      {TargetDirectory::StreamingAssets, "a/b.txt", "jar:file://" + data + "!/assets/a/b.txt"},
      {TargetDirectory::PersistentDataPath, "", persistent},
      {TargetDirectory::PersistentDataPath, "/elsewhere/x", "/elsewhere/x"},  // a rooted path replaces the root
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileUtility::GetGlobalPathToFile(c.relative, c.root), c.expected) << static_cast<int>(c.root);
}

TEST_F(PathTests, UnknownRootIsAnOutOfRangeArgumentNamingIt) {
  try {
    // The cast produces a root that the function does not know, which must raise an exception
    // rather than fall back to some default root.
    FileUtility::GetGlobalPathToFile("a", static_cast<TargetDirectory>(5));
    FAIL() << "no failure";
  } catch (const System::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "targetDirectory");
  }
  // The queries pass the failure on.
  EXPECT_THROW(FileUtility::FileExists("a", static_cast<TargetDirectory>(5)), System::ArgumentOutOfRangeException);
}

// A run starts after a '/' and stretches to the last ".apk" it can reach without crossing a '/' or
// '-'. In "/data/app/split.x.apk.apk" the run is "split.x.apk", so the whole name becomes "base".
// Replacement is repeated along the path, which is why "/a.apk/b.apk" changes twice, and the run
// may be empty, as in "/.apk".
TEST(FilePathInBaseApk, RewritesSplitPackageNamesToBase) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"jar:file:///data/app/com.velmarin.game-1/split_config.arm64_v8a.apk!/assets/Core/config.json",
       "jar:file:///data/app/com.velmarin.game-1/base.apk!/assets/Core/config.json"},
      {"jar:file:///data/app/base.apk!/assets/a.json", "jar:file:///data/app/base.apk!/assets/a.json"},
      // The longest name that ".apk" follows.
      {"/data/app/split.x.apk.apk", "/data/app/base.apk"},
      {"/a.apk/b.apk", "/base.apk/base.apk"},
      {"/.apk", "/base.apk"},
      // A '-' ends the name: no ".apk" right after the run that follows the '/'.
      {"/data/app/x-y.apk", "/data/app/x-y.apk"},
      {"split.apk", "split.apk"},  // no '/' before it
      {"jar:file:///data/app/base!/assets/a.json", "jar:file:///data/app/base!/assets/a.json"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtility::GetFilePathInBaseApk(c.path), c.expected) << c.path;
}

// A separator is added only where the text so far does not already end in one: "b/" and "c" give
// "b/c", yet "a/" and "/b" give "a//b" because the second part is never trimmed. Empty parts add
// neither text nor separator.
TEST(CombinePath, JoinsNonEmptyPartsWithSingleSeparators) {
  const struct {
    std::vector<std::string_view> parts;
    std::string expected;
  } cases[] = {
      {{"a", "", "b/", "c"}, "a/b/c"},
      {{}, ""},
      {{"a"}, "a"},
      {{"", "a"}, "a"},
      {{"a/", "/b"}, "a//b"},  // leading separators are kept
      {{"/root", "x", "y.txt"}, "/root/x/y.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtility::CombinePath(std::span<const std::string_view>(c.parts)), c.expected);
  // Covers the call with a braced list, next to the span form used in the loop.
  EXPECT_EQ(FileUtility::CombinePath({"a", "b"}), "a/b");
}

// The scheme is put in front of the path unchanged, so an absolute path ends up with three slashes
// and a relative one with two. Paths that already carry a scheme, including "jar:file:", come back
// as they were.
TEST(FixPathFileProtocol, PrefixesPathsWithoutAProtocol) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"/data/user/0/files/a.png", "file:///data/user/0/files/a.png"},
      {"relative/a.png", "file://relative/a.png"},
      {"http://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
      {"jar:file:///data/app/base.apk!/assets/a.png", "jar:file:///data/app/base.apk!/assets/a.png"},
      {"file:///already", "file:///already"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtility::FixPathFileProtocol(c.path), c.expected);
}

// The error code occupies the low 16 bits under 0x80070000: 112 is 0x70 and gives 0x80070070, 39
// is 0x27 and gives 0x80070027. Code 0 still yields the failure prefix rather than a success
// value.
TEST(HResult, ErrorCodesAndResultCodesConvert) {
  EXPECT_EQ(static_cast<std::uint32_t>(FileUtility::GetHResultFromErrorCode(112)), 0x80070070u);
  EXPECT_EQ(static_cast<std::uint32_t>(FileUtility::GetHResultFromErrorCode(39)), 0x80070027u);
  EXPECT_EQ(static_cast<std::uint32_t>(FileUtility::GetHResultFromErrorCode(0)), 0x80070000u);
  EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(static_cast<std::int32_t>(0x80070070u)), 112);
  EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(FileUtility::GetHResultFromErrorCode(5)), 5);
}

TEST(HandleIoException, AbsorbsOrPassesOnAsTheTableSays) {
  // The codes are written unsigned because they exceed the largest positive int32; the cast keeps
  // their bits.
  const auto io = [](std::uint32_t code) {
    return std::make_exception_ptr(System::IOException("io", static_cast<std::int32_t>(code)));
  };
  const struct {
    const char* name;
    std::exception_ptr failure;
    bool passedOn;
  } cases[] = {
      {"access denied", std::make_exception_ptr(System::UnauthorizedAccessException("denied")), false},
      {"directory not found", std::make_exception_ptr(System::DirectoryNotFoundException("dir")), false},
      {"file not found", std::make_exception_ptr(System::FileNotFoundException("file")), false},
      {"not I/O", std::make_exception_ptr(System::ArgumentException("arg")), false},
      {"foreign", std::make_exception_ptr(std::runtime_error("foreign")), false},
      {"0", io(0x80070000u), false},
      {"access denied code", io(0x80070005u), false},
      {"out of memory", io(0x8007000Eu), false},
      {"sharing violation", io(0x80070020u), false},
      {"disk full, handle", io(0x80070027u), false},
      {"disk full", io(0x80070070u), false},
      {"is a directory", io(0x80070015u), true},
      {"I/O default code", std::make_exception_ptr(System::IOException("plain")), true},
      {"end of stream", std::make_exception_ptr(System::EndOfStreamException("eos")), true},
  };
  // For each row the failure is first thrown once to learn its address, then given to the filter.
  // Returning false means absorbed, and throwing means passed on, so each path checks the row's
  // flag.
  for (const auto& c : cases) {
    const System::Exception* original = nullptr;
    try {
      std::rethrow_exception(c.failure);
    } catch (const System::Exception& e) {
      // The pointer outlives this handler because c.failure keeps the exception object alive.
      // Comparing addresses later relies on rethrowing the same object instead of a copy. For the
      // foreign exception it stays null, which is harmless as that row is absorbed.
      original = &e;
    } catch (...) {
    }
    try {
      EXPECT_FALSE(FileUtility::HandleIoException(c.failure)) << c.name;
      EXPECT_FALSE(c.passedOn) << c.name;
    } catch (const System::Exception& e) {
      EXPECT_TRUE(c.passedOn) << c.name;
      EXPECT_EQ(&e, original) << c.name << ": passed on unchanged";
    }
  }
  // A null pointer holds no failure, so the filter returns false without trying to rethrow it.
  EXPECT_FALSE(FileUtility::HandleIoException(nullptr));
}

}  // namespace
