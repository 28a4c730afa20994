// The advertisements service started by the core: its controllers, the selectors it makes
// from the configuration, the node's default entries and the ad event bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Controllers/RewardedController.h"
#include "Core/Modules/Advertisements/Selectors/CrossPromoFirstSelector.h"
#include "Core/Modules/Advertisements/Selectors/CrossPromoLastSelector.h"
#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsConfigNode.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"
#include "Core/Modules/Advertisements/Service/ServiceTypes.h"
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdUnitNameAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"
#include "tests/Support/CoreEnvironment.h"

namespace Velmarin::AdsServiceTests {

using namespace Velmarin::Advertisements;

// ---- Types of the test module "Velmarin.Tests.Ads"

// A banner controller that listens to the fullscreen events and counts its stops.
class ListeningBannerController : public AdUnitController<IBannerAdResult>,
                                  public virtual IAdEventHandler<FullscreenAdShownEvent>,
                                  public virtual IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  // Keeps the address of the event as well as a journal line, so that a test can tell whether two
  // raises delivered the same object. The address is only compared with others, never read
  // through.
  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override {
    Journal().push_back("banner shown");
    shownInstances.push_back(&adEvent);
  }
  void OnAdEvent(const FullscreenAdHiddenEvent&) override { Journal().push_back("banner hidden"); }
  // The journal line is written before the base class does its own stop work, and the base call
  // has to stay: this override only adds a record to the normal stop of a controller.
  void Deinitialize() override {
    Journal().push_back("banner deinitialize");
    AdUnitController<IBannerAdResult>::Deinitialize();
  }

  // One journal for the whole process, not one per controller, so a test can read it without
  // holding the controller and even after the core has stopped. It outlives each test, which is
  // why SetUp clears it.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  std::vector<const FullscreenAdShownEvent*> shownInstances;
};

// A second class deriving from the rewarded unit's controller class.
class SecondRewardedController : public Rewarded::RewardedController {};

// A generic class that is not a selector, closed over the rewarded contract; counts its
// constructions.
template <class T>
class NotASelector : public virtual System::Object {
 public:
  // A static inside a template exists once per closed type, so constructions of
  // NotASelector<IRewardedAdResult> are counted apart from those of another argument. The tests
  // read and reset the count of the rewarded contract.
  NotASelector() { ++Constructed(); }
  static int& Constructed() {
    static int count = 0;
    return count;
  }
};

// A result contract of a later module (the More Games unit).
class IMoreGamesAdResult : public virtual IAdResult {};

constexpr std::string_view TestModuleName = "Velmarin.Tests.Ads";

// The registry knows only what is stated here, so the base and both event interfaces are listed
// again although the C++ class already has them. Keep the two in step when the class changes.
void RegisterListeningBanner(System::TypeRegistrar& r) {
  r.Class<ListeningBannerController>("Velmarin.Tests.Ads.ListeningBannerController")
      .Base<AdUnitController<IBannerAdResult>>()
      .Implements<IAdEventHandler<FullscreenAdShownEvent>, IAdEventHandler<FullscreenAdHiddenEvent>>();
}

// A frame host whose application-quit event the test raises.
using QuitFrameHost = Advertisements::Testing::RaisingFrameHost;

// The banner controller is registered along with the host because its journal is how the quit test
// sees that the controllers were stopped.
void RegisterQuitFrameHost(System::TypeRegistrar& r) {
  RegisterListeningBanner(r);
  // The quit test writes this exact name into "behaviourHostServiceType" in its configuration, so
  // the two strings must change together.
  r.Class<QuitFrameHost>("Velmarin.Tests.Ads.QuitFrameHost")
      .Base<CoreService>()
      .Implements<Velmarin::Engine::IBehaviourHostService>()
      .With<RequiredServicesAttribute>();
}

// Naming RewardedController as the base gives the rewarded contract two candidate classes. The
// SDK's own class comes earlier, because UseModules puts the test modules behind the SDK's.
void RegisterSecondRewarded(System::TypeRegistrar& r) {
  r.Class<SecondRewardedController>("Velmarin.Tests.Ads.SecondRewardedController").Base<Rewarded::RewardedController>();
}

void RegisterNotASelector(System::TypeRegistrar& r) {
  // The open definition is registered first, and its descriptor then ties the closed class to it.
  // The "`1" is part of the name: the selector cases configure "Velmarin.Tests.Ads.NotASelector`1"
  // and find this definition by it.
  const System::Type& definition = r.GenericClass("Velmarin.Tests.Ads.NotASelector`1").Descriptor();
  r.Constructed<NotASelector<IRewardedAdResult>>(definition);
}

void RegisterMoreGamesAndDefaultSelector(System::TypeRegistrar& r) {
  // The attribute's text becomes the name of the unit's default entry and the contract's short
  // name its result type, so this contract is expected to give the pair "CrossPromoMoreGames" and
  // "IMoreGamesAdResult".
  r.Interface<IMoreGamesAdResult>("Velmarin.Tests.Ads.IMoreGamesAdResult")
      .Extends<IAdResult>()
      .With<AdUnitNameAttribute>("CrossPromoMoreGames");
  // A class bearing the default selector's name (its definition only).
  r.GenericClass("Velmarin.Advertisements.Selectors.QvsdkSelector`1");
}

// Rewarded providers for the road through the service: they become ready when the test says.
class RoadProvider : public StateEventBase, public virtual IAdUnitProvider<IRewardedAdResult> {
 public:
  // Before the first Show there is no result yet, so one with the placement "default" is made on
  // demand and kept. A caller therefore gets a non-null result at any time, and the same one until
  // the next Show.
  std::shared_ptr<IRewardedAdResult> CurrentResult() override {
    if (!result) result = std::make_shared<RewardedAdResult>("default");
    return result;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  // The outcome depends on the ready flag at the moment of the call: Ready at once when it is set,
  // otherwise Preparing, where the provider stays until the test calls Report(AdState::Ready).
  void Prepare(const std::string&) override {
    ++prepareCalls;
    SetState(ready ? AdState::Ready : AdState::Preparing);
  }
  // Replaces the result with a fresh one for this placement and uses up the readiness. The state
  // is left alone on purpose of the road test, which plays Showing and Finished itself through
  // Report.
  void Show(const std::string& placement) override {
    result = std::make_shared<RewardedAdResult>(placement);
    ready = false;
    shownFor.push_back(placement);
  }
  bool IsReady() const override { return ready; }
  double ExpectedRevenue() const override { return 0.0; }

  void Report(AdState state) {
    // The flag is set before the state changes, so whatever SetState sets off already finds
    // IsReady() true. Other states leave the flag as it is: after a Show it stays false through
    // Showing and Finished.
    if (state == AdState::Ready) ready = true;
    SetState(state);
  }

  bool ready = false;
  int prepareCalls = 0;
  std::vector<std::string> shownFor;
  std::shared_ptr<RewardedAdResult> result;
};
class RoadMediationProvider : public RoadProvider {};
// Shares all behaviour with the mediation provider and differs by the ICrossPromoProvider
// interface. That difference is what a cross-promotion-last choice has to go by, since both report
// an expected revenue of 0.0.
class RoadCrossPromoProvider : public RoadProvider, public virtual ICrossPromoProvider {
 public:
  void AddTrackingParameter(const std::string&, const std::string&) override {}
};

void RegisterRoadProviders(System::TypeRegistrar& r) {
  r.Class<RoadMediationProvider>("Velmarin.Tests.Ads.RoadMediationProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>>();
  r.Class<RoadCrossPromoProvider>("Velmarin.Tests.Ads.RoadCrossPromoProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>, ICrossPromoProvider>();
}

// ---- Fixture: a fresh engine, dispatcher, configuration and locator over a test registry

// The advertisements module without its banner controller: these tests bring their own banner
// controller (or none) and count the controllers the service makes.
void RegisterAdvertisementsWithoutBanner(System::TypeRegistrar& r) {
  // Registers the contracts ahead of the controllers, selectors and service that are built on
  // them. The test modules name types from here as their bases and interfaces, and UseModules
  // places them after this module.
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
  Selectors::RegisterSelectorTypes(r);
  RegisterServiceTypes(r);
}

class AdvertisementsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame host's pump of the dispatcher, which the controllers' deferred work waits for.
    core_.SetUp(Velmarin::Testing::EngineEnvironment::Dispatcher::PumpedEachFrame);
    // Starts each test with a configuration that has no advertisements node. A test that wants one
    // calls UseConfig again, before StartCore.
    UseConfig("");
    // The journal and the construction count are statics that survive from one test to the next in
    // the same process, so without these resets a test would see what an earlier one left behind.
    ListeningBannerController::Journal().clear();
    NotASelector<IRewardedAdResult>::Constructed() = 0;
    // Gives a registry without test types, in which no controller class serves the banner
    // contract. Tests that need more call UseModules again before they start the core.
    UseModules({});
  }
  void TearDown() override {
    // The controllers' first preparations (one frame after their start) run to their end.
    ::Engine::Player::RunFrames(3);
    // Must follow the frames above, because the deferred work of the controllers still needs the
    // running environment and its dispatcher.
    core_.TearDown();
    // The installed host is shared by the whole process. Clearing it keeps the next test's
    // controllers from finding this test's service.
    AdUnitControllerHost::Install({});
  }

  // The SDK's modules and the advertisements module, then these.
  void UseModules(std::initializer_list<System::ModuleDefinition> extra) {
    std::vector<System::ModuleDefinition> modules =
        Velmarin::Testing::SdkModules({{Advertisements::ModuleName, &RegisterAdvertisementsWithoutBanner}});
    // Appending matters, since tests rely on registry order: the SDK's RewardedController must
    // come before SecondRewardedController, and IMoreGamesAdResult after the four contracts of the
    // SDK.
    modules.insert(modules.end(), extra.begin(), extra.end());
    core_.UseRegistry(modules);
  }

  // "Core/config" with the advertisements node given (none when empty); the core does not
  // start by itself.
  static void UseConfig(std::string_view adsNode) {
    // Builds one member of the nodes object, not a whole document: the text
    // {"timeoutPrepareAfterMs":5000} becomes
    // "AdvertisementsConfigNode":{"timeoutPrepareAfterMs":5000}. An empty argument gives an empty
    // string, so that not even an empty node is written.
    const std::string node = adsNode.empty() ? std::string() : R"("AdvertisementsConfigNode":)" + std::string(adsNode);
    Velmarin::Testing::UseConfig(Velmarin::Testing::ConfigWithNodes(node));
  }

  // Starts the core; the started advertisements service.
  std::shared_ptr<AdvertisementsService> StartCore() {
    // Registry and configuration have to be in place by now, as the start reads both. The lookup
    // may yield null, so the tests assert the returned service before they use it.
    Velmarin::Testing::StartCoreOrFail();
    return Core::GetService<AdvertisementsService>();
  }

  static std::vector<std::string> ControllerNames(const AdvertisementsService& service) {
    std::vector<std::string> names;
    // Keeps the order of Controllers(), because the tests compare the whole list and so check the
    // order too. An element pairs the two short names, such as
    // "IRewardedAdResult=RewardedController".
    for (const auto& [contract, controller] : service.Controllers()) {
      names.push_back(std::string(contract->Name()) + "=" + std::string(controller->GetType().Name()));
    }
    return names;
  }

  std::vector<std::string> Errors() const { return log.Messages(::Engine::LogType::Error); }
  std::vector<std::string> Infos() const { return log.Messages(::Engine::LogType::Log); }
  bool InfoContains(const std::string& line) const { return log.Contains(::Engine::LogType::Log, line); }
  bool ErrorContains(const std::string& line) const { return log.Contains(::Engine::LogType::Error, line); }

  // Declared before core_, so it is built first and destroyed last, and exists for the whole life
  // of the environment whose log lines the tests check.
  Velmarin::Testing::LogCapture log;

 private:
  Velmarin::Testing::CoreEnvironment core_;
};

// ---- The start

TEST_F(AdvertisementsServiceTest, TheCoreStartsTheServiceWithOneControllerPerResultContractInRegistryOrder) {
  UseModules({{TestModuleName, &RegisterListeningBanner}});
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(ControllerNames(*service),
            (std::vector<std::string>{"IRewardedAdResult=RewardedController", "IInterstitialAdResult=InterstitialController",
                                      "IBannerAdResult=ListeningBannerController", "IAppOpenAdResult=AppOpenAdsController"}));
  // The lookups answer the registered controllers.
  EXPECT_EQ(service->GetAdUnitController<IRewardedAdResult>(), service->Controllers()[0].second);
  // The indexes follow the order checked just above: 0 is the rewarded unit and 3 the app open
  // one. Both lookup methods must answer the very same object, not an equal one.
  EXPECT_EQ(service->GetController<IAppOpenAdResult>(), service->Controllers()[3].second);
  // Calling front() on an empty list would be undefined, but googletest evaluates the streamed
  // message only when the check fails, and then there is at least one error.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AdvertisementsServiceTest, AContractWithoutControllerClassIsSkippedWithItsLines) {
  // No test module is added here, so the banner contract is registered but no controller class
  // serves it. The unit is left out of the list while the other three keep their order.
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(ControllerNames(*service),
            (std::vector<std::string>{"IRewardedAdResult=RewardedController", "IInterstitialAdResult=InterstitialController",
                                      "IAppOpenAdResult=AppOpenAdsController"}));
  EXPECT_TRUE(InfoContains("[AdvertisementsService:Initialize] Failed creating a type of controller for IBannerAdResult"));
  EXPECT_TRUE(InfoContains("[AdvertisementsService] Controller not created for Velmarin.Advertisements.IBannerAdResult"));
  // A missing controller is answered with null and an info line, not with an exception, so callers
  // have to check the lookup's result.
  EXPECT_EQ(service->GetAdUnitController<IBannerAdResult>(), nullptr);
  EXPECT_TRUE(InfoContains(
      "[AdvertisementsService:GetAdUnitController] could not find an instance of controller for result type IBannerAdResult"));
}

TEST_F(AdvertisementsServiceTest, OfSeveralControllerClassesTheFirstInRegistryOrderIsUsed) {
  UseModules({{TestModuleName, &RegisterSecondRewarded}});
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->Controllers().front().second->GetType().Name(), "RewardedController");
  EXPECT_TRUE(InfoContains("[AdvertisementsService:Initialize] Multiple controller types found for IRewardedAdResult,"));
}

TEST_F(AdvertisementsServiceTest, ALookupBeforeTheCoreStartedTheServiceStartsIt) {
  // The service is made by the test itself and the core is not started at all, so the lookup below
  // is the only thing that can start it.
  const auto service = std::make_shared<AdvertisementsService>();
  EXPECT_FALSE(service->IsInitialized());
  const auto rewarded = service->GetAdUnitController<IRewardedAdResult>();
  ASSERT_NE(rewarded, nullptr);
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(rewarded->GetType().Name(), "RewardedController");
  // The controllers found the service as their host while it started.
  EXPECT_EQ(AdUnitControllerHost::Installed(), std::static_pointer_cast<IAdUnitControllerHost>(service));
  // A second start changes nothing.
  static_cast<ICoreServiceBase&>(*service).Initialize();
  // Three controllers, because the registry of this test has none for banners. A start that ran
  // twice would show up here as extra entries, or below as a different rewarded controller.
  EXPECT_EQ(service->Controllers().size(), 3u);
  EXPECT_EQ(service->GetAdUnitController<IRewardedAdResult>(), rewarded);
}

TEST_F(AdvertisementsServiceTest, StoppingTheCoreDeinitializesTheControllers) {
  UseModules({{TestModuleName, &RegisterListeningBanner}});
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  Core::Deinitialize();
  // Comparing with a list of exactly one line checks both that the controller was stopped and that
  // it was not stopped twice.
  EXPECT_EQ(ListeningBannerController::Journal(), std::vector<std::string>{"banner deinitialize"});
  EXPECT_TRUE(service->IsInitialized()) << "stays set after the stop";
}

TEST_F(AdvertisementsServiceTest, TheApplicationQuitOfARunningFrameHostDeinitializesTheControllers) {
  UseModules({{TestModuleName, &RegisterQuitFrameHost}});
  ::Engine::Resources::RegisterText(
      "Core/config",
      R"({"servicesFacade":{"initializeCoreAutomatically":false,
          "servicesConfig":{"behaviourHostServiceType":"Velmarin.Tests.Ads.QuitFrameHost"}}})");
  // This test registers the configuration text itself, since it has to set "servicesConfig" and
  // not a node. The configuration from SetUp may already be cached, and without this reset the
  // start could still use it and run another frame host.
  Config::ConfigTools::ResetConfigCache();
  auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto host = std::dynamic_pointer_cast<QuitFrameHost>(Core::BehaviourHost());
  ASSERT_NE(host, nullptr) << "the frame host double runs";
  // The start alone must not stop anything; otherwise the line found after the quit would prove
  // nothing.
  EXPECT_TRUE(ListeningBannerController::Journal().empty());
  host->quit.Invoke();
  EXPECT_EQ(ListeningBannerController::Journal(), std::vector<std::string>{"banner deinitialize"});

  // A quit after the service is gone reaches nothing of it.
  ListeningBannerController::Journal().clear();
  // Makes the core let go of its services, and the frames after it let pending work finish and
  // release what it holds. The test's own pointer should then be the last one to the service.
  Core::ResetForTests();
  ::Engine::Player::RunFrames(3);
  const std::weak_ptr<AdvertisementsService> gone = service;
  service.reset();
  // Shows that neither the core nor the host's quit event keeps the service alive. The host is
  // still held by the test, so its event can be raised once more with the service gone.
  ASSERT_TRUE(gone.expired());
  host->quit.Invoke();
  EXPECT_TRUE(ListeningBannerController::Journal().empty());
}

// ---- Default entries

TEST_F(AdvertisementsServiceTest, ANodeWithoutEntriesGetsTheDefaultEntriesAtStart) {
  UseModules({{TestModuleName, &RegisterMoreGamesAndDefaultSelector}});
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(InfoContains("[AdvertisementsService] No ad unit configurations found, creating defaults"));
  struct Expected {
    const char* name;
    const char* resultType;
    const char* selector;
  };
  // The rows stand in registry order of the contracts, the added one last. The SDK's four units
  // take the default selector because its definition is registered here, while the More Games unit
  // is expected to get FirstReady even so.
  const Expected expected[] = {
      {"Rewarded", "IRewardedAdResult", "Velmarin.Advertisements.Selectors.QvsdkSelector`1"},
      {"Interstitial", "IInterstitialAdResult", "Velmarin.Advertisements.Selectors.QvsdkSelector`1"},
      {"Banner", "IBannerAdResult", "Velmarin.Advertisements.Selectors.QvsdkSelector`1"},
      {"AppOpen", "IAppOpenAdResult", "Velmarin.Advertisements.Selectors.QvsdkSelector`1"},
      {"CrossPromoMoreGames", "IMoreGamesAdResult", "Velmarin.Advertisements.Selectors.FirstReadySelector`1"},
  };
  const auto& entries = service->ConfigNode()->adUnitConfigs;
  // Has to be an assertion that ends the test: the loop below indexes both lists with the same i
  // and would run past the shorter one if the sizes differed.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].adUnitName, expected[i].name);
    EXPECT_EQ(entries[i].adUnitResultType, expected[i].resultType);
    EXPECT_EQ(entries[i].selectorType, expected[i].selector);
    EXPECT_TRUE(entries[i].autoPrepare);
  }
  EXPECT_TRUE(service->ConfigNode()->initializeTypesRun);
}

TEST_F(AdvertisementsServiceTest, WithoutTheDefaultSelectorClassTheDefaultEntriesNameFirstReady) {
  // The registry holds no class of the default selector's name this time, and the entries must
  // name a selector that can really be made.
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto& entries = service->ConfigNode()->adUnitConfigs;
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& entry : entries) EXPECT_EQ(entry.selectorType, "Velmarin.Advertisements.Selectors.FirstReadySelector`1");
}

TEST_F(AdvertisementsServiceTest, AConfigurationListingSomeUnitsKeepsThemAndGetsDefaultsForTheOthers) {
  UseConfig(R"({"adUnitConfigs":[{"adUnitName":"Rewarded","adUnitResultType":"IRewardedAdResult",
      "selectorType":"Velmarin.Advertisements.CrossPromoLast`1","autoPrepare":false}], "timeoutPrepareAfterMs": 5000})");
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto& entries = service->ConfigNode()->adUnitConfigs;
  // One entry is listed and three units lack one, so the list grows to 1 + 3 = 4. The listed entry
  // keeps its place at the front and the defaults follow it, starting with Interstitial.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].adUnitResultType, "IRewardedAdResult");
  EXPECT_FALSE(entries[0].autoPrepare);
  // The legacy name now names the selector class that serves it.
  EXPECT_EQ(entries[0].selectorType, "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1");
  EXPECT_EQ(entries[1].adUnitName, "Interstitial");
  // The setting is read per unit: false comes from the listed entry, while the interstitial entry
  // was added with the default of true.
  EXPECT_FALSE(service->AutoPrepareFor(System::Type::Of<IRewardedAdResult>()));
  EXPECT_TRUE(service->AutoPrepareFor(System::Type::Of<IInterstitialAdResult>()));
  EXPECT_EQ(service->TimeoutPrepareAfterMs(), 5000);
  EXPECT_NE(std::dynamic_pointer_cast<Selectors::CrossPromoLastSelector<IRewardedAdResult>>(service->GetSelector<IRewardedAdResult>()),
            nullptr);
  // That line belongs to a list that was empty at the start; filling up a partly given list does
  // not log it.
  EXPECT_FALSE(InfoContains("[AdvertisementsService] No ad unit configurations found, creating defaults"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AdvertisementsServiceTest, InitializeTypesRewritesOnlyTheLegacySelectorNamesAndRunsOnce) {
  struct Rewrite {
    const char* stored;
    const char* after;
  };
  // Names are matched whole and exactly. The fourth row differs from the first only by a trailing
  // space and is therefore kept, as are a foreign class name and an empty one.
  const Rewrite rewrites[] = {
      {"Velmarin.Advertisements.FirstReadySelector`1", "Velmarin.Advertisements.Selectors.FirstReadySelector`1"},
      {"Velmarin.Advertisements.CrossPromoFirst`1", "Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1"},
      {"Velmarin.Advertisements.CrossPromoLast`1", "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1"},
      {"Velmarin.Advertisements.FirstReadySelector`1 ", "Velmarin.Advertisements.FirstReadySelector`1 "},
      {"Studio.Ads.MySelector`1", "Studio.Ads.MySelector`1"},
      {"", ""},
  };
  for (const Rewrite& rewrite : rewrites) {
    AdvertisementsConfigNode node;
    AdvertisementsAdUnitConfiguration entry;
    entry.adUnitName = "Rewarded";
    entry.adUnitResultType = "IRewardedAdResult";
    entry.selectorType = rewrite.stored;
    entry.autoPrepare = false;
    node.adUnitConfigs.push_back(entry);
    // Called on a bare node without starting the core; the registry from SetUp is enough. It adds
    // the three missing units to the one entry, hence 4 below.
    node.InitializeTypes();
    ASSERT_EQ(node.adUnitConfigs.size(), 4u);
    EXPECT_EQ(node.adUnitConfigs[0].selectorType, rewrite.after) << rewrite.stored;
    EXPECT_FALSE(node.adUnitConfigs[0].autoPrepare);
    // A second run changes nothing.
    node.adUnitConfigs.erase(node.adUnitConfigs.begin() + 1);
    // One added entry was erased just before, leaving 3. A run that did its work again would bring
    // the list back to 4, so a size of 3 shows that the call returned without touching it.
    node.InitializeTypes();
    EXPECT_EQ(node.adUnitConfigs.size(), 3u);
  }
  EXPECT_EQ(AdvertisementsConfigNode::AdUnitTypes().size(), 4u);
}

// ---- A unit that lacks its entry

TEST_F(AdvertisementsServiceTest, AUnitWithoutEntryDoesNotStopTheStartAndGetsTheDefaultSelector) {
  // initializeTypesRun keeps the node from completing its list: only the rewarded unit has an entry.
  UseConfig(R"({"initializeTypesRun":true,"adUnitConfigs":[{"adUnitName":"Rewarded","adUnitResultType":"IRewardedAdResult",
      "selectorType":"Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1"},
      {"adUnitName":"AppOpen","adUnitResultType":"IAppOpenAdResult","selectorType":""}]})");
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->IsInitialized());
  // The three are rewarded, interstitial and app open. The last two fall short in different ways,
  // and each has its own error line: interstitial has no entry at all, while app open has one
  // whose selector name is empty.
  EXPECT_EQ(service->Controllers().size(), 3u);
  EXPECT_TRUE(ErrorContains(
      "No config found for type Velmarin.Advertisements.IInterstitialAdResult in AdvertisementsConfigNode, using "
      "Velmarin.Advertisements.Selectors.FirstReadySelector`1."));
  EXPECT_TRUE(ErrorContains(
      "No selector type set for type Velmarin.Advertisements.IAppOpenAdResult in AdvertisementsConfigNode, using "
      "Velmarin.Advertisements.Selectors.FirstReadySelector`1."));
  // A usable entry is still followed when others are not: the fallback is decided for one unit at
  // a time.
  EXPECT_NE(std::dynamic_pointer_cast<Selectors::CrossPromoFirstSelector<IRewardedAdResult>>(service->GetSelector<IRewardedAdResult>()),
            nullptr);
  const auto interstitial = service->GetSelector<IInterstitialAdResult>();
  EXPECT_EQ(interstitial->GetType().FullName(),
            System::Type::Of<Selectors::FirstReadySelector<IInterstitialAdResult>>().FullName());
  // Its unit prepares by default.
  EXPECT_TRUE(service->AutoPrepareFor(System::Type::Of<IInterstitialAdResult>()));
  EXPECT_TRUE(InfoContains("[AdvertisementsConfigNode] No config found for IInterstitialAdResult, default will be used."));
}

// ---- Selectors named by the configuration

struct SelectorCase {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores and must differ between the cases.
  const char* name;
  // Pasted into the JSON text as it stands, without escaping, so a quote or backslash here would
  // break the configuration.
  const char* configured;
  const char* expectedClass;  // the short name of the selector made
  const char* errorLine;      // empty: no error
  const char* infoLine;       // empty: not checked
};

// Lets googletest print the case by its name instead of its raw bytes. It is found through the
// namespace of SelectorCase and so has to stay in the same one.
void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.name; }

class SelectorFromConfiguration : public AdvertisementsServiceTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(SelectorFromConfiguration, MakesTheConfiguredSelectorOrAWorkingFallback) {
  const SelectorCase& c = GetParam();
  UseModules({{TestModuleName, &RegisterNotASelector}});
  UseConfig(std::string(R"({"adUnitConfigs":[{"adUnitName":"Rewarded","adUnitResultType":"IRewardedAdResult","selectorType":")") +
            c.configured + R"("}]})");
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  // Drops the lines of the start, so the checks below see only what this GetSelector call logs.
  // Without it, a message from the start could satisfy or spoil them.
  log.Clear();
  const auto selector = service->GetSelector<IRewardedAdResult>();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetType().Name(), c.expectedClass);
  // The name check alone would accept a selector closed over another contract, because the short
  // name carries only the arity. This compares the type argument with the rewarded contract
  // itself.
  EXPECT_EQ(selector->GetType().GetGenericArguments().front(), &System::Type::Of<IRewardedAdResult>());
  if (std::string_view(c.errorLine).empty()) {
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  } else {
    EXPECT_TRUE(ErrorContains(c.errorLine)) << (Errors().empty() ? std::string("no error") : Errors().front());
  }
  if (!std::string_view(c.infoLine).empty()) {
    EXPECT_TRUE(InfoContains(c.infoLine));
  }
  // Each call makes a new selector.
  EXPECT_NE(service->GetSelector<IRewardedAdResult>(), selector);
  // The count was reset in SetUp, so this covers the start of the core as well as both GetSelector
  // calls.
  EXPECT_EQ(NotASelector<IRewardedAdResult>::Constructed(), 0) << "a class that is not a selector is never built";
}

// The cases fall into three groups: names that lead to their selector, old names included; names
// for which no class is found, reported by GetSelectorTypeForAdUnit; and classes that exist but
// are not selectors, refused by GetSelector. The last two groups end with FirstReadySelector`1.
// The contract ISelector`1 counts as not found.
INSTANTIATE_TEST_SUITE_P(
    Service, SelectorFromConfiguration,
    ::testing::Values(
        SelectorCase{"FirstReady", "Velmarin.Advertisements.Selectors.FirstReadySelector`1", "FirstReadySelector`1", "", ""},
        SelectorCase{"CrossPromoFirst", "Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1", "CrossPromoFirstSelector`1",
                     "", ""},
        SelectorCase{"CrossPromoLast", "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1", "CrossPromoLastSelector`1", "",
                     ""},
        SelectorCase{"LegacyFirstReadyName", "Velmarin.Advertisements.FirstReadySelector`1", "FirstReadySelector`1", "", ""},
        SelectorCase{"LegacyCrossPromoFirstName", "Velmarin.Advertisements.CrossPromoFirst`1", "CrossPromoFirstSelector`1", "", ""},
        SelectorCase{"UnknownName", "Velmarin.Advertisements.Selectors.NoSuchSelector`1", "FirstReadySelector`1",
                     "[Advertisements:GetSelectorTypeForAdUnit] Could not find selector type "
                     "Velmarin.Advertisements.Selectors.NoSuchSelector`1, returning default "
                     "Velmarin.Advertisements.Selectors.FirstReadySelector`1",
                     ""},
        SelectorCase{"DefaultSelectorNotInThisBuild", "Velmarin.Advertisements.Selectors.QvsdkSelector`1", "FirstReadySelector`1",
                     "[Advertisements:GetSelectorTypeForAdUnit] Could not find selector type "
                     "Velmarin.Advertisements.Selectors.QvsdkSelector`1, returning default "
                     "Velmarin.Advertisements.Selectors.FirstReadySelector`1",
                     ""},
        SelectorCase{"AGenericClassThatIsNoSelector", "Velmarin.Tests.Ads.NotASelector`1", "FirstReadySelector`1",
                     "[Advertisements:GetSelector] Velmarin.Tests.Ads.NotASelector`1 is not a selector, it is not created.",
                     "[AdvertisementsService:GetSelector] Failed creating selector instance of "
                     "'Velmarin.Tests.Ads.NotASelector`1', using 'FirstReadySelector`1' as fallback."},
        SelectorCase{"AServiceClass", "Velmarin.Advertisements.AdvertisementsService", "FirstReadySelector`1",
                     "[Advertisements:GetSelector] Velmarin.Advertisements.AdvertisementsService is not a selector, it is not "
                     "created.",
                     "[AdvertisementsService:GetSelector] Failed creating selector instance of "
                     "'Velmarin.Advertisements.AdvertisementsService', using 'FirstReadySelector`1' as fallback."},
        SelectorCase{"AContractName", "Velmarin.Advertisements.ISelector`1", "FirstReadySelector`1",
                     "[Advertisements:GetSelectorTypeForAdUnit] Could not find selector type Velmarin.Advertisements.ISelector`1, "
                     "returning default Velmarin.Advertisements.Selectors.FirstReadySelector`1",
                     ""}),
    [](const ::testing::TestParamInfo<SelectorCase>& param) { return std::string(param.param.name); });

// ---- The event bus

TEST_F(AdvertisementsServiceTest, FullscreenEventsReachTheReceiversWithOneInstanceThenTheNotification) {
  UseModules({{TestModuleName, &RegisterListeningBanner}});
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  auto& journal = ListeningBannerController::Journal();
  // The listener writes into the same journal as the banner controller, so a single list shows
  // which of the two was reached first.
  service->FullscreenAdShown().Add([&](bool shown) { journal.push_back(shown ? "shown true" : "shown false"); });

  service->RaiseEvent<FullscreenAdShownEvent>();
  service->RaiseEvent<FullscreenAdShownEvent>();
  service->RaiseFullscreenAdHiddenEvent();
  // Three raises give six lines, two for each: the receiver's line comes first, then the
  // notification with true for a shown ad and false for a hidden one.
  EXPECT_EQ(journal, (std::vector<std::string>{"banner shown", "shown true", "banner shown", "shown true", "banner hidden",
                                               "shown false"}));
  const auto banner = std::dynamic_pointer_cast<ListeningBannerController>(service->GetAdUnitController<IBannerAdResult>());
  ASSERT_NE(banner, nullptr);
  ASSERT_EQ(banner->shownInstances.size(), 2u);
  // Both raises handed over the same object, which the next check finds to be the one the bus
  // keeps. Receivers should therefore not treat the address as the mark of a single raise.
  EXPECT_EQ(banner->shownInstances[0], banner->shownInstances[1]);
  EXPECT_EQ(banner->shownInstances[0], service->EventBus().Instance<FullscreenAdShownEvent>().get());
}

TEST_F(AdvertisementsServiceTest, AFailingFullscreenListenerIsLoggedAndTheRaiseGoesOn) {
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  int later = 0;
  service->FullscreenAdShown().Add([](bool) { throw System::InvalidOperationException("boom"); });
  // Added after the failing listener on purpose: the exception is caught around the whole
  // notification, not around each listener, so this one is not reached and the count stays 0.
  service->FullscreenAdShown().Add([&](bool) { ++later; });
  EXPECT_NO_THROW(service->RaiseEvent<FullscreenAdShownEvent>());
  EXPECT_TRUE(ErrorContains("[AdvertisementsService:FullscreenAdShown] Exception while invoking event boom."));
  EXPECT_EQ(later, 0) << "the raise of the event stops at the failing listener";
  // Other event types touch no notification.
  service->RaiseEvent<FullscreenAdHiddenEvent>();
}

// ---- The road of a rewarded ad through the service

TEST_F(AdvertisementsServiceTest, TheConfiguredSelectorChoosesTheProviderOfTheRewardedRoad) {
  UseModules({{TestModuleName, &RegisterRoadProviders}});
  UseConfig(R"({"adUnitConfigs":[{"adUnitName":"Rewarded","adUnitResultType":"IRewardedAdResult",
      "selectorType":"Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1"}]})");
  const auto service = StartCore();
  ASSERT_NE(service, nullptr);
  const auto rewarded = AdvertisementsServiceExtensions::GetRewardedController(*service);
  ASSERT_NE(rewarded, nullptr);
  std::shared_ptr<RoadMediationProvider> mediation;
  std::shared_ptr<RoadCrossPromoProvider> crossPromo;
  // The controller makes the providers itself, so the test picks its two doubles out of the list
  // by their type. If one had not been made, its pointer would stay null and the assertions below
  // would end the test.
  for (const auto& provider : rewarded->Providers()) {
    if (auto m = std::dynamic_pointer_cast<RoadMediationProvider>(provider)) mediation = m;
    if (auto c = std::dynamic_pointer_cast<RoadCrossPromoProvider>(provider)) crossPromo = c;
  }
  ASSERT_NE(mediation, nullptr);
  ASSERT_NE(crossPromo, nullptr);
  // Sets the flag directly instead of calling Report, so no state change is raised before the
  // first preparation. It has to happen before any frame runs.
  crossPromo->ready = true;
  std::vector<std::string> fullscreen;
  service->FullscreenAdShown().Add([&](bool shown) { fullscreen.push_back(shown ? "shown" : "hidden"); });

  // The first preparation (one frame after the start) waits for the mediation provider,
  // although the cross-promotion one is ready: the configured cross-promotion-last choice.
  ::Engine::Player::RunFor(1.0);
  EXPECT_EQ(mediation->prepareCalls, 1);
  EXPECT_FALSE(rewarded->IsReady());
  // Sets the ready flag and then raises the state the controller is waiting for. The two frames
  // after it let the deferred handling run before the chosen provider is checked.
  mediation->Report(AdState::Ready);
  ::Engine::Player::RunFrames(2);
  EXPECT_EQ(rewarded->CurrentProvider(), std::static_pointer_cast<IAdUnitProvider<IRewardedAdResult>>(mediation));
  EXPECT_TRUE(rewarded->IsReady());

  std::shared_ptr<IRewardedAdResult> outcome;
  rewarded->Show([&](std::shared_ptr<IRewardedAdResult> result) { outcome = std::move(result); }, "last_bullet");
  ::Engine::Player::RunFrames(2);
  ASSERT_EQ(mediation->shownFor, std::vector<std::string>{"last_bullet"});
  // The notification has come although the provider has not reported Showing yet, so it follows
  // from the controller's Show and not from the provider's state.
  EXPECT_EQ(fullscreen, std::vector<std::string>{"shown"});
  mediation->Report(AdState::Showing);
  // Works on the result that the provider's Show created for "last_bullet". Both values are set
  // before Finished is reported, because that report is what ends the show and hands the outcome
  // to the callback.
  mediation->result->SetWasSuccess(true);
  mediation->result->SetWasRewarded(true);
  mediation->Report(AdState::Finished);
  ::Engine::Player::RunFrames(2);
  ASSERT_NE(outcome, nullptr);
  EXPECT_TRUE(outcome->WasRewarded());
  // The doubles never set a provider type, so this value was filled in on the way through the
  // controller, and it names the provider that really showed the ad.
  EXPECT_EQ(outcome->ProviderType(), &System::Type::Of<RoadMediationProvider>());
  EXPECT_EQ(fullscreen, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_TRUE(crossPromo->shownFor.empty());
}

// ---- Type helpers

TEST_F(AdvertisementsServiceTest, TypesAreLabelledWithoutArityAndWithTheirArguments) {
  EXPECT_EQ(AdvertisementsService::Label(System::Type::Of<AdvertisementsService>()), "AdvertisementsService");
  EXPECT_EQ(AdvertisementsService::Label(System::Type::Of<AdUnitController<IRewardedAdResult>>()),
            "AdUnitController<IRewardedAdResult>");
  const System::Type* definition = Utility::ReflectionUtility::GetType("Velmarin.Advertisements.Selectors.FirstReadySelector`1");
  ASSERT_NE(definition, nullptr);
  // An open definition has no arguments to list, so only the arity is cut off:
  // "FirstReadySelector`1" becomes "FirstReadySelector".
  EXPECT_EQ(AdvertisementsService::Label(*definition), "FirstReadySelector");
  // Compares addresses: closing the definition over the banner contract must give the registered
  // descriptor itself, the one that Type::Of returns for the C++ class.
  EXPECT_EQ(AdvertisementsService::CloseGeneric(*definition, System::Type::Of<IBannerAdResult>()),
            &System::Type::Of<Selectors::FirstReadySelector<IBannerAdResult>>());
  // A class that is not generic cannot be closed and gives null, so callers must check the result
  // before they use it.
  EXPECT_EQ(AdvertisementsService::CloseGeneric(System::Type::Of<AdvertisementsService>(), System::Type::Of<IBannerAdResult>()),
            nullptr);
}

}  // namespace Velmarin::AdsServiceTests
