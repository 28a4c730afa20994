/*
 * Checks how FileUtility reads assets that sit inside the Android package, where access goes
 * through Java streams instead of the file system. Tests place files in the package's assets
 * directory and then read them either by relative path or, for the lower-level readers, by the
 * full URL from AssetUrl(). Around each test the fixture compares the number of live Java
 * references, so an operation that leaves one behind fails its test even when its result is right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/Core/Foundation/Files/FilesFixture.h"

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaRuntime.h"

namespace {

using Velmarin::Utility::FileUtility;
using Velmarin::Utility::TargetDirectory;

class StreamingAssetsTests : public Velmarin::Testing::FilesFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because it establishes the paths. The count is taken after it
    // and serves as the baseline, so references that already exist are not blamed on the test.
    FilesFixture::SetUp();
    references_ = Android::JavaRuntime::LiveReferenceCount();
    Android::JavaRuntime::ClearReleasedReferences();
  }
  void TearDown() override {
    // Every Java object an operation created is released by its end.
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), references_);
  }
  std::string AssetUrl(const std::string& relative) const {
    return FileUtility::GetGlobalPathToFile(relative, TargetDirectory::StreamingAssets);
  }
  // Live Java references at the end of SetUp(); TearDown() expects the same number.
  std::size_t references_ = 0;
};

TEST_F(StreamingAssetsTests, AssetsAreFoundInsideThePackage) {
  WriteRaw(Assets() / "Core" / "config.json", "{\"a\":1}");
  WriteRaw(Assets() / "empty.json", "");
  EXPECT_TRUE(FileUtility::FileExists("Core/config.json", TargetDirectory::StreamingAssets));
  EXPECT_FALSE(FileUtility::FileExists("Core/missing.json", TargetDirectory::StreamingAssets));
  // An empty asset counts as missing.
  EXPECT_FALSE(FileUtility::FileExists("empty.json", TargetDirectory::StreamingAssets));
  EXPECT_EQ(FileUtility::ReadTextFile("empty.json", TargetDirectory::StreamingAssets), std::nullopt);
  EXPECT_EQ(FileUtility::ReadBinaryFile("empty.json", TargetDirectory::StreamingAssets), std::nullopt);
  EXPECT_EQ(FileUtility::ReadTextFile("Core/missing.json", TargetDirectory::StreamingAssets), std::nullopt);
  EXPECT_EQ(log_.Count(), 0u);
}

// The data path ends in "split_config.arm64_v8a.apk", which holds no assets, so each lookup has to
// succeed through "base.apk" beside it. The two readers differ on the same asset: text gains a
// final line feed, binary returns the two stored bytes.
TEST_F(StreamingAssetsTests, ASplitPackagePathFallsBackToTheBasePackage) {
  WriteRaw(Assets() / "Core" / "config.json", "{}");
  // The data path names a split package file next to the base one; only the base holds assets.
  Velmarin::Engine::Application::SetDataPath((Root() / "app" / "split_config.arm64_v8a.apk").string());
  EXPECT_TRUE(FileUtility::FileExists("Core/config.json", TargetDirectory::StreamingAssets));
  EXPECT_EQ(FileUtility::ReadTextFile("Core/config.json", TargetDirectory::StreamingAssets), "{}\n");
  EXPECT_EQ(FileUtility::ReadBinaryFile("Core/config.json", TargetDirectory::StreamingAssets),
            (FileUtility::Bytes{'{', '}'}));
}

// Text is read line by line and a line feed is put after each line, whatever ended it in the file.
// "a\rb\n\n" splits into "a", "b" and an empty line, giving "a\nb\n\n"; "a" without any line end
// still gains one.
TEST_F(StreamingAssetsTests, TheTextReaderEndsEveryLineWithALineFeed) {
  const struct {
    std::string content;
    std::string text;
  } cases[] = {
      {"a", "a\n"},
      {"a\n", "a\n"},
      {"a\r\nb", "a\nb\n"},
      {"a\rb\n\n", "a\nb\n\n"},
      {"\n", "\n"},
      // Java keeps the byte-order mark as a character.
      {"\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}\n"},
  };
  for (const auto& c : cases) {
    WriteRaw(Assets() / "t.txt", c.content);
    EXPECT_EQ(FileUtility::ReadTextFile("t.txt", TargetDirectory::StreamingAssets), c.text);
  }
}

TEST_F(StreamingAssetsTests, TheBinaryReaderReadsToTheEndOfTheStream) {
  // Much more than one read of the stream delivers.
  std::string content(300 * 1024 + 17, '\0');
  // The pattern repeats after 251 bytes, a prime, so a lost, doubled or swapped block of a
  // power-of-two size would not line up with the expected content.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);
  WriteRaw(Assets() / "big.bin", content);
  const auto bytes = FileUtility::ReadBinaryFile("big.bin", TargetDirectory::StreamingAssets);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
}

// The release order is fixed per operation and differs between them: the probe lets go of its
// reader first and the URL last, while the readers start with the URL. For a missing asset only
// the URL appears, as no stream was ever obtained.
TEST_F(StreamingAssetsTests, JavaObjectsAreReleasedInTheirOrder) {
  WriteRaw(Assets() / "a.txt", "x\ny");
  const std::string url = AssetUrl("a.txt");
  const std::string entryStream = "java.util.zip.ZipFile$ZipFileInputStream";
  const struct {
    const char* name;
    std::function<void()> operation;
    std::vector<std::string> released;
  } cases[] = {
      {"probe", [&] { EXPECT_TRUE(FileUtility::AndroidStreamingAssetsFileExists(url)); },
       {"java.io.InputStreamReader", entryStream, "java.net.URL"}},
      {"binary reader", [&] { EXPECT_EQ(FileUtility::ReadAndroidStreamingAssetBinaryFile(url).size(), 3u); },
       {"java.net.URL", entryStream}},
      {"text reader", [&] { EXPECT_EQ(FileUtility::ReadAndroidStreamingAssetTextFile(url), "x\ny\n"); },
       {"java.net.URL", entryStream, "java.io.InputStreamReader", "java.io.BufferedReader"}},
      {"probe of a missing asset", [&] { EXPECT_FALSE(FileUtility::AndroidStreamingAssetsFileExists(url + ".none")); },
       {"java.net.URL"}},
  };
  for (const auto& c : cases) {
    // Drops the releases recorded for the previous row, and for the set-up, so the list holds only
    // what this operation released.
    Android::JavaRuntime::ClearReleasedReferences();
    c.operation();
    EXPECT_EQ(Android::JavaRuntime::ReleasedReferences(), c.released) << c.name;
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), references_) << c.name;
  }
}

// Called directly, the readers throw for a missing asset, whereas ReadTextFile reports the same
// case as std::nullopt.
TEST_F(StreamingAssetsTests, ReadersPassTheirFailuresOn) {
  const std::string missing = AssetUrl("none.txt");
  EXPECT_THROW(FileUtility::ReadAndroidStreamingAssetBinaryFile(missing), Android::AndroidJavaException);
  EXPECT_THROW(FileUtility::ReadAndroidStreamingAssetTextFile(missing), Android::AndroidJavaException);
}

}  // namespace
