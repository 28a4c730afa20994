#pragma once
// The setting of the cross-promotion provider tests: a core started on the virtual clock with
// the frame host, a recording assets service, the cross-promotion service over a waterfall
// source that counts the queues it is asked for, the recording click and impression targets,
// the ads layer's types without its service (the tests drive the providers themselves) and
// the simulated web views of the publisher's library.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"
#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderSupport.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderTypes.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/CrossPromo/AdTargetDoubles.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromoProviders {

using namespace Velmarin::CrossPromo;
using Velmarin::Tests::CrossPromo::Entry;
using Velmarin::Tests::CrossPromo::ListFilter;
using Velmarin::Tests::CrossPromo::PageOf;
using Velmarin::Tests::CrossPromo::RecordingAssets;
using Velmarin::Tests::CrossPromo::TargetLog;
using Velmarin::Tests::CrossPromo::VideoOf;
using Views = Android::Java::CrossPromotionWebViews;

// The queues the service asked its source for.
struct SourceLog {
  static inline std::vector<std::string> queues;
};

class CountingSource : public virtual IWaterfallsSource {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(GetAdController) override {}
  void PrepareQueueByName(const std::string& name, bool) override { SourceLog::queues.push_back(name); }
  void Deinitialize() override {}
};

class ProviderAssets : public RecordingAssets {};

inline constexpr const char* ProviderTestModule = "Velmarin.Tests.CrossPromoProviders";

inline void RegisterProviderDoubles(System::TypeRegistrar& r) {
  r.Class<CountingSource>("Velmarin.Tests.CrossPromoProviders.CountingSource").Implements<IWaterfallsSource>();
  r.Class<ProviderAssets>("Velmarin.Tests.CrossPromoProviders.ProviderAssets")
      .Base<CoreService>()
      .Implements<Assets::IAssetsService>()
      .With<RequiredServicesAttribute>();
  Velmarin::Tests::CrossPromo::RegisterTargetDoubles(r);
}

// The ads layer's contracts, controllers and selectors, without its service.
inline void RegisterAdsLayerTypes(System::TypeRegistrar& r) {
  Advertisements::RegisterContractTypes(r);
  Advertisements::RegisterControllerTypes(r);
  Advertisements::Selectors::RegisterSelectorTypes(r);
}

class ProviderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    ::Engine::Time::UseVirtualClock(1.0 / 60.0);
    ::Engine::EngineTimers::Install();
    core_.UseRegistry(Testing::SdkModules({{Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
                                           {Assets::ModuleName, &Assets::RegisterTypes},
                                           {Advertisements::ModuleName, &RegisterAdsLayerTypes},
                                           {Advertisements::Selectors::QvsdkModuleName,
                                            &Advertisements::Selectors::RegisterQvsdkSelectorTypes},
                                           {ModuleName, &RegisterTypes},
                                           {ProvidersModuleName, &RegisterProviderTypes},
                                           {ProviderTestModule, &RegisterProviderDoubles}}),
                      /*checkLoaded=*/true);
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    Views::Reset();
    CrossPromoProviderSupport::ResetDownloads();
    SourceLog::queues.clear();
    TargetLog::Clear();
    Testing::UseConfig(
        R"({"servicesFacade":{"initializeCoreAutomatically":false,)"
        R"("servicesConfig":{"assetsServiceType":"Velmarin.Tests.CrossPromoProviders.ProviderAssets"}},)"
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromoProviders.CountingSource",)"
        R"("prepareQueuesOnInit":false}})");
    ASSERT_TRUE(Testing::StartCoreOrFail()) << ::testing::PrintToString(log_.Messages());
    service_ = Core::GetService<CrossPromoService>();
    ASSERT_TRUE(service_);
    assets_ = std::dynamic_pointer_cast<RecordingAssets>(Core::GetService<Assets::IAssetsService>());
    ASSERT_TRUE(assets_);
    service_->SetAdFilter(std::make_shared<ListFilter>());
    std::ofstream(dir_.Path() / "page.html") << "<html>$asset_path_0$</html>";
    std::ofstream(dir_.Path() / "clip.mp4") << "video";
  }
  void TearDown() override {
    Settle();
    service_.reset();
    assets_.reset();
    TargetLog::AnswerClicks(false);
    core_.TearDown();
    Views::Reset();
    CrossPromoProviderSupport::ResetDownloads();
  }

  // Every event the simulated library posted so far delivered, and the dispatcher pumped.
  static void Settle() {
    for (int round = 0; round < 3; ++round) {
      Views::WaitIdle();
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  // Frames on the virtual clock (60 per second), the library's events delivered after each.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ::Engine::Player::Tick();
      Settle();
    }
  }

  // One app in the unit's queue for `placement`, with a tracked impression address, and its
  // page and video downloaded; the unit has an ad for the placement afterwards.
  void Fill(AdUnit unit, const std::string& app, const std::string& placement = "default") {
    WaterfallEntry entry = Entry(app, placement);
    entry.impressionUrls = std::make_shared<TextList>(TextList{"http://track.test/imp?app=" + app});
    service_->GetAdUnitController(unit)->SetWaterfallsData({entry});
    assets_->Succeed(PageOf(app), (dir_.Path() / "page.html").string());
    assets_->Succeed(VideoOf(app), (dir_.Path() / "clip.mp4").string());
  }

  std::size_t LogLines(const std::string& text) const {
    std::size_t count = 0;
    for (const std::string& line : log_.Messages()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  Testing::TempDirectory dir_;
  std::shared_ptr<CrossPromoService> service_;
  std::shared_ptr<RecordingAssets> assets_;
};

}  // namespace Velmarin::Tests::CrossPromoProviders
