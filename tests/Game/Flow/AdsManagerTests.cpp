// The ads bridge: the start-up timing of its two prepares, shows now or after the unit's next
// Ready, the analytics of requests and results, the reward, and an SDK without ads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/AdsManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

// Each test starts from FlowTest's fresh state, picks its services through Boot or BootPrepared,
// drives the ad doubles by hand and reads back their prepares and shows, the analytics events and
// the pickup count.
class AdsManagerTest : public FlowTest {
 protected:
  // The bridge on a boot-scene object; the engine boots, so the bridge starts in frame 1.
  AdsManager& Boot(Services services) {
    StartCore(services);
    Engine::SceneManager::AddToBuild("Boot", [](Engine::Scene) { Engine::GameObject::Create("Ads").AddComponent<AdsManager>(); });
    Engine::Player::Boot();
    AdsManager* bridge = AdsManager::Instance.Get();
    // Throws because gtest's fatal assertions need a function that returns void, and this one
    // returns a reference.
    if (!bridge) throw std::logic_error("no bridge");
    return *bridge;
  }

  // Boots with both doubles and runs past the start-up prepares.
  AdsManager& BootPrepared() {
    // The prepares come about 2 and 7 seconds after the controllers are found, so 8 seconds cover
    // both. Clearing the events lets a test compare the whole list with its own requests; the
    // doubles' prepares lists keep their start-up entry.
    AdsManager& bridge = Boot({.ads = true});
    Engine::Player::RunFor(8.0);
    GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
    return bridge;
  }

  // (action, type, placement) of the ad events sent.
  static std::vector<std::string> AdEvents() {
    // The SDK name stands between type and placement, as in "Request RewardedVideo tarn
    // last_bullet". Lines keep the order of sending, so a comparison checks the sequence too.
    std::vector<std::string> lines;
    for (const auto& e : Sent(Kind::Ad)) {
      lines.push_back(System::Format("{0} {1} {2} {3}", e.adAction, e.adType, e.adSdkName, e.adPlacement));
    }
    return lines;
  }

  std::int32_t pickups = 0;
  void CountPickups() {
    ActionManager::OnAmmoPickup.Add([this] { ++pickups; });
  }
};

// The 5 seconds start after the first prepare, so the second falls 2 + 5 = 7 seconds after the
// controllers are found.
TEST_F(AdsManagerTest, StartUpFindsTheControllersAfterTwoFramesAndPreparesAt2AndThen5Seconds) {
  AdsManager& bridge = Boot({.ads = true});
  Engine::Player::Tick();  // the bridge starts and waits for the end of this frame
  EXPECT_EQ(bridge.controllerRewarded, nullptr);
  EXPECT_EQ(bridge.GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
  Engine::Player::Tick();
  EXPECT_EQ(bridge.controllerRewarded, Ads().rewarded);
  EXPECT_EQ(bridge.controllerInterstitial, Ads().interstitial);
  const float found = Engine::Time::ScaledTime();
  // Ten seconds run well past the second prepare, so the size checks also show that neither unit
  // is prepared twice.
  Engine::Player::RunFor(10.0);
  ASSERT_EQ(Ads().rewarded->prepares.size(), 1u);
  ASSERT_EQ(Ads().interstitial->prepares.size(), 1u);
  EXPECT_EQ(Ads().rewarded->prepares[0].placement, "debug_rewarded");
  EXPECT_EQ(Ads().interstitial->prepares[0].placement, "debug_interstitial");
  // A wait ends on a frame, so one frame at 60 per second is allowed, plus a little for float
  // rounding.
  EXPECT_NEAR(Ads().rewarded->prepares[0].time - found, 2.0f, 1.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(Ads().interstitial->prepares[0].time - found, 7.0f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(AdsManagerTest, PreparesWaitInGameTime) {
  Boot({.ads = true});
  Engine::Player::RunFrames(2);
  // At half speed 3.9 seconds are 1.95 game seconds, just short of the 2 second wait; 0.2 more
  // make 2.05 and the prepare comes.
  Engine::Time::SetTimeScale(0.5f);
  Engine::Player::RunFor(3.9);
  EXPECT_TRUE(Ads().rewarded->prepares.empty());
  Engine::Player::RunFor(0.2);
  EXPECT_EQ(Ads().rewarded->prepares.size(), 1u);
}

// A request still sends its analytics when there is nothing to show. Only the rewarded one adds a
// design event, hence the single entry.
TEST_F(AdsManagerTest, WithoutAnAdsServiceRequestsOnlyReport) {
  AdsManager& bridge = Boot({});
  Engine::Player::RunFor(10.0);
  EXPECT_FALSE(bridge.IsRewardedReady());
  // The design event carries the level index plus one: 6 is reported as 7.
  GameInstance::currentLevelIndex = 6;
  bridge.PrepareAndShowRewarded();
  bridge.PrepareAndShowInterstitial();
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Request RewardedVideo tarn last_bullet", "Request Interstitial tarn between_levels"}));
  const auto design = Sent(Kind::Design);
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].eventId, "last_bullet_rewarded:button_clicked");
  EXPECT_EQ(design[0].value, 7.0f);
}

// No frame runs between request and check, so the show starts inside the call. The SDK gets the
// placement debug_rewarded while analytics gets last_bullet, and no Show event is expected before
// the result arrives.
TEST_F(AdsManagerTest, AReadyUnitShowsAtOnceWithTheSdkPlacement) {
  AdsManager& bridge = BootPrepared();
  Ads().rewarded->ready = true;
  EXPECT_TRUE(bridge.IsRewardedReady());
  bridge.PrepareAndShowRewarded();
  ASSERT_EQ(Ads().rewarded->shows.size(), 1u);
  EXPECT_EQ(Ads().rewarded->shows[0].placement, "debug_rewarded");
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"Request RewardedVideo tarn last_bullet"});
}

// Each waiting request holds its own Ready subscription, so two requests give two shows. Both
// subscriptions are dropped as soon as Ready comes, and the shows follow a second later: none at
// 0.9, both by 1.1.
TEST_F(AdsManagerTest, RequestsWhileNotReadyEachShowOneSecondAfterTheNextReady) {
  AdsManager& bridge = BootPrepared();
  bridge.PrepareAndShowRewarded();
  bridge.PrepareAndShowRewarded();
  Engine::Player::RunFor(30.0);
  EXPECT_TRUE(Ads().rewarded->shows.empty());
  EXPECT_EQ(Ads().rewarded->Ready().Count(), 2u);
  Ads().rewarded->BecomeReady();
  EXPECT_EQ(Ads().rewarded->Ready().Count(), 0u);
  const float ready = Engine::Time::ScaledTime();
  Engine::Player::RunFor(0.9);
  EXPECT_TRUE(Ads().rewarded->shows.empty());
  Engine::Player::RunFor(0.2);
  ASSERT_EQ(Ads().rewarded->shows.size(), 2u);
  EXPECT_NEAR(Ads().rewarded->shows[0].time - ready, 1.0f, 1.0f / 60.0f + 1e-4f);
  // A later Ready shows nothing more.
  Ads().rewarded->BecomeReady();
  Engine::Player::RunFor(2.0);
  EXPECT_EQ(Ads().rewarded->shows.size(), 2u);
}

TEST_F(AdsManagerTest, AnInterstitialAskedWhileNotReadyShowsAfterItsNextReady) {
  AdsManager& bridge = BootPrepared();
  bridge.PrepareAndShowInterstitial();
  Ads().interstitial->BecomeReady();
  Engine::Player::RunFor(1.1);
  ASSERT_EQ(Ads().interstitial->shows.size(), 1u);
  EXPECT_EQ(Ads().interstitial->shows[0].placement, "debug_interstitial");
}

// The events are those expected after the Request line, which the test adds itself; pickups also
// decides which lastRewardedOnLevel is expected.
struct RewardedCase {
  const char* name;
  ShowOutcome outcome;
  std::vector<std::string> events;
  int pickups;
};

class RewardedResultTest : public AdsManagerTest, public ::testing::WithParamInterface<RewardedCase> {};

// The checks follow Finish without a frame, so reporting, the next prepare and the reward must all
// happen while the result is delivered.
TEST_P(RewardedResultTest, ResultsReportPrepareAgainAndOnlyAPaidOutAdRewards) {
  AdsManager& bridge = BootPrepared();
  CountPickups();
  GameInstance::currentLevelIndex = 3;
  Ads().rewarded->ready = true;
  bridge.PrepareAndShowRewarded();
  // The start-up prepare is already in the list, so the test looks for one more, not for a total.
  const std::size_t preparesBefore = Ads().rewarded->prepares.size();
  ASSERT_TRUE(Ads().rewarded->Finish(GetParam().outcome));
  std::vector<std::string> expected = {"Request RewardedVideo tarn last_bullet"};
  expected.insert(expected.end(), GetParam().events.begin(), GetParam().events.end());
  EXPECT_EQ(AdEvents(), expected);
  EXPECT_EQ(Ads().rewarded->prepares.size(), preparesBefore + 1);
  EXPECT_EQ(pickups, GetParam().pickups);
  // A reward stores the level index as it is, without the plus one of the analytics value.
  EXPECT_EQ(AdsManager::lastRewardedOnLevel, GetParam().pickups ? 3 : -1);
}

// A click is reported between Show and RewardReceived, and a failed show sends FailedShow in place
// of Show. The case names become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedResultTest,
    ::testing::Values(
        RewardedCase{"Rewarded", {.success = true, .clicked = false, .rewarded = true},
                     {"Show RewardedVideo tarn last_bullet", "RewardReceived RewardedVideo tarn last_bullet"}, 1},
        RewardedCase{"ClickedAndRewarded", {.success = true, .clicked = true, .rewarded = true},
                     {"Show RewardedVideo tarn last_bullet", "Clicked RewardedVideo tarn last_bullet",
                      "RewardReceived RewardedVideo tarn last_bullet"},
                     1},
        RewardedCase{"ClosedEarly", {.success = true, .clicked = false, .rewarded = false},
                     {"Show RewardedVideo tarn last_bullet"}, 0},
        RewardedCase{"Failed", {.success = false, .clicked = false, .rewarded = false},
                     {"FailedShow RewardedVideo tarn last_bullet"}, 0}),
    [](const ::testing::TestParamInfo<RewardedCase>& p) { return std::string(p.param.name); });

TEST_F(AdsManagerTest, AMissingResultCountsAsAFailedShow) {
  AdsManager& bridge = BootPrepared();
  CountPickups();
  Ads().rewarded->ready = true;
  bridge.PrepareAndShowRewarded();
  ASSERT_TRUE(Ads().rewarded->FinishWithoutResult());
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Request RewardedVideo tarn last_bullet", "FailedShow RewardedVideo tarn last_bullet"}));
  EXPECT_EQ(pickups, 0);
}

TEST_F(AdsManagerTest, InterstitialResultsReportThenPrepareAgain) {
  AdsManager& bridge = BootPrepared();
  Ads().interstitial->ready = true;
  bridge.PrepareAndShowInterstitial();
  const std::size_t preparesBefore = Ads().interstitial->prepares.size();
  ASSERT_TRUE(Ads().interstitial->Finish({.success = true, .clicked = true}));
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Request Interstitial tarn between_levels", "Show Interstitial tarn between_levels",
                                                  "Clicked Interstitial tarn between_levels"}));
  EXPECT_EQ(Ads().interstitial->prepares.size(), preparesBefore + 1);
}

// No frame runs after AddComponent, so the level must already listen to the button event when that
// call returns.
TEST_F(AdsManagerTest, TheRefereeForwardsTheOfferButtonToTheBridge) {
  BootPrepared();
  Engine::GameObject::Create("Level").AddComponent<LevelBehaviour>();
  Ads().rewarded->ready = true;
  ActionManager::OnRewardedAmmoPressed();
  EXPECT_EQ(Ads().rewarded->shows.size(), 1u);
}

// Covers both things a bridge can leave pending: a show whose result is due and a request
// subscribed to Ready.
TEST_F(AdsManagerTest, ABridgeDestroyedWhileWaitingShowsNothingAndAnswersNothing) {
  AdsManager& bridge = BootPrepared();
  CountPickups();
  Ads().rewarded->ready = true;
  bridge.PrepareAndShowRewarded();  // a show runs
  Ads().rewarded->ready = false;
  bridge.PrepareAndShowRewarded();  // a request waits for Ready
  Engine::Object::Destroy(bridge.GetGameObject());
  Engine::Player::Tick();
  EXPECT_FALSE(AdsManager::Instance);
  EXPECT_EQ(Ads().rewarded->Ready().Count(), 0u);
  // The double still holds the first show, so Finish succeeds, but its reward must no longer raise
  // a pickup.
  ASSERT_TRUE(Ads().rewarded->Finish({.success = true, .rewarded = true}));
  EXPECT_EQ(pickups, 0);
}

}  // namespace
}  // namespace FlowTesting
