// The mediation providers: the SDK's callbacks as provider states and result fields (one
// table per provider), preparation and show requests, the banner's queued show, hide and
// destroy, dynamic segments, and the providers serving the ad units of a started core.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayBannerProvider.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayInterstitialProvider.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayRewardedProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Core/LevelPlay/LevelPlayTestSupport.h"

namespace Velmarin::Tests::LevelPlay {
namespace {

using Advertisements::AdState;
using namespace Advertisements::LevelPlay;
using namespace LevelPlaySDK;
using States = std::vector<AdState>;

// Without an argument the info carries no revenue, so callbacks built this way leave the
// provider's expected revenue as it was.
LevelPlayAdInfo Info(std::optional<double> revenue = std::nullopt) {
  LevelPlayAdInfo info;
  info.adUnit = "rewarded_video";
  info.adNetwork = "net";
  info.instanceName = "Bidding";
  info.revenue = revenue;
  return info;
}

// A started core without consent service (so the SDK starts at once), the SDK started and
// filling nothing by itself, and a provider of type P, prepared for "level" and recording
// its reports.
template <class P>
class ProviderTest : public LevelPlayTest {
 protected:
  // The order matters. The fill rates are set before the core starts, so no load can produce a
  // Ready of its own, and the SDK gets a second to report its start before the provider exists.
  // The listener is added last, so states_ begins empty for each test. The banner's fill rate is
  // left alone, because the banner tests wait for real loads of the simulation.
  void SetUp() override {
    LevelPlayTest::SetUp();
    auto settings = LevelPlaySimulation::Settings();
    settings.rewarded.fillRate = 0.0;
    settings.interstitial.fillRate = 0.0;
    LevelPlaySimulation::SetSettings(settings);
    CoreSetup setup;
    setup.consent = false;
    StartCore(setup, nodeMembers_);
    LevelPlayUtils::EnsureIronSourceIsInitialized({});
    RunFor(1.0);
    ASSERT_TRUE(LevelPlayUtils::IronSourceInitialized());
    provider_ = std::make_shared<P>();
    provider_->Initialize();
    provider_->StateChanged().Add([this](AdState state) { states_.push_back(state); });
  }
  // The provider goes first, while the core and the SDK events it is bound to are still in place.
  void TearDown() override {
    provider_.reset();
    LevelPlayTest::TearDown();
  }

  // A member rather than a constant, so that a test can change it and start the core again with
  // other settings.
  std::string nodeMembers_ = R"("appKey":"k")";
  std::shared_ptr<P> provider_;
  States states_;
};

// ---- Rewarded

enum class RewardedEvent { Ready, Available, Opened, Rewarded, ShowFailed, Clicked, Closed };

// The expected values describe the provider after all events have fired. An error of nullopt means
// that the result has no description, which differs from an empty one.
struct RewardedCase {
  const char* name;
  std::vector<RewardedEvent> events;
  States states;  // after Preparing
  bool wasSuccess;
  bool wasRewarded;
  bool wasClicked;
  std::optional<std::string> error;
  double expectedRevenue;
};

std::ostream& operator<<(std::ostream& out, const RewardedCase& c) { return out << c.name; }

// The events go through the SDK's static event objects, so a provider that did not bind its
// handlers would fail these tests. Ready carries 0.02 and Available 0.03, which lets the expected
// revenue show which of the two came last; the other events carry no revenue.
void Fire(RewardedEvent event) {
  IronSourcePlacement placement{"level", "Coins", 3};
  switch (event) {
    case RewardedEvent::Ready: IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(Info(0.02)); break;
    case RewardedEvent::Available: IronSourceRewardedVideoEvents::onAdAvailableEvent.Invoke(Info(0.03)); break;
    case RewardedEvent::Opened: IronSourceRewardedVideoEvents::onAdOpenedEvent.Invoke(Info()); break;
    case RewardedEvent::Rewarded: IronSourceRewardedVideoEvents::onAdRewardedEvent.Invoke(placement, Info()); break;
    case RewardedEvent::ShowFailed:
      IronSourceRewardedVideoEvents::onAdShowFailedEvent.Invoke(IronSourceError{509, "No ads"}, Info());
      break;
    case RewardedEvent::Clicked: IronSourceRewardedVideoEvents::onAdClickedEvent.Invoke(placement, Info()); break;
    case RewardedEvent::Closed: IronSourceRewardedVideoEvents::onAdClosedEvent.Invoke(Info()); break;
  }
}

using E = RewardedEvent;
// Opening the ad is what makes the result a success, even when it closes without a reward. The
// reward sets its flag without a state of its own, so the five events of FullShow give four
// states. An Available during the show leaves the state at Showing but still updates the expected
// revenue to 0.03. A failed show puts the error code, its text and the ad info into one
// description.
const RewardedCase RewardedCases[] = {
    {"ReadyWhilePreparing", {E::Ready}, {AdState::Ready}, false, false, false, std::nullopt, 0.02},
    {"AvailableWhilePreparing", {E::Available}, {AdState::Ready}, false, false, false, std::nullopt, 0.03},
    {"FullShow", {E::Ready, E::Opened, E::Clicked, E::Rewarded, E::Closed},
     {AdState::Ready, AdState::Showing, AdState::Clicked, AdState::Finished}, true, true, true, std::nullopt, 0.02},
    {"AvailableDuringShowKeepsShowing", {E::Opened, E::Available}, {AdState::Showing}, true, false, false, std::nullopt, 0.03},
    {"ReadyAfterCloseIsReady", {E::Opened, E::Closed, E::Ready},
     {AdState::Showing, AdState::Finished, AdState::Ready}, true, false, false, std::nullopt, 0.02},
    {"ShowFailed", {E::ShowFailed}, {AdState::ShowFailed}, false, false, false,
     "509 description : No ads adInfo = " + Info().ToString(), 0.0},
    {"ClosedWithoutReward", {E::Opened, E::Closed}, {AdState::Showing, AdState::Finished}, true, false, false, std::nullopt,
     0.0},
};

class RewardedEventsTest : public ProviderTest<LevelPlayRewardedProvider>,
                           public ::testing::WithParamInterface<RewardedCase> {};

// Prepare reports Preparing inside the call. That state is checked and cleared first, so the
// comparison below holds just what the fired events caused. No time runs in between, so the
// simulation adds nothing of its own.
TEST_P(RewardedEventsTest, EventsSetStatesAndResult) {
  const RewardedCase& c = GetParam();
  provider_->Prepare("level");
  ASSERT_EQ(states_, States{AdState::Preparing});
  states_.clear();
  for (RewardedEvent event : c.events) Fire(event);
  EXPECT_EQ(states_, c.states);
  // CurrentResult hands out a more general type; the cast checks the concrete class and gives
  // access to the reward flag.
  const auto result = std::dynamic_pointer_cast<LevelPlayRewardedAdResult>(provider_->CurrentResult());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->WasSuccess(), c.wasSuccess);
  EXPECT_EQ(result->WasRewarded(), c.wasRewarded);
  EXPECT_EQ(result->WasClicked(), c.wasClicked);
  EXPECT_EQ(result->ErrorDescription(), c.error);
  EXPECT_DOUBLE_EQ(provider_->ExpectedRevenue(), c.expectedRevenue);
}

INSTANTIATE_TEST_SUITE_P(Rewarded, RewardedEventsTest, ::testing::ValuesIn(RewardedCases),
                         [](const auto& param) { return std::string(param.param.name); });

using RewardedTest = ProviderTest<LevelPlayRewardedProvider>;

// An empty placement falls back to the one given to Prepare, here "level". The show gets a result
// of its own, so flags set during the earlier show cannot leak into it.
TEST_F(RewardedTest, ShowAsksTheSdkWithTheLastPreparedPlacementAndAFreshResult) {
  provider_->Prepare("level");
  Fire(RewardedEvent::Ready);
  Fire(RewardedEvent::Opened);
  // Holding the old result keeps it alive, so the new one cannot land at the same address and make
  // the comparison below fail by chance.
  const auto first = provider_->CurrentResult();
  ClearSdkCalls();
  states_.clear();
  provider_->Show("");
  EXPECT_NE(provider_->CurrentResult(), first);
  EXPECT_EQ(provider_->CurrentResult()->Placement(), "level");
  const auto calls = SdkCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showRewardedVideo(level)"), calls.end());
  EXPECT_EQ(states_.back(), AdState::WillShow);
  bool warned = false;
  // The Ready above was fired by hand while the simulation fills nothing, so the SDK itself has no
  // ad. The provider logs this and passes the show on to the SDK anyway.
  for (const auto& line : Infos()) warned |= line.find("IronSource rewarded is not ready while calling show!") != std::string::npos;
  EXPECT_TRUE(warned);
}

// The loading mode is handed to the SDK during its one-time start, which SetUp has already run
// with automatic loading. The test therefore takes everything down and starts again with the other
// setting.
TEST_F(RewardedTest, ManualLoadingLoadsOnRequest) {
  // The provider is dropped before the start state is unbound, the simulation reset and the core
  // deinitialized; the new core then reads the changed node members.
  provider_.reset();
  LevelPlayUtils::UnbindImpressionReadyEvent();
  nodeMembers_ = R"("appKey":"k","automaticRewardedLoading":false)";
  LevelPlaySimulation::Reset();
  CoreSetup setup;
  setup.consent = false;
  Core::Deinitialize();
  StartCore(setup, nodeMembers_);
  provider_ = std::make_shared<LevelPlayRewardedProvider>();
  provider_->Initialize();
  // Nothing has asked for the SDK since the restart, so Prepare also sets off the start, and the
  // load request follows once the start is reported.
  provider_->Prepare("level");
  RunFor(1.0);
  const auto calls = SdkCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "setManualLoadRewardedVideo(true)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "loadRewardedVideo()"), calls.end());
  // The fill rate of zero from SetUp no longer applies after the restart, so the requested load
  // can fill and bring the provider to Ready.
  RunFor(2.0);
  EXPECT_EQ(provider_->State(), AdState::Ready);
  EXPECT_TRUE(provider_->IsReady());
}

// The revenue of one impression is turned into an eCPM by a factor of 1000: 0.1 becomes 100, which
// the default table maps to HigherValuable. 0.301 becomes 301, which no row fits, and then the
// segment set before stays in force.
TEST_F(RewardedTest, DynamicSegmentFollowsTheEcpmWhenSwitchedOn) {
  provider_->Prepare("level");
  IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(Info(0.1));
  EXPECT_EQ(LevelPlaySimulation::SegmentName(), "istestwithbid") << "switched off by default";
  provider_->ConfigNode();
  // ConfigNode returns a const reference. The cast changes the provider's own node in place, so
  // the next Ready event already sees the switch.
  const_cast<LevelPlayConfigNode&>(provider_->ConfigNode()).rewardedDynamicSegmentation = true;
  IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(Info(0.1));
  EXPECT_EQ(LevelPlaySimulation::SegmentName(), "HigherValuable");
  // No revenue: neither the expected revenue nor the segment changes.
  IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(Info());
  EXPECT_EQ(LevelPlaySimulation::SegmentName(), "HigherValuable");
  EXPECT_DOUBLE_EQ(provider_->ExpectedRevenue(), 0.1);
  // Above the table: no change.
  IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(Info(0.301));
  EXPECT_EQ(LevelPlaySimulation::SegmentName(), "HigherValuable");
}

// ---- Interstitial

enum class InterstitialEvent { Ready, LoadFailed, Opened, ShowSucceeded, ShowFailed, Clicked, Closed };

struct InterstitialCase {
  const char* name;
  std::vector<InterstitialEvent> events;
  States states;
  bool wasSuccess;
  bool wasClicked;
  std::optional<std::string> error;
};

std::ostream& operator<<(std::ostream& out, const InterstitialCase& c) { return out << c.name; }

// Load failures carry just an error, while show failures carry the error and the ad info. The two
// errors have different texts, so a case can tell which one reached the result.
void Fire(InterstitialEvent event) {
  switch (event) {
    case InterstitialEvent::Ready: IronSourceInterstitialEvents::onAdReadyEvent.Invoke(Info(0.01)); break;
    case InterstitialEvent::LoadFailed: IronSourceInterstitialEvents::onAdLoadFailedEvent.Invoke(IronSourceError{509, "No fill"}); break;
    case InterstitialEvent::Opened: IronSourceInterstitialEvents::onAdOpenedEvent.Invoke(Info()); break;
    case InterstitialEvent::ShowSucceeded: IronSourceInterstitialEvents::onAdShowSucceededEvent.Invoke(Info()); break;
    case InterstitialEvent::ShowFailed:
      IronSourceInterstitialEvents::onAdShowFailedEvent.Invoke(IronSourceError{524, "Placement is capped"}, Info());
      break;
    case InterstitialEvent::Clicked: IronSourceInterstitialEvents::onAdClickedEvent.Invoke(Info()); break;
    case InterstitialEvent::Closed: IronSourceInterstitialEvents::onAdClosedEvent.Invoke(Info()); break;
  }
}

using I = InterstitialEvent;
// Opened and ShowSucceeded both lead to Showing, and either one is enough; when both arrive, the
// state is reported once. A Ready replaces Showing here, unlike the rewarded provider's Available.
// A failed load reports PrepareFailed and leaves the result without a description, and a failed
// show stores the error text alone, without code or ad info.
const InterstitialCase InterstitialCases[] = {
    {"Ready", {I::Ready}, {AdState::Ready}, false, false, std::nullopt},
    {"LoadFailed", {I::LoadFailed}, {AdState::PrepareFailed}, false, false, std::nullopt},
    {"ReadyInAnyState", {I::Opened, I::Ready}, {AdState::Showing, AdState::Ready}, true, false, std::nullopt},
    {"OpenedThenSucceededShowsOnce", {I::Ready, I::Opened, I::ShowSucceeded, I::Clicked, I::Closed},
     {AdState::Ready, AdState::Showing, AdState::Clicked, AdState::Finished}, true, true, std::nullopt},
    {"SucceededWithoutOpened", {I::ShowSucceeded}, {AdState::Showing}, true, false, std::nullopt},
    {"ShowFailed", {I::ShowFailed}, {AdState::ShowFailed}, false, false, "Placement is capped"},
};

class InterstitialEventsTest : public ProviderTest<LevelPlayInterstitialProvider>,
                               public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialEventsTest, EventsSetStatesAndResult) {
  const InterstitialCase& c = GetParam();
  provider_->Prepare("level");
  // The vector holds exactly one entry, so a second report of Preparing would fail here too.
  ASSERT_EQ(states_, States{AdState::Preparing});
  states_.clear();
  for (InterstitialEvent event : c.events) Fire(event);
  EXPECT_EQ(states_, c.states);
  const auto result = std::dynamic_pointer_cast<LevelPlayInterstitialAdResult>(provider_->CurrentResult());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->WasSuccess(), c.wasSuccess);
  EXPECT_EQ(result->WasClicked(), c.wasClicked);
  EXPECT_EQ(result->ErrorDescription(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Interstitial, InterstitialEventsTest, ::testing::ValuesIn(InterstitialCases),
                         [](const auto& param) { return std::string(param.param.name); });

using InterstitialTest = ProviderTest<LevelPlayInterstitialProvider>;

// The handler is called directly, because Fire passes real error and info objects and cannot
// produce the null case. The state still moves to ShowFailed, so a waiting caller gets an outcome;
// what is missing shows up in the log and as an absent description.
TEST_F(InterstitialTest, ShowFailedWithoutErrorFailsTheResultWithoutDescription) {
  provider_->Prepare("level");
  provider_->HandleShowFailed(nullptr, nullptr);
  EXPECT_EQ(provider_->State(), AdState::ShowFailed);
  EXPECT_FALSE(provider_->CurrentResult()->WasSuccess());
  EXPECT_EQ(provider_->CurrentResult()->ErrorDescription(), std::nullopt);
  bool logged = false;
  for (const auto& line : Infos()) logged |= line.find("OnInterstitialAdShowFailedEvent error or adInfo is null") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The events come from the simulation instead of Fire, which checks the whole path from load
// request to close. The fill rate has to be raised before Prepare, since that is where the load
// begins.
TEST_F(InterstitialTest, ALoadOfTheSdkMakesTheProviderReadyAndAShowRunsToFinished) {
  auto settings = LevelPlaySimulation::Settings();
  settings.interstitial.fillRate = 1.0;
  LevelPlaySimulation::SetSettings(settings);
  provider_->Prepare("between_levels");
  RunFor(2.0);
  ASSERT_EQ(provider_->State(), AdState::Ready);
  states_.clear();
  provider_->Show("between_levels");
  RunFor(5.0);
  EXPECT_EQ(states_, (States{AdState::WillShow, AdState::Showing, AdState::Finished}));
  EXPECT_TRUE(provider_->CurrentResult()->WasSuccess());
  const auto result = std::dynamic_pointer_cast<LevelPlayInterstitialAdResult>(provider_->CurrentResult());
  ASSERT_TRUE(result && result->adInfo);
  // The ad unit shows that the info came from the SDK's own callback: the Info helper would have
  // said "rewarded_video".
  EXPECT_EQ(result->adInfo->adUnit, "interstitial");
}

// Handlers added again on each Prepare would make one SDK event count several times.
TEST_F(InterstitialTest, CallbacksAreBoundOnceThroughRepeatedPrepares) {
  provider_->Prepare("a");
  provider_->Prepare("b");
  provider_->Prepare("c");
  EXPECT_EQ(IronSourceInterstitialEvents::onAdReadyEvent.Count(), 1u);
  // The fixture holds the last reference, so this runs the provider's destructor, which has to
  // take its handlers off the static events that outlive it.
  provider_.reset();
  EXPECT_EQ(IronSourceInterstitialEvents::onAdReadyEvent.Count(), 0u) << "a destroyed provider leaves no handler";
}

// ---- Banner

using BannerTest = ProviderTest<LevelPlayBannerProvider>;

// The first show arrives before the banner has loaded and is queued. The second finds that queue
// and returns without touching the SDK, so the finished load leads to a single displayBanner.
TEST_F(BannerTest, TwoShowsBeforeTheLoadShowTheBannerOnce) {
  provider_->Prepare("bottom");
  provider_->Show("bottom");
  ClearSdkCalls();
  provider_->Show("bottom");
  EXPECT_EQ(SdkCalls(), std::vector<std::string>{}) << "the second show waits for the same load";
  bool queued = false;
  for (const auto& line : Infos()) queued |= line == "[LevelPlay] Banner showing queued already, aborting show (waiting for banner to load)";
  EXPECT_TRUE(queued);
  RunFor(2.0);
  const auto calls = SdkCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "displayBanner()"), 1);
  EXPECT_EQ(provider_->State(), AdState::Showing);
  EXPECT_TRUE(LevelPlaySimulation::IsBannerVisible());
}

// Hiding before the load is done does not cancel the load. The provider passes through Ready to
// Hidden, and the banner stays loaded but out of sight.
TEST_F(BannerTest, HiddenWhileLoadingStaysHiddenAfterTheLoad) {
  provider_->Prepare("bottom");
  provider_->Hide();
  states_.clear();
  RunFor(2.0);
  EXPECT_EQ(states_, (States{AdState::Ready, AdState::Hidden}));
  EXPECT_FALSE(LevelPlaySimulation::IsBannerVisible());
  EXPECT_TRUE(provider_->BannerLoaded());
}

// Destroy drops the loaded banner, so the next show must load first. It hides the banner while
// that load runs and displays it when the load is done, which is why no displayBanner is among the
// calls made inside Show.
TEST_F(BannerTest, DestroyedBannerLoadsAgainOnTheNextShow) {
  provider_->Prepare("bottom");
  RunFor(2.0);
  provider_->Show("bottom");
  ASSERT_TRUE(LevelPlaySimulation::IsBannerVisible());
  provider_->Destroy();
  EXPECT_FALSE(provider_->BannerLoaded());
  EXPECT_EQ(provider_->State(), AdState::Hidden);
  ClearSdkCalls();
  provider_->Show("bottom");
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"loadBanner(BANNER,BOTTOM,bottom)", "hideBanner()"}));
  RunFor(2.0);
  EXPECT_EQ(provider_->State(), AdState::Showing);
  EXPECT_TRUE(LevelPlaySimulation::IsBannerVisible());
}

// A failed banner load is reported as ShowFailed, where the interstitial provider reports
// PrepareFailed. The failure is fired by hand before any time runs, so the load begun by Prepare
// has not answered yet.
TEST_F(BannerTest, FailedLoadReportsShowFailedAndPrepareDoesNotLoadAgain) {
  provider_->Prepare("bottom");
  IronSourceBannerEvents::onAdLoadFailedEvent.Invoke(IronSourceError{606, "No fill"});
  EXPECT_EQ(provider_->State(), AdState::ShowFailed);
  ClearSdkCalls();
  provider_->Prepare("bottom");
  EXPECT_EQ(SdkCalls(), std::vector<std::string>{}) << "a banner provider counts as ready";
}

// ---- The providers in a started core

TEST_F(LevelPlayTest, TheGamesRewardedAndInterstitialUnitsAreServedByTheMediation) {
  CoreSetup setup;
  setup.consent = false;
  // With this set, the ad units are served by the mediation's providers, as the cast at the end
  // confirms.
  setup.realAds = true;
  StartCore(setup, R"("appKey":"k")");
  ASSERT_TRUE(Core::IsInitialized());
  const auto ads = Core::GetService<Advertisements::IAdvertisementsService>();
  ASSERT_TRUE(ads);
  const auto rewarded = ads->GetAdUnitController<Advertisements::IRewardedAdResult>();
  const auto interstitial = ads->GetAdUnitController<Advertisements::IInterstitialAdResult>();
  ASSERT_TRUE(rewarded && interstitial);
  // No Prepare is called here: the ad units get ready by themselves once the SDK has started and
  // its loads have filled.
  RunFor(5.0);
  ASSERT_TRUE(rewarded->IsReady());
  ASSERT_TRUE(interstitial->IsReady());
  std::shared_ptr<Advertisements::IRewardedAdResult> result;
  rewarded->Show([&result](std::shared_ptr<Advertisements::IRewardedAdResult> r) { result = r; }, "last_bullet");
  RunFor(10.0);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->WasSuccess());
  EXPECT_TRUE(result->WasRewarded());
  // The concrete result type proves that the mediation's provider ran the show and not some other
  // implementation of the interface.
  EXPECT_TRUE(std::dynamic_pointer_cast<LevelPlayRewardedAdResult>(result));
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay

namespace Velmarin::Tests::LevelPlay {
namespace {

// The first Prepare sets off the SDK's start, and loading has to wait for its report. The later
// calls just replace the placement, so three requests end in one init, one load and the placement
// "third".
TEST_F(LevelPlayTest, PreparationsBeforeTheStartLoadOnceWhenTheSdkHasStarted) {
  CoreSetup setup;
  setup.consent = false;
  StartCore(setup, R"("appKey":"k")");
  auto provider = std::make_shared<Advertisements::LevelPlay::LevelPlayInterstitialProvider>();
  provider->Initialize();
  provider->Prepare("first");
  provider->Prepare("second");
  provider->Prepare("third");
  auto calls = SdkCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial()"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "init(k)"), 1);
  RunFor(2.0);
  calls = SdkCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial()"), 1);
  EXPECT_EQ(provider->CurrentPlacement(), "third");
  EXPECT_EQ(provider->State(), Advertisements::AdState::Ready);
}

// Prepare leaves a callback waiting for the SDK's start, and the provider is destroyed before it
// runs. The start must still complete, and the late callback must neither touch the dead provider
// nor bind handlers for it.
TEST_F(LevelPlayTest, AProviderGoneBeforeTheStartIsNotCalledBack) {
  CoreSetup setup;
  setup.consent = false;
  StartCore(setup, R"("appKey":"k")");
  auto provider = std::make_shared<Advertisements::LevelPlay::LevelPlayRewardedProvider>();
  provider->Initialize();
  provider->Prepare("level");
  provider.reset();
  RunFor(2.0);
  EXPECT_TRUE(Advertisements::LevelPlay::LevelPlayUtils::IronSourceInitialized());
  EXPECT_EQ(LevelPlaySDK::IronSourceRewardedVideoEvents::onAdReadyEvent.Count(), 0u);
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay

namespace Velmarin::Tests::LevelPlay {
namespace {

TEST_F(LevelPlayTest, PlacementCapsOfTheSdkAreReportedPerProvider) {
  auto settings = LevelPlaySDK::LevelPlaySimulation::Settings();
  // One show of "level_end" is allowed; placements without an entry have no cap.
  settings.placementCaps = {{"level_end", 1}};
  LevelPlaySDK::LevelPlaySimulation::SetSettings(settings);
  CoreSetup setup;
  setup.consent = false;
  StartCore(setup, R"("appKey":"k")");
  auto interstitial = std::make_shared<Advertisements::LevelPlay::LevelPlayInterstitialProvider>();
  auto rewarded = std::make_shared<Advertisements::LevelPlay::LevelPlayRewardedProvider>();
  interstitial->Initialize();
  rewarded->Initialize();
  interstitial->Prepare("level_end");
  RunFor(2.0);
  // Loading does not use up the cap. It is reached by the show below, after which the same
  // question is answered with true.
  EXPECT_FALSE(interstitial->IsCapped("level_end"));
  interstitial->Show("level_end");
  RunFor(5.0);
  EXPECT_TRUE(interstitial->IsCapped("level_end"));
  EXPECT_FALSE(interstitial->IsCapped("other"));
  EXPECT_EQ(rewarded->IsCapped("other"), false);
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay
