// The banner controller: the refresh loop on the virtual clock, banners stepping aside while
// a fullscreen ad is on screen, Hide versus Destroy, focus handling and the loop's stops.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Banner/BannerController.h"
#include "Core/Modules/Advertisements/Banner/BannerTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDestroyableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

namespace Velmarin::Advertisements::BannerTests {

using Banners::BannerController;
using Testing::JournalWith;
using Testing::Record;

// ---- Banner providers: ready once prepared; showing, hiding and destroying are journaled

class BannerProvider : public StateEventBase,
                       public virtual IAdUnitProvider<IBannerAdResult>,
                       public virtual IHideableAdProvider,
                       public virtual IDestroyableAdProvider {
 public:
  // Starts false, so the selector's default script cannot take a provider as it is until Prepare
  // has run on it.
  bool ready = false;
  bool throwOnHide = false;

  std::string Name() const { return std::string(GetType().Name()); }
  // Before the first Show a placeholder result with placement "default" is created on demand, so
  // callers get a non-null result at any time.
  std::shared_ptr<IBannerAdResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<BannerAdResult>("default");
    return result_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  // The flag is raised before the state changes, so code that reacts to Ready already finds
  // IsReady() true.
  void Prepare(const std::string& placement) override {
    Record(Name() + ".Prepare(" + placement + ")");
    ready = true;
    SetState(AdState::Ready);
  }
  // Every show gets a new result object, already marked successful, so results collected from
  // earlier passes stay untouched. The ready flag is left set, which lets the next refresh pick
  // the same provider without another Prepare.
  void Show(const std::string& placement) override {
    Record(Name() + ".Show(" + placement + ")");
    result_ = std::make_shared<BannerAdResult>(placement);
    result_->SetWasSuccess(true);
    SetState(AdState::Showing);
  }
  // The journal entry comes before the throw, so a failed attempt is counted too, but the state
  // then stays as it was. Only a Showing provider moves to Hidden; hiding one that is merely Ready
  // leaves it Ready.
  void Hide() override {
    Record(Name() + ".Hide");
    if (throwOnHide) throw System::InvalidOperationException("hide exploded");
    if (State() == AdState::Showing) SetState(AdState::Hidden);
  }
  // Clears only the ready flag and leaves the state alone. The selector's default script then has
  // to prepare a provider again before it can be shown, which the Destroy test sees as additional
  // Prepare entries.
  void Destroy() override {
    Record(Name() + ".Destroy");
    ready = false;
  }
  bool IsReady() const override { return ready; }
  double ExpectedRevenue() const override { return 0; }

 private:
  std::shared_ptr<BannerAdResult> result_;
};

class MediationBannerProvider : public BannerProvider {};
class CrossPromoBannerProvider : public BannerProvider, public virtual ICrossPromoProvider {
 public:
  void AddTrackingParameter(const std::string&, const std::string&) override {}
};

// A frame host whose quit and focus events the test raises.
using FrameHostDouble = Testing::RaisingFrameHost;

// The test host with the banner settings.
class BannerHost : public Testing::TestHost, public virtual Banners::IBannerSettingsSource {
 public:
  // Handed out by value, so a test changes these fields before MakeBanner rather than on a running
  // controller.
  Banners::BannerSettings settings;
  Banners::BannerSettings BannerControllerSettings() override { return settings; }
};

void RegisterBannerTestTypes(System::TypeRegistrar& r) {
  r.Class<MediationBannerProvider>("Velmarin.Tests.Banner.MediationBannerProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IBannerAdResult>, IHideableAdProvider, IDestroyableAdProvider>();
  r.Class<CrossPromoBannerProvider>("Velmarin.Tests.Banner.CrossPromoBannerProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IBannerAdResult>, IHideableAdProvider, IDestroyableAdProvider, ICrossPromoProvider>();
}

// A module entry pairs one name with one function, so the contract, controller and banner
// registrations are joined here under ModuleName.
void RegisterAdvertisementsWithBanner(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
  Banners::RegisterBannerTypes(r);
}

// Runs a real BannerController against test doubles. The controller finds its surroundings through
// static hooks (AdUnitControllerHost and UseCoreAccess), so SetUp fills them before a test calls
// MakeBanner and TearDown empties them again. Time passes only when frames are run, which makes
// waits of 25 seconds cheap and their number exact.
class BannerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.SetUp(Velmarin::Testing::EngineEnvironment::Dispatcher::PumpedEachFrame);
    engine_.UseRegistry(Velmarin::Testing::SdkModules({{ModuleName, &RegisterAdvertisementsWithBanner},
                                                       {"Velmarin.Tests.Banner", &RegisterBannerTestTypes}}),
                        /*checkLoaded=*/true);
    // A fatal failure inside UseRegistry only returns from that call, so it is checked here to
    // keep the rest of the setup from running on a half-built registry.
    if (HasFatalFailure()) return;
    Testing::Journal().clear();
    host_ = std::make_shared<BannerHost>();
    // Every contract gets the same selector, so a test can read its counters and switch its script
    // while the controller is running. Without this factory TestHost would return null for the
    // banner contract.
    host_->selectorFactory = [this](const System::Type&) -> std::shared_ptr<ISelectorMarker> { return selector_; };
    AdUnitControllerHost::Install(host_);
    frameHost_ = std::make_shared<FrameHostDouble>();
    // The second function reads frameHost_ at the time of the call, so a test may swap in a new
    // frame host between controllers. Both hooks are replaced in TearDown because this lambda
    // points into the fixture.
    BannerController::UseCoreAccess({[] { return true; }, [this] { return frameHost_; }});
    ::Engine::Player::RunFrames(1);
  }
  void TearDown() override {
    // After MakeBanner the host's receivers list holds the controller as well, so this gives up
    // only the fixture's reference. The host is released next, and the frames that follow let
    // pending continuations finish while the engine still exists.
    banner_.reset();
    AdUnitControllerHost::Install({});
    host_.reset();
    ::Engine::Player::RunFrames(3);
    BannerController::UseCoreAccess({});
    engine_.TearDown();
    Testing::Journal().clear();
  }

  // Creates and initializes the banner controller as the service does, registers it as the
  // bus's receiver and lets its first preparation run; collects its Finished events.
  void MakeBanner() {
    banner_ = std::make_shared<BannerController>();
    banner_->Initialize();
    host_->receivers = {banner_};
    // Subscribed before any frame runs, so no result of a later pass is missed. The time is noted
    // beside the result, and equal indexes in the two vectors belong to the same pass.
    banner_->Finished().Add([this](const std::shared_ptr<IBannerAdResult>& result) {
      finishedAt_.push_back(::Engine::Time::RealtimeSinceStartupAsDouble());
      finishedResults_.push_back(result);
    });
    ::Engine::Player::RunFrames(2);
  }
  std::shared_ptr<MediationBannerProvider> Mediation() const { return Provider<MediationBannerProvider>(); }
  std::shared_ptr<CrossPromoBannerProvider> CrossPromo() const { return Provider<CrossPromoBannerProvider>(); }
  template <class P>
  std::shared_ptr<P> Provider() const {
    // Takes the first provider of the wanted type and returns null if there is none. It reads
    // banner_, so MakeBanner has to come first.
    for (const auto& provider : banner_->Providers()) {
      if (auto typed = std::dynamic_pointer_cast<P>(provider)) return typed;
    }
    return nullptr;
  }
  static void RunFor(double seconds) { ::Engine::Player::RunFor(seconds); }
  // Matches by substring: "MediationBannerProvider.Show" counts shows for any placement, adding
  // "(menu)" narrows it to one, and ".Hide" alone covers both providers.
  static std::size_t Count(const std::string& part) { return JournalWith(part).size(); }
  bool InfoContains(const std::string& line) const { return log_.Contains(::Engine::LogType::Log, line); }
  bool InfoStartsWith(const std::string& prefix) const {
    for (const auto& message : log_.Messages(::Engine::LogType::Log)) {
      // Searching backwards from position 0 can match only at the start of the message, which
      // makes this a prefix test.
      if (message.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  std::shared_ptr<BannerHost> host_;
  std::shared_ptr<Testing::TestSelector<IBannerAdResult>> selector_ = std::make_shared<Testing::TestSelector<IBannerAdResult>>();
  std::shared_ptr<FrameHostDouble> frameHost_;
  std::shared_ptr<BannerController> banner_;
  std::vector<double> finishedAt_;
  std::vector<std::shared_ptr<IBannerAdResult>> finishedResults_;
  Velmarin::Testing::EngineEnvironment engine_;
  Velmarin::Testing::LogCapture log_;
};

// ---- The refresh loop

TEST_F(BannerControllerTest, AShownBannerIsRefreshedEvery25000MsWithOneFinishedResultPerPass) {
  MakeBanner();
  EXPECT_EQ(banner_->RefreshTime(), 25000);
  const double start = ::Engine::Time::RealtimeSinceStartupAsDouble();
  banner_->Show("menu");
  // With a wait of 25 s between passes, a fourth one would fall at about 75 s, well outside this
  // window.
  RunFor(60.0);
  // Passes at about 0, 25 and 50 s.
  ASSERT_EQ(finishedAt_.size(), 3u) << Testing::Dump(log_);
  EXPECT_LT(finishedAt_[0] - start, 0.1);
  EXPECT_NEAR(finishedAt_[1] - finishedAt_[0], 25.0, 0.05);
  EXPECT_NEAR(finishedAt_[2] - finishedAt_[1], 25.0, 0.05);
  // Each pass shows the selected banner and hides the others, through a fresh selection.
  EXPECT_EQ(Count("MediationBannerProvider.Show(menu)"), 3u);
  EXPECT_EQ(Count("CrossPromoBannerProvider.Show"), 0u);
  EXPECT_GE(Count("CrossPromoBannerProvider.Hide"), 3u);
  EXPECT_EQ(Count("MediationBannerProvider.Hide"), 0u);
  EXPECT_GE(selector_->selections, 4);
  // Each closed impression carries its provider and reaches the selector.
  EXPECT_EQ(finishedResults_[2]->ProviderType(), &System::Type::Of<MediationBannerProvider>());
  EXPECT_TRUE(finishedResults_[2]->WasSuccess());
  EXPECT_EQ(selector_->finishedResults.size(), 3u);
  EXPECT_TRUE(InfoContains("[Advertisements:BannerController] SwapTimer Starting delay of 25000 ms"));
  EXPECT_TRUE(InfoContains("[Advertisements:ShowBannerAsync] Calling Show() using provider 'MediationBannerProvider'."));
}

TEST_F(BannerControllerTest, ASecondShowReplacesTheLoopAndTheFirstEndsAfterItsWait) {
  MakeBanner();
  banner_->Show("first");
  ::Engine::Player::RunFrames(3);
  banner_->Show("second");
  // The second loop shows at about 0, 25 and 50 s, which gives its three entries. Had the first
  // loop gone on after its own wait, there would be more shows than these.
  RunFor(55.0);
  EXPECT_EQ(Count("MediationBannerProvider.Show(first)"), 1u) << Testing::Dump(log_);
  EXPECT_EQ(Count("MediationBannerProvider.Show(second)"), 3u);
  EXPECT_TRUE(InfoContains("[Advertisements:BannerController] SwapTimer Swap timer cancelled"));
}

TEST_F(BannerControllerTest, APassWithoutProviderStillClosesAndTriesAgainAfterTheRefreshTime) {
  MakeBanner();
  banner_->Show("menu");
  ::Engine::Player::RunFrames(3);
  // The first pass has already shown the banner. The pass at about 25 s now gets null, and the one
  // at about 50 s finds a provider again, so two shows are expected after 51 s in all.
  selector_->script = Testing::SelectScript::None;
  RunFor(26.0);
  EXPECT_TRUE(InfoStartsWith("[Advertisements:ShowBannerAsync] Current provider is null (returned from selector TestSelector"))
      << Testing::Dump(log_);
  EXPECT_TRUE(InfoContains("[Advertisements:BannerController:HandleFinish] Current provider is null"));
  selector_->script = Testing::SelectScript::FirstReadyElsePrepareFirst;
  RunFor(25.0);
  EXPECT_EQ(Count("MediationBannerProvider.Show(menu)"), 2u);
}

TEST_F(BannerControllerTest, ARefreshTimeOfZeroIsRefused) {
  // Set before MakeBanner so that the controller meets the zero when it starts.
  host_->settings.bannerRefreshTimeMs = 0;
  MakeBanner();
  EXPECT_EQ(banner_->RefreshTime(), 25000);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error, "[Advertisements:BannerController] bannerRefreshTimeMs is 0, using 25000 ms."));
}

// ---- Fullscreen ads, Hide and Destroy

TEST_F(BannerControllerTest, AShowingBannerStepsAsideDuringAFullscreenAdAndComesBackWithAFreshSelection) {
  MakeBanner();
  banner_->Show("menu");
  RunFor(1.0);
  const int selections = selector_->selections;
  host_->RaiseFullscreenAdShownEvent();
  EXPECT_TRUE(banner_->IsFullscreenAdShown());
  // The loop has stopped, yet the controller still remembers that a banner was wanted; this is
  // what separates stepping aside from Hide.
  EXPECT_TRUE(banner_->WasBannerShown());
  EXPECT_FALSE(banner_->IsRefreshing());
  EXPECT_GE(Count("MediationBannerProvider.Hide"), 1u);
  // No refresh while the fullscreen ad is on screen, and no show asked meanwhile goes out.
  banner_->Show("level");
  // Longer than one refresh time, so a loop that was still alive would have produced a second
  // show.
  RunFor(40.0);
  EXPECT_EQ(Count("MediationBannerProvider.Show"), 1u) << Testing::Dump(log_);
  EXPECT_TRUE(InfoContains(
      "[Advertisements:BannerController:ShowInternal] Not showing banner because isFullscreenAdShown is true"));
  host_->RaiseFullscreenAdHiddenEvent();
  ::Engine::Player::RunFrames(2);
  // The placement asked for last wins: "level" replaces the interrupted "menu" although its own
  // show was held back.
  EXPECT_EQ(Count("MediationBannerProvider.Show(level)"), 1u);
  EXPECT_GT(selector_->selections, selections);
  EXPECT_TRUE(banner_->IsRefreshing());
}

TEST_F(BannerControllerTest, AShowAskedDuringAFullscreenAdStartsWhenItEnds) {
  MakeBanner();
  host_->RaiseFullscreenAdShownEvent();
  banner_->Show("menu");
  RunFor(2.0);
  // The leading dot and the bracket restrict the match to provider shows; the host's own
  // "FullscreenAdShown(True)" entry is in the same journal and must not count.
  EXPECT_EQ(Count(".Show("), 0u);
  host_->RaiseFullscreenAdHiddenEvent();
  ::Engine::Player::RunFrames(2);
  EXPECT_EQ(Count("MediationBannerProvider.Show(menu)"), 1u);
}

TEST_F(BannerControllerTest, HideKeepsTheBannerHiddenAfterAFullscreenAd) {
  MakeBanner();
  banner_->Show("menu");
  RunFor(1.0);
  banner_->Hide();
  // Hide clears the wish for a banner, so the end of the fullscreen ad below has nothing to bring
  // back. Destroy, tested next, keeps it.
  EXPECT_FALSE(banner_->WasBannerShown());
  EXPECT_FALSE(banner_->IsRefreshing());
  EXPECT_GE(Count("MediationBannerProvider.Hide"), 1u);
  EXPECT_GE(Count("CrossPromoBannerProvider.Hide"), 1u);
  host_->RaiseFullscreenAdShownEvent();
  host_->RaiseFullscreenAdHiddenEvent();
  RunFor(30.0);
  EXPECT_EQ(Count("MediationBannerProvider.Show"), 1u);
  // The one result belongs to the pass before Hide; neither hiding nor the fullscreen ad adds
  // another.
  EXPECT_EQ(finishedAt_.size(), 1u);
}

TEST_F(BannerControllerTest, DestroyReleasesTheBannersWhichComeBackAfterAFullscreenAd) {
  MakeBanner();
  banner_->Show("menu");
  RunFor(1.0);
  banner_->Destroy();
  EXPECT_EQ(Count("MediationBannerProvider.Destroy"), 1u);
  EXPECT_EQ(Count("CrossPromoBannerProvider.Destroy"), 1u);
  EXPECT_TRUE(banner_->WasBannerShown());
  EXPECT_FALSE(banner_->IsRefreshing());
  RunFor(30.0);
  EXPECT_EQ(Count("MediationBannerProvider.Show"), 1u);
  // Taken as a baseline because the journal already holds entries from the first preparation; only
  // growth beyond it shows a new load.
  const std::size_t prepares = Count(".Prepare(");
  host_->RaiseFullscreenAdShownEvent();
  host_->RaiseFullscreenAdHiddenEvent();
  ::Engine::Player::RunFrames(3);
  // Loaded anew and shown again.
  EXPECT_GT(Count(".Prepare("), prepares);
  EXPECT_EQ(Count("MediationBannerProvider.Show(menu)"), 2u) << Testing::Dump(log_);
}

TEST_F(BannerControllerTest, AProviderThatFailsToHideDoesNotStopTheOthers) {
  MakeBanner();
  // Providers exist only once the controller is initialized, so the switch is set after
  // MakeBanner.
  Mediation()->throwOnHide = true;
  banner_->Show("menu");
  RunFor(1.0);
  banner_->Hide();
  EXPECT_TRUE(InfoContains("[Advertisements:BannerController] Exception while hiding MediationBannerProvider: hide exploded"))
      << Testing::Dump(log_);
  // One hide comes from the first pass, which hides the banner that was not selected, and the
  // second from Hide itself despite the exception.
  EXPECT_GE(Count("CrossPromoBannerProvider.Hide"), 2u);
  EXPECT_FALSE(banner_->IsRefreshing());
}

// ---- Focus, quit and the core's stop

TEST_F(BannerControllerTest, FocusChangesDoNothingByDefault) {
  MakeBanner();
  banner_->Show("menu");
  RunFor(1.0);
  // The first pass has already hidden the other banner, so the comparison is with this count and
  // not with zero.
  const std::size_t hides = Count(".Hide");
  frameHost_->focus.Invoke(false);
  frameHost_->focus.Invoke(true);
  EXPECT_EQ(Count(".Hide"), hides);
  EXPECT_TRUE(banner_->IsRefreshing());
  // The controller never subscribed to focus, so the two events above had no listener at all.
  EXPECT_EQ(frameHost_->focus.Count(), 0u);
}

TEST_F(BannerControllerTest, WithFocusHandlingTheBannerHidesOnFocusLossAndShowsAgainOnReturn) {
  host_->settings.destroyBannersOnFocusLost = true;
  MakeBanner();
  banner_->Show("menu");
  RunFor(1.0);
  ::Engine::Debug::ClearLines();
  frameHost_->focus.Invoke(false);
  EXPECT_FALSE(banner_->IsRefreshing());
  EXPECT_FALSE(banner_->WasBannerShown());
  ASSERT_NE(banner_->CurrentProvider(), nullptr);
  // The provider is expected to be Hidden, not destroyed, so it can be shown again on return
  // without a new preparation.
  EXPECT_EQ(banner_->CurrentProvider()->State(), AdState::Hidden);
  frameHost_->focus.Invoke(true);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[!!!] Focus False, states == Showing ")) << Testing::Dump(log_);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[!!!] Focus True, states == Hidden "));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[Advertisements:BannerController] Showing banner again"));
  // Shown directly: no selection, no loop.
  EXPECT_EQ(Count("MediationBannerProvider.Show(menu)"), 2u);
  EXPECT_FALSE(banner_->IsRefreshing());
}

TEST_F(BannerControllerTest, TheLoopStopsWhenTheApplicationQuitsOrTheCoreIsDeinitialized) {
  // Each case ends the loop from another side: quit is raised on the frame host, while
  // Deinitialized is a global event of the core and ignores the host passed in.
  struct Case {
    const char* name;
    std::function<void(FrameHostDouble&)> stop;
  };
  const Case cases[] = {{"quit", [](FrameHostDouble& host) { host.quit.Invoke(); }},
                        {"deinitialized", [](FrameHostDouble&) { ::Core::Deinitialized.Invoke(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBanner();
    // Cleared for every case, so the single show expected below cannot include one from the case
    // before.
    Testing::Journal().clear();
    banner_->Show("menu");
    RunFor(1.0);
    c.stop(*frameHost_);
    EXPECT_FALSE(banner_->IsRefreshing());
    // The quit and focus handlers left the frame host.
    EXPECT_EQ(frameHost_->quit.Count(), 0u);
    RunFor(30.0);
    EXPECT_EQ(Count("MediationBannerProvider.Show"), 1u);
    // The list shares ownership of the controller; without clearing it, resetting banner_ would
    // leave the old controller alive beside the next one.
    host_->receivers.clear();
    banner_.reset();
    frameHost_ = std::make_shared<FrameHostDouble>();
  }
}

TEST_F(BannerControllerTest, ABannerMadeBeforeTheCoreStartedListensOnceTheCoreSucceeds) {
  bool initialized = false;
  // The flag is captured by reference, so changing it later changes what the controller is told
  // about the core.
  BannerController::UseCoreAccess({[&] { return initialized; }, [this] { return frameHost_; }});
  MakeBanner();
  EXPECT_EQ(frameHost_->quit.Count(), 0u);
  initialized = true;
  ::Core::InitializationSucceeded.Invoke();
  EXPECT_EQ(frameHost_->quit.Count(), 1u);
  // A destroyed controller leaves the core's events.
  host_->receivers.clear();
  // With the bus's reference gone, this lets go of the fixture's own. The two events raised
  // afterwards would call into a dead object if the controller were still subscribed.
  banner_.reset();
  EXPECT_EQ(frameHost_->quit.Count(), 0u);
  ::Core::InitializationSucceeded.Invoke();
  ::Core::Deinitialized.Invoke();
}

}  // namespace Velmarin::Advertisements::BannerTests
