// The default selector as the started core uses it: the advertisements service creates it
// for every unit whose entry names it (and for entries without a name), reads its node from
// the configuration resource, and it imports remote values through the core's
// remote-configuration service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Banner/BannerController.h"
#include "Core/Modules/Advertisements/Banner/BannerTypes.h"
#include "Core/Modules/Advertisements/Controllers/AdUnitControllerBase.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Core/QvsdkSelector/QvsdkTestSupport.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/CoreEnvironment.h"

namespace Velmarin::Advertisements::QvsdkTesting {

namespace {

// The remote-configuration service the core starts; its back end is initialized and answers
// the first fetch with the values the test sets.
class StartedRemoteConfig : public RemoteConfigDouble {
 public:
  // Static, because the core constructs the service itself and a test must place the values before
  // that object exists. SetUp empties it, since it would otherwise carry over to the next test.
  static inline RemoteValues answer;
  // Initialized from construction, so an importer fetches at once and does not wait for the back
  // end to report.
  StartedRemoteConfig() { remoteInitialized = true; }
  using RemoteConfigDouble::FetchRemoteConfig;
  // The success callback runs inside the call, so a selector built while the core starts has its
  // remote values before the fetch returns. This double has no failing path, which is why the
  // second callback is left unnamed.
  void FetchRemoteConfig(std::function<void(const RemoteValues&)> success, std::function<void()>) override {
    ++fetches;
    success(answer);
  }
};

// Banner providers of both kinds: ready once prepared, successful once shown.
class TestBannerProvider : public StateEventBase, public virtual IAdUnitProvider<IBannerAdResult> {
 public:
  // A result exists even before the first show, so a caller asking early does not get null.
  std::shared_ptr<IBannerAdResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<BannerAdResult>("default");
    return result_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  // The flag is set before the state changes, so whoever reacts to Ready already finds IsReady
  // true.
  void Prepare(const std::string&) override {
    ready_ = true;
    SetState(AdState::Ready);
  }
  // The registered type name goes into the journal, which tells the two subclasses apart although
  // they share this method. The provider stays ready afterwards, so a later refresh pass can show
  // it again without a new preparation.
  void Show(const std::string& placement) override {
    Record(std::string(GetType().Name()) + ".Show(" + placement + ")");
    result_ = std::make_shared<BannerAdResult>(placement);
    // The selector counts successful shows only; without this its counters would stay at zero and
    // cross-promotion would not get its turn.
    result_->SetWasSuccess(true);
  }
  bool IsReady() const override { return ready_; }
  double ExpectedRevenue() const override { return 0; }

 private:
  bool ready_ = false;
  std::shared_ptr<BannerAdResult> result_;
};
// The two banner classes share all show behaviour; ICrossPromoProvider is what sets the second one
// apart.
class MediationBanner : public TestBannerProvider {};
class CrossPromoBanner : public TestBannerProvider, public virtual ICrossPromoProvider {
 public:
  // The "banner." prefix keeps these lines out of journal filters for the rewarded provider's
  // "crosspromo." lines.
  void AddTrackingParameter(const std::string& key, const std::string& value) override {
    Record("banner." + key + "=" + value);
  }
};

// The module table in SetUp takes one function for each module name, so the banner types join the
// advertisements module through this wrapper.
void RegisterAdvertisementsWithBanner(System::TypeRegistrar& r) {
  Advertisements::RegisterTypes(r);
  Banners::RegisterBannerTypes(r);
}

// The registry needs the bases and interfaces spelled out, because C++ inheritance alone tells it
// nothing. The last part of a registered name is what GetType().Name() gives:
// "Velmarin.Tests.Qvsdk.MediationBanner" is journaled as "MediationBanner".
void RegisterCoreTestTypes(System::TypeRegistrar& r) {
  r.Class<MediationBanner>("Velmarin.Tests.Qvsdk.MediationBanner")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IBannerAdResult>>();
  r.Class<CrossPromoBanner>("Velmarin.Tests.Qvsdk.CrossPromoBanner")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IBannerAdResult>, ICrossPromoProvider>();
  RegisterRewardedProviders(r);
  // Registered under the remote-configuration interface, which is how code that knows nothing of
  // this test class can reach it through the core.
  r.Class<StartedRemoteConfig>("Velmarin.Tests.Qvsdk.StartedRemoteConfig")
      .Base<CoreService>()
      .Implements<Firebase::IFirebaseRemoteConfigService>()
      .With<RequiredServicesAttribute>();
}

}  // namespace

class QvsdkCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp(Velmarin::Testing::EngineEnvironment::Dispatcher::PumpedEachFrame);
    // The selector's own module has to be in the table, since the configuration names the selector
    // by text and the registry must resolve that text to a type.
    core_.UseRegistry(Velmarin::Testing::SdkModules({
        {Advertisements::ModuleName, &RegisterAdvertisementsWithBanner},
        {Selectors::QvsdkModuleName, &Selectors::RegisterQvsdkSelectorTypes},
        {"Velmarin.Tests.Qvsdk", &RegisterCoreTestTypes},
    }));
    // The journal and the remote answer outlive a fixture object, so both start empty here.
    Journal().clear();
    StartedRemoteConfig::answer = {};
  }
  void TearDown() override {
    ::Engine::Player::RunFor(30.0);
    // The core goes down only after the 30 simulated seconds above, which let delayed work finish
    // while its services still exist.
    core_.TearDown();
    // The installed host is shared state; an empty one takes its place so the next test does not
    // inherit this one.
    AdUnitControllerHost::Install({});
    Journal().clear();
  }

  // Takes the bare members, such as "Key":{...}, without the outer braces. Call it before
  // StartCore, which reads the configuration.
  static void UseConfig(std::string_view nodes) {
    Velmarin::Testing::UseConfig(Velmarin::Testing::ConfigWithNodes(nodes));
  }

  // May return null when the start failed, so callers assert on the result before using it.
  std::shared_ptr<AdvertisementsService> StartCore() {
    Velmarin::Testing::StartCoreOrFail();
    return Core::GetService<AdvertisementsService>();
  }

  // Gives null when the unit has no controller, when the controller has another base, or when its
  // selector is of another type. A null answer therefore means that the unit does not use the
  // default selector.
  template <class T>
  static std::shared_ptr<Selectors::QvsdkSelector<T>> SelectorOf(AdvertisementsService& service) {
    const auto controller = std::dynamic_pointer_cast<AdUnitControllerBase<T>>(service.GetAdUnitController<T>());
    return controller ? std::dynamic_pointer_cast<Selectors::QvsdkSelector<T>>(controller->CurrentSelector()) : nullptr;
  }

  // Declared before the environment and so destroyed after it, which keeps the capture alive while
  // the core's members go away.
  Velmarin::Testing::LogCapture log_;

 private:
  Velmarin::Testing::CoreEnvironment core_;
};

TEST_F(QvsdkCoreTest, TheServiceMakesTheDefaultSelectorOverTheConfiguredNodeWithRemoteValues) {
  // The empty interstitialConfiguration matters: a format without an entry imports nothing, so the
  // 0.75 would have nowhere to go and only one fetch would be counted.
  UseConfig(R"("AdvertisementsConfigNode":{"adUnitConfigs":[
      {"adUnitName":"Rewarded","adUnitResultType":"IRewardedAdResult","selectorType":"Velmarin.Advertisements.Selectors.QvsdkSelector`1"},
      {"adUnitName":"Interstitial","adUnitResultType":"IInterstitialAdResult"}]},
    "QvsdkSelectorConfigNode":{"rewardedVideoConfiguration":{"cpAdInterval":5},"interstitialConfiguration":{}})");
  // The local interval is 5 and the remote one 2, so the check for 2 below shows that the remote
  // value won.
  StartedRemoteConfig::answer.Add("CPRewardedInterval", "2");
  StartedRemoteConfig::answer.Add("MediationInterstitialRevenueThreshold", "0.75");
  // The fetch happens during the start, so the answer has to be complete by now.
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto rewarded = SelectorOf<IRewardedAdResult>(*service);
  const auto interstitial = SelectorOf<IInterstitialAdResult>(*service);
  ASSERT_NE(rewarded, nullptr) << "the rewarded unit does not use the default selector";
  ASSERT_NE(interstitial, nullptr) << "an entry without selector name does not use the default selector";
  // Both selectors share the configuration's node, whose entries took the remote values.
  EXPECT_EQ(rewarded->ConfigNode(), interstitial->ConfigNode());
  // Compares pointers: the selector works on the node's own entry, not on a copy.
  EXPECT_EQ(rewarded->AdUnitConfig(), rewarded->ConfigNode()->rewardedVideoConfiguration);
  EXPECT_EQ(rewarded->AdUnitConfig()->cpAdInterval, 2);
  EXPECT_EQ(interstitial->AdUnitConfig()->revenueThreshold, 0.75);
  EXPECT_FALSE(rewarded->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  const auto remote = Core::GetService<StartedRemoteConfig>();
  ASSERT_NE(remote, nullptr);
  // Each importer fetches for itself: one for the rewarded selector and one for the interstitial.
  EXPECT_EQ(remote->fetches, 2);

  // The rewarded unit's first automatic preparation goes through it: the mediation provider
  // is chosen and cross-promotion is tagged.
  ::Engine::Player::RunFrames(3);
  const auto controller = AdvertisementsServiceExtensions::GetRewardedController(*service);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsReady());
  EXPECT_NE(std::dynamic_pointer_cast<MediationProvider>(controller->CurrentProvider()), nullptr);
  // Exactly one tag means exactly one selection. No mediation impression has been counted yet, so
  // the interval of 2 is not reached and the tag is internal-fill.
  EXPECT_EQ(JournalWith("crosspromo.af_sub3"), (std::vector<std::string>{"crosspromo.af_sub3=internal-fill"}));
}

TEST_F(QvsdkCoreTest, TheBannerUnitsRefreshPassesGoThroughTheDefaultSelectorWhichCountsThem) {
  // With an interval of 2 and crossPromoPossibleFirst off, cross-promotion has to wait for two
  // mediation impressions. The refresh time of 10000 ms sets the distance between passes.
  UseConfig(R"("AdvertisementsConfigNode":{"adUnitConfigs":[
      {"adUnitName":"Banner","adUnitResultType":"IBannerAdResult","selectorType":"Velmarin.Advertisements.Selectors.QvsdkSelector`1"}],
      "bannerRefreshTimeMs":10000},
    "QvsdkSelectorConfigNode":{"bannerConfiguration":{"cpAdInterval":2,"crossPromoPossibleFirst":false}})");
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto banner = AdvertisementsServiceExtensions::GetBannerController(*service);
  ASSERT_NE(std::dynamic_pointer_cast<Banners::BannerController>(banner), nullptr);
  const auto selector = SelectorOf<IBannerAdResult>(*service);
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->LogPreamble(), "[QvsdkSelector:Banner]");
  ::Engine::Player::RunFrames(2);
  banner->Show("menu");
  // Passes at 0, 10 and 20 s: two mediation impressions, then cross-promotion goes first.
  ::Engine::Player::RunFor(25.0);
  // The whole list is compared, so a missing, extra or misplaced pass fails; the captured log is
  // added to explain why.
  EXPECT_EQ(JournalWith(".Show(menu)"),
            (std::vector<std::string>{"MediationBanner.Show(menu)", "MediationBanner.Show(menu)", "CrossPromoBanner.Show(menu)"}))
      << [&] {
           std::string text;
           for (const auto& line : log_.Messages()) text += line + "\n";
           return text;
         }();
  // The third show moved the cross-promotion count from 0 to 1 and reset the mediation count from
  // 2 to 0. The first-impression flag is not reset with it.
  EXPECT_EQ(selector->CrossPromoAdCounter(), 1);
  EXPECT_EQ(selector->NonCrossPromoAdCounter(), 0);
  EXPECT_TRUE(selector->FirstNonCpFired());
  // Hidden before TearDown lets 30 more seconds pass, which is room for further 10 s refreshes.
  banner->Hide();
}

}  // namespace Velmarin::Advertisements::QvsdkTesting
