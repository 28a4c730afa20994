// The static facade over a scripted ads layer: the mirrored events, the no-ads switch and its
// persistence, the default banner placement, readiness with a prepare, one binding per core
// start, and the always-failing operations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Plenwarter/QvsdkFacade/QVSDK.h"
#include "Core/Plenwarter/QvsdkFacade/QvsdkFacadeTypes.h"
#include "Core/Plenwarter/QvsdkFacade/TesterGUI/QvsdkPages.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Velmarin::Tests::Qvsdk {
namespace {

using namespace Advertisements;
using Tarnvik::Quorvane::QVSDK;
using Strings = std::vector<std::string>;

// One ad unit: records prepares and shows, readiness set by the test, every event its own.
template <class Result, class Controller>
class UnitDouble : public Controller {
 public:
  using typename Controller::PrepareCallback;
  using typename Controller::ResultCallback;
  Strings prepares;
  Strings shows;
  int hides = 0;
  bool ready = false;
  // Makes a prepare succeed inside the call itself, so that a caller who checks readiness again
  // straight afterwards already sees true.
  bool readyAfterPrepare = false;

  // Derived from the same flag as IsReady, so the two cannot disagree. The states in between are
  // not modelled.
  AdState State() const override { return ready ? AdState::Ready : AdState::PreInitialization; }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }
  void Initialize() override {}
  void Deinitialize() override {}
  // The other Prepare overloads end here, as the Show overloads end in the one below, so each
  // request is recorded exactly once, whichever form was used.
  void Prepare(const std::string& placement) override {
    prepares.push_back(placement);
    if (readyAfterPrepare) ready = true;
  }
  void Show(const std::string& placement) override { shows.push_back(placement); }
  // A call without a placement is recorded as "default", so it appears in the lists like any
  // other.
  void Prepare() override { Prepare(std::string("default")); }
  void Show() override { Show(std::string("default")); }
  std::shared_ptr<IAdUnitProvider<Result>> CurrentProvider() const override { return nullptr; }
  // The callback is dropped and never called. A test that needs a result raises the Finished event
  // itself.
  void Prepare(PrepareCallback, const std::string& placement) override { Prepare(placement); }
  void Show(ResultCallback, const std::string& placement) override { Show(placement); }
  void Prepare(PrepareCallback) override { Prepare(); }
  void Show(ResultCallback) override { Show(); }
  bool IsReady() const override { return ready; }
  System::Event<bool>& AvailabilityChanged() override { return availability_; }
  std::vector<std::shared_ptr<IAdUnitProvider<Result>>> Providers() const override { return {}; }
  // The events are handed out by reference, so a test can raise them just as a real ad unit would
  // and reach whoever has subscribed.
  System::Event<>& Ready() override { return ready_; }
  System::Event<>& PrepareFailed() override { return prepareFailed_; }
  System::Event<>& WillShow() override { return willShow_; }
  System::Event<>& Showing() override { return showing_; }
  System::Event<>& ShowFailed() override { return showFailed_; }
  System::Event<>& Clicked() override { return clicked_; }
  System::Event<std::shared_ptr<Result>>& Finished() override { return finished_; }

 private:
  System::Event<AdState> stateChanged_;
  System::Event<bool> availability_;
  System::Event<> ready_, prepareFailed_, willShow_, showing_, showFailed_, clicked_;
  System::Event<std::shared_ptr<Result>> finished_;
};

class BannerDouble : public UnitDouble<IBannerAdResult, IBannerController> {
 public:
  void Hide() override { ++hides; }
  void Destroy() override {}
};
using RewardedDouble = UnitDouble<IRewardedAdResult, IRewardedController>;
using InterstitialDouble = UnitDouble<IInterstitialAdResult, IInterstitialController>;

// The initializers run for each new object, so assigning Units() replaces all three doubles with
// fresh ones that have empty lists.
struct Units {
  std::shared_ptr<RewardedDouble> rewarded = std::make_shared<RewardedDouble>();
  std::shared_ptr<InterstitialDouble> interstitial = std::make_shared<InterstitialDouble>();
  std::shared_ptr<BannerDouble> banner = std::make_shared<BannerDouble>();
};
// The core creates the ads service from the type registry, so the doubles cannot be passed to it.
// This shared set is how the service and the tests reach the same objects.
Units& U() {
  static Units units;
  return units;
}

class AdsDouble : public TestService<IAdvertisementsService> {
 public:
  System::Event<std::shared_ptr<IAdImpressionInfo>>& AdImpression() override { return impression_; }
  System::Event<bool>& FullscreenAdShown() override { return fullscreen_; }

 protected:
  // A unit is looked up by the type of its result, not by its controller interface. A contract
  // that matches none of the three gives null.
  std::shared_ptr<IAdUnitControllerBase> FindAdUnitController(const System::Type& contract) override {
    if (contract == System::Type::Of<IRewardedAdResult>()) return U().rewarded;
    if (contract == System::Type::Of<IInterstitialAdResult>()) return U().interstitial;
    if (contract == System::Type::Of<IBannerAdResult>()) return U().banner;
    return nullptr;
  }

 private:
  System::Event<std::shared_ptr<IAdImpressionInfo>> impression_;
  System::Event<bool> fullscreen_;
};

void RegisterAds(System::TypeRegistrar& r) {
  // Registered with its interface as well as its base, so that the core can find it as the
  // advertisements service.
  r.Class<AdsDouble>("Velmarin.Tests.Qvsdk.AdsDouble").Base<CoreService>().Implements<IAdvertisementsService>();
}

class QvsdkTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Has to happen before the core starts: the facade subscribes to the doubles it finds then,
    // and events raised on a later set would reach nobody.
    U() = Units();
    // The facade is static and stores its no-ads switch in the player preferences. Both are wiped,
    // or one test could silence the next.
    QVSDK::ResetForTests();
    ::Engine::PlayerPrefs::DeleteAll();
    ::Engine::Application::SetIsPlaying(true);
    ::Engine::Player::Boot();
    UseModules({{"Velmarin.Tests.Qvsdk", &RegisterAds}, {Tarnvik::Quorvane::ModuleName, &Tarnvik::Quorvane::RegisterTypes}});
    // A fatal failure here skips the test body, but the teardown still runs. It then finds no
    // tokens and has nothing to remove.
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    QVSDK::StartQVSDK();
    Record(QVSDK::VideoDisplayEvent, "VideoDisplay");
    Record(QVSDK::VideoClickEvent, "VideoClick");
    Record(QVSDK::VideoSuccessEvent, "VideoSuccess");
    Record(QVSDK::VideoCancelEvent, "VideoCancel");
    Record(QVSDK::VideoFailEvent, "VideoFail");
    Record(QVSDK::InterstitialDisplayEvent, "InterstitialDisplay");
    Record(QVSDK::InterstitialClickEvent, "InterstitialClick");
    Record(QVSDK::InterstitialFailEvent, "InterstitialFail");
    Record(QVSDK::InterstitialCloseEvent, "InterstitialClose");
    Record(QVSDK::BannerDisplayEvent, "BannerDisplay");
  }
  void TearDown() override {
    // The facade's events are static and outlive this fixture, while the handlers hold its
    // address. They have to be removed before the object goes.
    for (auto& [event, token] : tokens_) event->Remove(token);
    QVSDK::ResetForTests();
    ::Engine::PlayerPrefs::DeleteAll();
    CoreTest::TearDown();
  }

  void Record(System::Event<>& event, std::string name) {
    // The event is kept next to its token because removal needs both. The name is captured by
    // value, since the handler is called long after this function has returned.
    tokens_.emplace_back(&event, event.Add([this, name] { raised.push_back(name); }));
  }

  // Success and reward are separate flags: an ad can be shown to its end without error and still
  // earn nothing.
  static std::shared_ptr<RewardedAdResult> Rewarded(bool success, bool rewarded) {
    auto r = std::make_shared<RewardedAdResult>("p");
    r->SetWasSuccess(success);
    r->SetWasRewarded(rewarded);
    return r;
  }

  // One list for all the facade's events, so a comparison checks their order across events as well
  // as their number.
  Strings raised;
  std::vector<std::pair<System::Event<>*, System::EventToken>> tokens_;
};

TEST_F(QvsdkTest, ControllerEventsAreMirroredAsFacadeEvents) {
  U().rewarded->Showing().Invoke();
  U().rewarded->Clicked().Invoke();
  // The two flags pick the event: true and true give VideoSuccess, true and false VideoCancel,
  // false and false VideoFail.
  U().rewarded->Finished().Invoke(Rewarded(true, true));
  U().rewarded->Finished().Invoke(Rewarded(true, false));
  U().rewarded->Finished().Invoke(Rewarded(false, false));
  U().interstitial->ShowFailed().Invoke();
  auto failed = std::make_shared<InterstitialAdResult>("p");
  failed->SetWasSuccess(false);
  // The failed show is signalled twice, by ShowFailed and by a result without success, but the
  // list below expects a single InterstitialFail.
  U().interstitial->Finished().Invoke(failed);
  auto closed = std::make_shared<InterstitialAdResult>("p");
  closed->SetWasSuccess(true);
  U().interstitial->Finished().Invoke(closed);
  U().banner->ShowFailed().Invoke();
  U().banner->Showing().Invoke();
  EXPECT_EQ(raised, (Strings{"VideoDisplay", "VideoClick", "VideoSuccess", "VideoCancel", "VideoFail", "InterstitialFail",
                             "InterstitialClose", "BannerDisplay", "BannerDisplay"}));
}

TEST_F(QvsdkTest, CoreRestartLeavesOneBindingPerHandler) {
  // The doubles are not replaced here, so a subscription left over from the first start would
  // still be live, and the one Showing event would be recorded twice. StartQVSDK is not called
  // again either: the binding comes with the core's start.
  Core::Deinitialize();
  ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
  U().rewarded->Showing().Invoke();
  EXPECT_EQ(raised, Strings{"VideoDisplay"});
}

TEST_F(QvsdkTest, OperationsReachTheControllersWithTheirPlacements) {
  QVSDK::ShowRewarded("level_end");
  QVSDK::ShowInterstitial("between");
  QVSDK::ShowBanner();
  QVSDK::HideBanner();
  QVSDK::StartCachingInterstitial();
  EXPECT_EQ(U().rewarded->shows, Strings{"level_end"});
  EXPECT_EQ(U().interstitial->shows, Strings{"between"});
  // The caller gave no placement, so this name comes from the facade.
  EXPECT_EQ(U().banner->shows, Strings{"default_banner"});
  EXPECT_EQ(U().banner->hides, 1);
  // The method takes no placement and uses its own name as one.
  EXPECT_EQ(U().interstitial->prepares, Strings{"StartCachingInterstitial"});
}

TEST_F(QvsdkTest, ReadinessAsksForAPrepareWhenNotReady) {
  // Asking has a side effect: a unit that is not ready is told to prepare for the given placement,
  // while the answer is still false.
  EXPECT_FALSE(QVSDK::IsRewardedReady("shop", false));
  EXPECT_EQ(U().rewarded->prepares, Strings{"shop"});
  U().interstitial->readyAfterPrepare = true;
  // Readiness is read again after the prepare. The first call finds false, prepares and returns
  // true; the second finds true at once, which leaves one prepare in the list.
  EXPECT_TRUE(QVSDK::IsInterstitialReady("between"));
  EXPECT_TRUE(QVSDK::IsInterstitialReady("between"));
  EXPECT_EQ(U().interstitial->prepares, Strings{"between"}) << "a ready unit is not prepared again";
}

TEST_F(QvsdkTest, DisableAdsSilencesTheFacadeAndPersistsOnlyWhenAsked) {
  const struct {
    bool permanent;
    bool afterRestart;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    // The setup has already started the facade, and the previous row has left its switch behind.
    // Each row therefore clears both memory and preferences before it starts again.
    QVSDK::ResetForTests();
    ::Engine::PlayerPrefs::DeleteAll();
    QVSDK::StartQVSDK();
    QVSDK::DisableAds(c.permanent);
    QVSDK::ShowRewarded("x");
    EXPECT_TRUE(QVSDK::NoAds());
    // The left side runs first. As the double is not ready it returns false but leaves a prepare
    // behind, which the right side then sees, so the check passes through that side effect.
    EXPECT_TRUE(QVSDK::IsRewardedReady("x", true) || !U().rewarded->prepares.empty()) << "readiness checks go on";
    // A restart of the process.
    QVSDK::ResetForTests();
    ::Engine::Player::RunFrames(1);
    // The reset above clears only what the facade holds in memory; the preferences are left alone.
    // A switch that is on after this start must therefore have been stored, which only the
    // permanent form does.
    QVSDK::StartQVSDK();
    EXPECT_EQ(QVSDK::NoAds(), c.afterRestart) << c.permanent;
  }
  // Checked once after both rows: neither of the two ShowRewarded calls got through, whichever
  // form of the switch was in force.
  EXPECT_EQ(U().rewarded->shows, Strings{});
}

TEST_F(QvsdkTest, RetiredOperationsFail) {
  EXPECT_THROW(QVSDK::TrackNoRewardedVideo("x"), System::NotImplementedException);
  EXPECT_THROW(QVSDK::GetAppId(), System::NotImplementedException);
  EXPECT_THROW(QVSDK::GetParameter("k"), System::NotImplementedException);
  EXPECT_THROW(QVSDK::GetLocalParameter("k"), System::NotImplementedException);
  EXPECT_THROW(QVSDK::IsRewardedShowed(), System::NotImplementedException);
  EXPECT_THROW(QVSDK::ShowMoreGames(), System::NotImplementedException);
  EXPECT_TRUE(QVSDK::HasConversionData()) << "no attribution service: nothing to wait for";
  EXPECT_TRUE(QVSDK::InitializationComplete());
}

}  // namespace
}  // namespace Velmarin::Tests::Qvsdk

// ---- The facade's Tester GUI page "Advertisements QVSDK"

namespace Velmarin::Tests::Qvsdk {
namespace {

class QvsdkAdsPageTest : public QvsdkTest {
 protected:
  void SetUp() override {
    QvsdkTest::SetUp();
    // Done after the base setup, so the core and the facade already run. The page is filled only
    // once, and the tests press the buttons made here.
    page.FillContent(factory);
  }
  // Presses the first button with this text. If there is none, FAIL records the failure and leaves
  // only this function; the test goes on.
  void Press(const std::string& text) {
    for (const auto& button : factory.Content()->Query<::Engine::UIElements::Button>()) {
      if (button->text == text) return button->Click();
    }
    FAIL() << "no button " << text;
  }
  // Members and not locals of the setup, so that the page and its content live as long as a test
  // may press buttons.
  TesterGUI::QVSDK::QVSDKAdsTesterGUI page;
  TesterGUI::Foldouts::ElementFactory factory;
};

TEST_F(QvsdkAdsPageTest, TheButtonsCallTheFacadeAtTheDefaultPlacements) {
  // Goes through the direct children in order and marks labels with a prefix, so one list checks
  // both kinds and their places. Children of other kinds are passed over.
  Strings order;
  for (const auto& child : factory.Content()->Children()) {
    if (const auto button = std::dynamic_pointer_cast<::Engine::UIElements::Button>(child)) order.push_back(button->text);
    if (const auto label = std::dynamic_pointer_cast<::Engine::UIElements::Label>(child)) order.push_back("label " + label->text);
  }
  EXPECT_EQ(order, (Strings{"Show Rewarded Video", "Show Interstitial", "Show Banner", "Hide Banner", "label IsReady",
                            "Is Rewarded ready", "Is Interstitial ready"}));
  for (const char* text : {"Show Rewarded Video", "Show Interstitial", "Show Banner", "Hide Banner"}) Press(text);
  EXPECT_EQ(U().rewarded->shows, Strings{"default"});
  EXPECT_EQ(U().interstitial->shows, Strings{"default"});
  // The banner goes by the facade's own default name, while the other two units are shown at
  // "default".
  EXPECT_EQ(U().banner->shows, Strings{"default_banner"});
  EXPECT_EQ(U().banner->hides, 1);
}

TEST_F(QvsdkAdsPageTest, ReadinessIsLoggedAndAUnitThatIsNotReadyIsPrepared) {
  // Set after the page was filled, so the button has to ask for readiness when it is pressed.
  U().interstitial->ready = true;
  Press("Is Rewarded ready");
  Press("Is Interstitial ready");
  const auto infos = Infos();
  // The core logs lines of its own, so only the last two are compared. This check has to be fatal,
  // because end() - 2 is not valid on a shorter list.
  ASSERT_GE(infos.size(), 2u);
  EXPECT_EQ(Strings(infos.end() - 2, infos.end()), (Strings{"False", "True"}));
  // The press on the rewarded button also asked for a prepare, because that unit was not ready.
  // The interstitial was ready and was left alone.
  EXPECT_EQ(U().rewarded->prepares, Strings{"default"});
  EXPECT_TRUE(U().interstitial->prepares.empty());
}

TEST_F(QvsdkAdsPageTest, WithAdsSwitchedOffTheShowButtonsDoNothing) {
  // Switched off only after the page was filled, so the buttons stay in place and the switch takes
  // effect at the moment of each press.
  QVSDK::DisableAds(false);
  for (const char* text : {"Show Rewarded Video", "Show Interstitial", "Show Banner"}) Press(text);
  EXPECT_TRUE(U().rewarded->shows.empty());
  EXPECT_TRUE(U().interstitial->shows.empty());
  EXPECT_TRUE(U().banner->shows.empty());
}

}  // namespace
}  // namespace Velmarin::Tests::Qvsdk
