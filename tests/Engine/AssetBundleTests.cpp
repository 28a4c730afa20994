// Asset bundles: asynchronous loads over frames, names, refusals and unloading.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Engine/AssetBundle.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::AssetBundle;

// Exercises loading asset bundles asynchronously from small files written into a temporary
// directory. The player and the set of loaded bundles are static and outlive a test, so the
// fixture clears both before and after. A test writes a file, starts a load, and then either steps
// the player frame by frame until the load is done or asks for the bundle straight away, which
// completes the load without waiting. Captured log lines let the refusals be compared word for
// word.
class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Engine::Player::Reset();
    AssetBundle::UnloadAllAssetBundles(true);
  }
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles(true);
    ::Engine::Player::Reset();
  }
  std::string Write(const std::string& name, const std::string& content) {
    const auto path = temp_.Path() / name;
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a load can open the path. Binary mode writes the bytes without newline translation.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  TempDirectory temp_;
  LogCapture log_;
};

TEST_F(AssetBundleTest, LoadsOverFramesWithRisingProgress) {
  const std::string path = Write("ui.bundle", R"({"bundleName": "ui", "assets": ["Atlas", "Font"]})");
  auto load = AssetBundle::LoadFromFileAsync(path);
  std::vector<float> progress;
  while (!load->IsDone()) {
    progress.push_back(load->Progress());
    ::Engine::Player::RunFrames(1);
    // Ends the test if the load never completes; the loop has no other limit.
    ASSERT_LT(progress.size(), 10u);
  }
  // One value is taken before each frame, so the count is the number of frames the load took. The
  // last value was read before the final frame and is still below 1.
  EXPECT_EQ(progress.size(), static_cast<std::size_t>(AssetBundle::LoadFrames));
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.back(), 1.0f);
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  const auto bundle = load->GetAssetBundle();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetName(), "ui");
  EXPECT_TRUE(bundle->Contains("Font"));
  ASSERT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles()[0], bundle);
}

TEST_F(AssetBundleTest, ABundleWithoutNameIsNamedAfterItsFile) {
  auto load = AssetBundle::LoadFromFileAsync(Write("levels", R"({"assets": []})"));
  ASSERT_TRUE(load->GetAssetBundle());  // asked early: the load finishes at once
  EXPECT_EQ(load->GetAssetBundle()->GetName(), "levels");
  EXPECT_TRUE(load->IsDone());
}

TEST_F(AssetBundleTest, RefusesMissingBrokenAndAlreadyLoadedBundles) {
  const std::string good = Write("ui.bundle", R"({"bundleName": "ui"})");
  // Nothing here keeps the bundle, yet it stays registered as loaded; the first case and the final
  // count of 1 depend on that.
  ASSERT_TRUE(AssetBundle::LoadFromFileAsync(good)->GetAssetBundle());
  const struct {
    const char* name;
    std::string path;
    // Null skips the comparison of the text; exactly one error line is still required.
    const char* error;
  } cases[] = {
      {"the same file again", good,
       "The AssetBundle 'ui' can't be loaded because another AssetBundle with the same files is already loaded."},
      {"missing", (temp_.Path() / "missing").string(), nullptr},
      {"not JSON", Write("broken", "PK\x03\x04 zip bytes"), "Failed to read data for the AssetBundle 'broken'."},
      {"assets not a list", Write("odd", R"({"assets": 3})"), "Failed to read data for the AssetBundle 'odd'."},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the count of one error belongs to this path alone.
    log_.Clear();
    auto load = AssetBundle::LoadFromFileAsync(c.path);
    ::Engine::Player::RunFrames(AssetBundle::LoadFrames);
    EXPECT_TRUE(load->IsDone()) << c.name;
    EXPECT_EQ(load->GetAssetBundle(), nullptr) << c.name;
    ASSERT_EQ(log_.Messages(::Engine::LogType::Error).size(), 1u) << c.name;
    if (c.error) {
      EXPECT_EQ(log_.Messages(::Engine::LogType::Error)[0], c.error) << c.name;
    }
  }
  // The bundle loaded up front is the one that remains: no refusal added or removed anything.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(AssetBundleTest, UnloadingLetsTheBundleBeLoadedAgain) {
  const std::string path = Write("ui.bundle", R"({"bundleName": "ui"})");
  const auto first = AssetBundle::LoadFromFileAsync(path)->GetAssetBundle();
  ASSERT_TRUE(first);
  first->Unload(false);
  EXPECT_FALSE(first->IsLoaded());
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(first->UnloadedObjects(), false);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  const auto second = AssetBundle::LoadFromFileAsync(path)->GetAssetBundle();
  ASSERT_TRUE(second);
  // Loading the path again makes a new bundle object; the unloaded one is not revived.
  EXPECT_NE(second, first);
}

}  // namespace
}  // namespace Velmarin::Testing
