/*
 * Checks how Resources turns a path without extension into the text or bytes of a file under a
 * root directory, or of an entry registered in memory. The root and the registered entries are
 * shared by the whole process, so the fixture saves the earlier root, switches to a temporary one
 * and clears the entries before and after a test. The tests write files below that root and load
 * them by path, covering lookup order, empty and missing content, caching, shadowing and refused
 * paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Engine/Resources.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Engine::Resources;
using Bytes = std::vector<std::uint8_t>;

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must be read before SetRoot below, as TearDown puts this value back.
    previousRoot_ = Resources::GetRoot();
    root_ = temp_.Path() / "Resources";
    std::filesystem::create_directories(root_);
    Resources::SetRoot(root_);
    // Entries left from elsewhere in the process would shadow the files written by a test.
    Resources::UnregisterAll();
  }
  void TearDown() override {
    Resources::UnregisterAll();
    Resources::SetRoot(previousRoot_);
  }

  // The path must be relative: joining an absolute one would discard root_. Parent directories are
  // created as needed.
  void Write(const std::filesystem::path& relative, std::string_view content) {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
  }

  Velmarin::Testing::TempDirectory temp_;
  std::filesystem::path root_;
  std::filesystem::path previousRoot_;
};

class ResourcesByExtension : public ResourcesTest, public testing::WithParamInterface<const char*> {};

TEST_P(ResourcesByExtension, AnExtensionLessPathFindsTheFile) {
  // The parameter is the extension: ".json" writes Core/config.json, and the empty one writes a
  // file named just config.
  Write(std::string("Core/config") + GetParam(), R"({"Core":{}})");
  EXPECT_EQ(Resources::LoadText("Core/config"), R"({"Core":{}})");
  EXPECT_EQ(Resources::LoadBytes("Core/config"), (Bytes{'{', '"', 'C', 'o', 'r', 'e', '"', ':', '{', '}', '}'}));
}

INSTANTIATE_TEST_SUITE_P(Extensions, ResourcesByExtension, testing::Values(".json", ".txt", ".bytes", ""),
                         [](const testing::TestParamInfo<const char*>& p) {
                           // Test names cannot contain a dot, so ".json" becomes "json"; the empty
                           // extension needs a name of its own.
                           return p.param[0] ? std::string(p.param + 1) : std::string("Bare");
                         });

TEST_F(ResourcesTest, TheFirstExtensionInOrderWins) {
  Write("a.bytes", "bytes");
  Write("a.txt", "txt");
  Write("a.json", "json");
  Write("b.bytes", "bytes");
  Write("b", "bare");
  Write("b.txt", "txt");
  // "a" shows .json ahead of .txt, and "b" shows .txt ahead of both .bytes and the bare name. In
  // both cases the winner is written last, so the first file created does not win.
  EXPECT_EQ(Resources::LoadText("a"), "json");
  EXPECT_EQ(Resources::LoadText("b"), "txt");
}

TEST_F(ResourcesTest, MissingIsNoneAndEmptyIsEmpty) {
  Write("Core/config.json", "");
  auto emptyText = Resources::LoadText("Core/config");
  // An existing empty file gives a value that is empty, whereas a missing one gives no value at
  // all.
  ASSERT_TRUE(emptyText.has_value());
  EXPECT_EQ(*emptyText, "");
  auto emptyBytes = Resources::LoadBytes("Core/config");
  ASSERT_TRUE(emptyBytes.has_value());
  EXPECT_TRUE(emptyBytes->empty());

  EXPECT_FALSE(Resources::LoadText("Core/compressed_config").has_value());
  EXPECT_FALSE(Resources::LoadBytes("Core/compressed_config").has_value());
  EXPECT_EQ(Resources::Load("Core/compressed_config"), nullptr);
}

TEST_F(ResourcesTest, BytesAreExactAndTextDropsTheByteOrderMark) {
  // Seven bytes, with the length given because of the zero byte: a three-byte UTF-8 mark, two
  // braces, 00 and FF. Text loses the mark and keeps the other four, even the FF, which is not
  // valid UTF-8.
  const std::string raw("\xEF\xBB\xBF{}\0\xFF", 7);
  Write("Core/compressed_config.bytes", raw);
  EXPECT_EQ(Resources::LoadBytes("Core/compressed_config"), Bytes(raw.begin(), raw.end()));
  EXPECT_EQ(Resources::LoadText("Core/compressed_config"), std::string("{}\0\xFF", 4));
  auto asset = Resources::Load("Core/compressed_config");
  ASSERT_NE(asset, nullptr);
  // The name is the last part of the path, without the extension.
  EXPECT_EQ(asset->GetName(), "compressed_config");
}

TEST_F(ResourcesTest, ADirectoryIsNotAResource) {
  std::filesystem::create_directories(root_ / "Levels" / "level_01");
  // The bare name exists here but is a directory, so existence alone is not enough for a match.
  EXPECT_FALSE(Resources::LoadText("Levels/level_01").has_value());
  Write("Levels.json", "[1]");
  // The Levels directory does not hide the file Levels.json beside it.
  EXPECT_EQ(Resources::LoadText("Levels"), "[1]");
  Write("Levels/level_01/layout.txt", "nested");
  EXPECT_EQ(Resources::LoadText("Levels/level_01/layout"), "nested");
}

TEST_F(ResourcesTest, AnInMemoryResourceShadowsTheFileUntilUnregistered) {
  Write("Core/config.json", "from file");
  EXPECT_EQ(Resources::LoadText("Core/config"), "from file");  // now cached
  // Registering has to win even though the file's content has already been loaded under this path.
  ASSERT_TRUE(Resources::RegisterText("Core/config", "from memory"));
  EXPECT_EQ(Resources::LoadText("Core/config"), "from memory");
  EXPECT_TRUE(Resources::Unregister("Core/config"));
  EXPECT_EQ(Resources::LoadText("Core/config"), "from file");
  // The result tells whether an entry was removed; the file of that name does not count.
  EXPECT_FALSE(Resources::Unregister("Core/config"));
}

TEST_F(ResourcesTest, InMemoryResourcesNeedNoFile) {
  ASSERT_TRUE(Resources::RegisterBytes("Core/compressed_config", Bytes{0x1f, 0x8b}));
  // Registered empty text is still a resource, as the load below shows.
  ASSERT_TRUE(Resources::RegisterText("Core/config", ""));
  EXPECT_EQ(Resources::LoadBytes("Core/compressed_config"), (Bytes{0x1f, 0x8b}));
  EXPECT_EQ(Resources::LoadText("Core/config"), "");
  Resources::UnregisterAll();
  EXPECT_FALSE(Resources::LoadBytes("Core/compressed_config").has_value());
  EXPECT_FALSE(Resources::LoadText("Core/config").has_value());
}

TEST_F(ResourcesTest, ChangingTheRootForgetsAssetsOfTheOldRoot) {
  Write("Core/config.json", "first root");
  EXPECT_EQ(Resources::LoadText("Core/config"), "first root");
  const auto other = temp_.Path() / "Other";
  std::filesystem::create_directories(other / "Core");
  std::ofstream(other / "Core" / "config.json") << "second root";
  Resources::SetRoot(other);
  EXPECT_EQ(Resources::GetRoot(), other);
  // The same path was loaded under the first root, so a cached asset that outlived SetRoot would
  // give the old text.
  EXPECT_EQ(Resources::LoadText("Core/config"), "second root");
}

class ResourcesBadPath : public ResourcesTest, public testing::WithParamInterface<const char*> {};

TEST_P(ResourcesBadPath, IsRefusedWithAnError) {
  // A file the path would reach if it were followed.
  std::ofstream(temp_.Path() / "secret.txt") << "outside the root";
  Write("Core/config.json", "inside");
  Velmarin::Testing::LogCapture log;
  EXPECT_FALSE(Resources::LoadText(GetParam()).has_value());
  EXPECT_FALSE(Resources::RegisterText(GetParam(), "x"));
  const auto errors = log.Messages(Engine::LogType::Error);
  // One error from the load and one from the registration: both refuse the path and both log it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("invalid resource path"), std::string::npos) << errors[0];
}

// The first two would climb to secret.txt beside the root. "./Core/config" and "Core//config"
// would reach the existing file but are refused for their form, and an absolute path would replace
// the root when joined to it.
INSTANTIATE_TEST_SUITE_P(Paths, ResourcesBadPath,
                         testing::Values("../secret", "Core/../../secret", "./Core/config", "Core//config", "",
                                         "/etc/hostname"));

}  // namespace
