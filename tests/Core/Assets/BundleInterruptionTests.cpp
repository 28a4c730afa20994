// A bundle load that the core's stop interrupts: the pending bundle is let go and the
// request ends unsuccessful, never as a success without a bundle.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "tests/Core/Assets/AssetsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Assets::AssetsRequestStatusCode;

// A service started after the assets service (so stopped before it and the frame host)
// whose stop takes as long as the test wants: frames run while the core is stopping.
class SlowStopService : public AsyncCoreService {
 public:
  static std::function<void()>& PendingStop() {
    static std::function<void()> pending;
    return pending;
  }

 protected:
  void Initialize(InitializeCallback callback) override { callback(true); }
  void Deinitialize(DeinitializeCallback callback) override { PendingStop() = std::move(callback); }
};

void RegisterSlowStop(System::TypeRegistrar& r) {
  r.Class<SlowStopService>("Velmarin.Tests.Assets.SlowStopService")
      .Base<AsyncCoreService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{"Velmarin.Assets.IAssetsService"});
}

class BundleInterruptionTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    SlowStopService::PendingStop() = nullptr;
    auto modules = AssetsServiceModules();
    modules.push_back({"Velmarin.Tests.Assets", &RegisterSlowStop});
    registry_ = std::make_unique<System::TypeRegistry>(modules);
    Utility::ReflectionUtility::UseRegistry(*registry_);
  }
  void TearDown() override {
    if (auto stop = std::exchange(SlowStopService::PendingStop(), nullptr)) stop();
    AssetsTest::TearDown();
  }
};

TEST_F(BundleInterruptionTest, AStopDuringTheLoadEndsTheRequestUnsuccessfully) {
  Write("AssetBundles/intro", R"({"bundleName": "intro"})");
  Write("AssetBundles/intro.meta", R"({"fileVersion":1,"mimeType":null,"fileExtension":""})");
  UseAssetsConfig(R"({"resources": [{"identifier": "intro", "defaultVariant": {"resourceName": "intro"}}]})");
  auto assets = StartCore();
  ASSERT_TRUE(assets);
  auto request = assets->LoadBundle("intro");
  EXPECT_FALSE(request->IsDone());

  Core::Deinitialize();
  ASSERT_TRUE(Core::IsDeinitializing());
  ASSERT_TRUE(SlowStopService::PendingStop());
  ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));

  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_FALSE(request->Bundle());
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  // The pending bundle was let go: it can be loaded again.
  EXPECT_TRUE(::Engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  std::exchange(SlowStopService::PendingStop(), nullptr)();
  EXPECT_FALSE(Core::IsDeinitializing());
}

}  // namespace
}  // namespace Velmarin::Testing
