// Loading requests from local files: textures decoded from PNG and JPG, files that are not
// pictures, missing files, bundles loaded over frames, and request kinds the loader does
// not know.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/Assets/AssetBundleManagement/AssetsResourcesLoader.h"
#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Platform/Engine/Rendering/ImageConversion.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Assets/AssetsTestSupport.h"
#include "tests/Engine/ImageConversionTestImages.h"

namespace Velmarin::Testing {
namespace {

using Assets::AssetRequestState;
using Assets::AssetsRequestStatusCode;
using Assets::AssetsResourcesLoader;
using Assets::BundleRequest;
using Assets::TextureLoadArgs;
using Assets::TextureRequest;
using Utility::TargetDirectory;
using ::Engine::LogType;

// Drives the file loader directly with hand-made request objects, so neither the configuration nor
// the server decides what is loaded. A test writes a file under the persistent data, passes its
// relative path to LoadResourceFromFile and reads the outcome from the request's state, status
// code and error, and from the captured log. Texture requests finish inside the call, while bundle
// requests stay in Loading until RunUntil has run enough frames. That is why SetUp starts the core
// even though the service itself is not called here.
class AssetsResourcesLoaderTest : public AssetsTest {
 protected:
  void SetUp() override {
    // The base goes first: it points the engine at the temporary directory and unregisters all
    // text resources, which would drop a configuration registered earlier.
    AssetsTest::SetUp();
    UseAssetsConfig("{}");
    StartCore();  // the frame host runs the bundle routines
  }
};

struct TextureCase {
  const char* name;
  // An empty string still produces a file: Write opens the path whatever the content, so the
  // "empty" row loads a file of zero bytes.
  std::string content;  // none: no file
  bool loads;
  int width;
};

// Each row is written, loaded and checked without running a frame, so IsDone must already hold
// when the call returns.
TEST_F(AssetsResourcesLoaderTest, TexturesAreDecodedOrEndWith200) {
  const TextureCase cases[] = {
      {"png", AsText(MakePng(7, 3)), true, 7},
      {"jpg", AsText(MakeJpeg(4, 4)), true, 4},
      {"html", "<html>an ad</html>", false, 0},
      {"empty", "", false, 0},
  };
  for (const auto& c : cases) {
    log_.Clear();
    // The file is named after the row, without a .png or .jpg suffix, so a picture can only be
    // recognised by its content.
    Write(std::string("pictures/") + c.name, c.content);
    auto request = std::make_shared<TextureRequest>();
    AssetsResourcesLoader::LoadResourceFromFile(request, std::string("pictures/") + c.name,
                                                TargetDirectory::PersistentDataPath);
    EXPECT_TRUE(request->IsDone()) << c.name;
    EXPECT_EQ(request->IsSuccessful(), c.loads) << c.name;
    // Idle is expected after a failure as well; only the status code and the error tell the two
    // ends apart.
    EXPECT_EQ(request->State(), AssetRequestState::Idle) << c.name;
    if (c.loads) {
      // An assertion rather than an expectation, because the next line dereferences the texture.
      ASSERT_TRUE(request->LoadedTexture()) << c.name;
      EXPECT_EQ(request->LoadedTexture()->Width(), c.width) << c.name;
      EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::Success) << c.name;
      EXPECT_TRUE(LogContains("Loaded Texture from path " + (Persistent() / "pictures" / c.name).string())) << c.name;
    } else {
      EXPECT_FALSE(request->LoadedTexture()) << c.name;
      EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed) << c.name;
      EXPECT_EQ(request->Error(), "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.") << c.name;
    }
  }
}

TEST_F(AssetsResourcesLoaderTest, AMissingFileAndAnUnsupportedFormatAreWarnedAbout) {
  auto missing = std::make_shared<TextureRequest>();
  AssetsResourcesLoader::LoadResourceFromFile(missing, "nothing.png", TargetDirectory::PersistentDataPath);
  EXPECT_EQ(missing->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_TRUE(Logged(LogType::Warning, "Resource \"" + (Persistent() / "nothing.png").string() +
                                           "\" is read as null, please check if file exist."));

  Write("a.png", AsText(MakePng(2, 2)));
  // The format asked for is a wish, not a condition: the load succeeds and only a warning tells
  // that the texture is not kept compressed.
  auto compressed = std::make_shared<TextureRequest>(std::make_shared<TextureLoadArgs>(::Engine::TextureFormat::DXT5));
  AssetsResourcesLoader::LoadResourceFromFile(compressed, "a.png", TargetDirectory::PersistentDataPath);
  EXPECT_TRUE(compressed->IsSuccessful());
  EXPECT_TRUE(Logged(LogType::Warning, "Current platform does not support this format 12. The texture will be decompressed."));
}

TEST_F(AssetsResourcesLoaderTest, APlainRequestIsNotLoaded) {
  // The diagnostics switch is on (no "diagnostics" node): the misuse is thrown.
  auto request = std::make_shared<Assets::AssetRequest>();
  // No a.png is written in this test, so the exception concerns the type of the request and not
  // the file. The request must come out untouched: still Idle and not done.
  EXPECT_THROW(AssetsResourcesLoader::LoadResourceFromFile(request, "a.png", TargetDirectory::PersistentDataPath),
               System::ArgumentException);
  EXPECT_EQ(request->State(), AssetRequestState::Idle);
  EXPECT_FALSE(request->IsDone());

  // With throwing switched off the same misuse is logged and the call returns normally, again
  // leaving the request Idle.
  Exceptions::SetThrowExceptions(false);
  AssetsResourcesLoader::LoadResourceFromFile(request, "a.png", TargetDirectory::PersistentDataPath);
  EXPECT_EQ(request->State(), AssetRequestState::Idle);
  EXPECT_TRUE(LogContains("Exception has not been thrown! Unsupported AssetRequest type: Velmarin.Assets.AssetRequest."));
}

TEST_F(AssetsResourcesLoaderTest, ABundleLoadsOverFramesAndTheSameFileTwiceEndsWith200) {
  // The test engine reads a bundle from JSON text; bundleName is what GetName returns below.
  Write("AssetBundles/intro", R"({"bundleName": "intro"})");
  auto first = std::make_shared<BundleRequest>();
  std::vector<float> progress;
  first->ProgressUpdated().Add([&](Assets::IBundleRequest& r) { progress.push_back(r.Progress()); });
  AssetsResourcesLoader::LoadResourceFromFile(first, "AssetBundles/intro", TargetDirectory::PersistentDataPath);
  EXPECT_EQ(first->State(), AssetRequestState::Loading);
  EXPECT_FALSE(first->IsDone());
  // The frames run here carry the load on; without them the request would stay in Loading.
  ASSERT_TRUE(RunUntil([&] { return first->IsDone(); }));
  ASSERT_TRUE(first->IsSuccessful());
  EXPECT_EQ(first->Bundle()->GetName(), "intro");
  ASSERT_GE(progress.size(), 2u);
  // Equal neighbours pass this check, so progress may repeat a value but must not fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // Cancelling a finished request changes nothing but the log.
  first->CancelDownload();
  EXPECT_TRUE(Logged(LogType::Warning, "Cannot cancel request which is currently not downloading file."));

  // The bundle of the first request is still loaded, so the same file is refused. This relies on
  // the base SetUp unloading all bundles, or one left by another test could make the first load
  // fail too.
  auto second = std::make_shared<BundleRequest>();
  AssetsResourcesLoader::LoadResourceFromFile(second, "AssetBundles/intro", TargetDirectory::PersistentDataPath);
  ASSERT_TRUE(RunUntil([&] { return second->IsDone(); }));
  EXPECT_FALSE(second->IsSuccessful());
  EXPECT_FALSE(second->Bundle());
  EXPECT_EQ(second->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(second->Error(), "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.");
}

}  // namespace
}  // namespace Velmarin::Testing
