// The game's ads end to end: the shipped configuration and scenes, the real advertisements
// service with its controllers and default selector, the mediation start-up and providers,
// and the simulated mediation network filling, showing, rewarding and paying.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/InterstitialController.h"
#include "Core/Modules/Advertisements/Controllers/RewardedController.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Time.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Game/Integration/AdsIntegrationSupport.h"

namespace AdsIntegration {
namespace {

using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using LevelPlaySDK::LevelPlaySettings;
using LevelPlaySDK::LevelPlaySimulation;
using Velmarin::Advertisements::AdState;
using Velmarin::Advertisements::IAdImpressionInfo;

LevelPlaySettings Filling() {
  LevelPlaySettings settings = LevelPlaySimulation::Settings();
  settings.seed = 11;
  settings.rewarded.fillRate = 1.0;
  settings.interstitial.fillRate = 1.0;
  settings.banner.fillRate = 1.0;
  return settings;
}

using AdsStartUpTest = AdsIntegrationTest;

TEST_F(AdsStartUpTest, TheBridgeFindsTheRealControllersAndTheUnitsBecomeReadyThroughTheMediation) {
  StartAt(0, Filling());
  ASSERT_TRUE(Service());
  // The service's own controllers, one per format, are the ones the bridge will take.
  ASSERT_TRUE(std::dynamic_pointer_cast<Velmarin::Advertisements::Rewarded::RewardedController>(Rewarded()));
  ASSERT_TRUE(std::dynamic_pointer_cast<Velmarin::Advertisements::InterstitialController>(Interstitial()));

  // After its two frames the bridge holds the same controllers.
  AdsManager& bridge = *AdsManager::Instance;
  ASSERT_TRUE(RunUntil([&bridge] { return bridge.controllerRewarded != nullptr; }, 1.0));
  EXPECT_EQ(bridge.controllerRewarded, Rewarded());
  EXPECT_EQ(bridge.controllerInterstitial, Interstitial());

  // Besides the units' own first preparation (one frame after the service started), the
  // bridge prepares the rewarded unit 2 s after it found the service and the interstitial
  // unit 5 s after that: each is a new selection by the default selector.
  const auto selections = [this](const std::string& unit) {
    // The mediation network's provider and cross-promotion's.
    return LogLines("[QvsdkSelector:" + unit + "] Selecting from 2 providers");
  };
  RunUntil([] { return Engine::Time::ScaledTime() >= 1.9f; }, 3.0);
  EXPECT_EQ(selections("Rewarded"), 1u);
  RunUntil([] { return Engine::Time::ScaledTime() >= 2.2f; }, 3.0);
  EXPECT_EQ(selections("Rewarded"), 2u);
  RunUntil([] { return Engine::Time::ScaledTime() >= 6.9f; }, 6.0);
  EXPECT_EQ(selections("Interstitial"), 1u);
  RunUntil([] { return Engine::Time::ScaledTime() >= 7.2f; }, 3.0);
  EXPECT_EQ(selections("Interstitial"), 2u);

  // The units prepare by themselves and through the game's prepares; the mediation SDK
  // starts once and both units fill through its providers.
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready && Interstitial()->State() == AdState::Ready; }, 30.0));
  EXPECT_TRUE(bridge.IsRewardedReady());
  EXPECT_TRUE(Velmarin::Advertisements::LevelPlay::LevelPlayUtils::IronSourceInitialized());
  EXPECT_EQ(SdkCalls("init"), 1u);
  ASSERT_TRUE(Rewarded()->CurrentProvider());
  EXPECT_EQ(std::string(Rewarded()->CurrentProvider()->GetType().Name()), "LevelPlayRewardedProvider");
  ASSERT_TRUE(Interstitial()->CurrentProvider());
  EXPECT_EQ(std::string(Interstitial()->CurrentProvider()->GetType().Name()), "LevelPlayInterstitialProvider");
  EXPECT_EQ(Rewarded()->State(), AdState::Ready);
  // The mediation SDK was started from the shipped "LevelPlayConfigNode" once the consent
  // service knew the consent: the simulated user granted it in the consent platform's dialog.
  const auto inits = SentLines("init");
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_NE(inits[0].find("\"segment\":\"istestwithbid\""), std::string::npos) << inits[0];
  EXPECT_NE(inits[0].find("\"consent\":true"), std::string::npos) << inits[0];
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

// A user who refuses consent in the consent platform's dialog: the mediation SDK waits for
// the answer and starts with consent withheld; the ads still fill.
TEST_F(AdsStartUpTest, TheMediationStartsWithTheConsentTheUserRefused) {
  Android::Java::CoreUsercentrics::SetUserChoice(false);
  StartAt(0, Filling());
  ASSERT_TRUE(RunUntil([] { return Rewarded() && Rewarded()->State() == AdState::Ready; }, 30.0));
  const auto inits = SentLines("init");
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_NE(inits[0].find("\"consent\":false"), std::string::npos) << inits[0];
  const auto consent = Core::GetService<Velmarin::Privacy::IConsentService>();
  ASSERT_TRUE(consent);
  EXPECT_TRUE(consent->DidAskForConsent(Velmarin::Privacy::ConsentType::All));
  EXPECT_EQ(consent->GetConsentStatus("kYgzAeUbd"), Velmarin::Privacy::ConsentStatus::Denied);
}

// The last-bullet offer over the real ads layer: the offer popup, the referee, the bridge,
// the rewarded controller and the mediation provider, the simulated network's show.
class AdsLastBulletTest : public AdsIntegrationTest {
 protected:
  void BootFilledAndReady() {
    StartAt(0, Filling());
    ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 30.0));
    // Past the bridge's own prepares, so that nothing of the start-up is still pending.
    RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);
    ASSERT_TRUE(AdsManager::Instance->IsRewardedReady());
  }

  static RewardedPopupBehaviour& Popup() {
    RewardedPopupBehaviour* popup = Engine::Object::FindObjectOfType<RewardedPopupBehaviour>();
    if (!popup) throw std::logic_error("the game scene has no last-bullet offer");
    return *popup;
  }
  static bool PopupOpen() { return Popup().windowObject && Popup().windowObject->ActiveSelf(); }
  static PlayerController& Player() {
    PlayerController* player = Referee().player.Get();
    if (!player) throw std::logic_error("the level has no player");
    return *player;
  }
};

TEST_F(AdsLastBulletTest, TheRewardedAdPaysThreeBulletsOnceAndItsImpressionReachesTheService) {
  BootFilledAndReady();
  std::vector<std::shared_ptr<IAdImpressionInfo>> impressions;
  Service()->AdImpression().Add([&impressions](std::shared_ptr<IAdImpressionInfo> info) { impressions.push_back(info); });
  std::vector<bool> fullscreen;
  Service()->FullscreenAdShown().Add([&fullscreen](bool shown) { fullscreen.push_back(shown); });
  int pickups = 0;
  ActionManager::OnAmmoPickup.Add([&pickups] { ++pickups; });

  // The shot that leaves one bullet: the offer opens (a rewarded ad is ready).
  Player().bulletCount = 1;
  ActionManager::OnLowAmmo();
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(DesignEvents("last_bullet_rewarded:button_shown").size(), 1u);

  // The player accepts: the network opens the ad at once, pays the impression, and after
  // the show rewards and closes it.
  ActionManager::OnRewardedAmmoPressed();
  ASSERT_TRUE(RunUntil([&pickups] { return pickups > 0; }, 20.0));
  RunFor(1.0);
  EXPECT_EQ(pickups, 1);
  EXPECT_EQ(Player().bulletCount, 4);
  EXPECT_FALSE(Referee().HasEnded());
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, 0);
  EXPECT_EQ(SdkCalls("showRewardedVideo"), 1u);
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false}));

  ASSERT_EQ(impressions.size(), 1u);
  ASSERT_TRUE(impressions[0]);
  EXPECT_EQ(impressions[0]->Mediation(), "LevelPlay");
  EXPECT_EQ(impressions[0]->Placement(), "debug_rewarded");
  EXPECT_EQ(impressions[0]->AdFormat(), "rewarded_video");
  EXPECT_EQ(impressions[0]->AdNetwork(), "simulated_network");
  EXPECT_DOUBLE_EQ(impressions[0]->Revenue(), 0.02);
  ASSERT_EQ(SentLines("impression").size(), 1u);
  EXPECT_NE(SentLines("impression")[0].find("\"placement\":\"debug_rewarded\""), std::string::npos);
  EXPECT_EQ(SentLines("reward").size(), 1u);
  // The network's outbox in the persistent-data directory holds the same lines.
  std::ifstream outbox(PersistentData() / LevelPlaySimulation::EventsFileName);
  ASSERT_TRUE(outbox.is_open());
  std::vector<std::string> written;
  for (std::string line; std::getline(outbox, line);) written.push_back(line);
  EXPECT_EQ(written, LevelPlaySimulation::SentLines());

  // The game's analytics: request, show, reward; the analytics placement is its own.
  EXPECT_EQ(AdActions(GAAdType::RewardedVideo),
            (std::vector<GAAdAction>{GAAdAction::Request, GAAdAction::Show, GAAdAction::RewardReceived}));
  EXPECT_EQ(DesignEvents("last_bullet_rewarded:button_clicked").size(), 1u);

  // The unit prepares again through the mediation and is ready for the next offer.
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 30.0));
  EXPECT_TRUE(AdsManager::Instance->IsRewardedReady());

  // The offer paid out on this level: the next last-bullet moment opens nothing.
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(DesignEvents("last_bullet_rewarded:button_shown").size(), 1u);
  RunFor(10.0);
  EXPECT_EQ(pickups, 1);
  EXPECT_EQ(impressions.size(), 1u);
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

TEST_F(AdsLastBulletTest, AShowThatFailsAtTheNetworkGrantsNothingAndTheUnitComesBack) {
  LevelPlaySettings settings = Filling();
  settings.rewarded.showFailRate = 1.0;  // every show fails to open
  StartAt(0, settings);
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 30.0));
  RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);
  int pickups = 0;
  ActionManager::OnAmmoPickup.Add([&pickups] { ++pickups; });

  AdsManager::Instance->PrepareAndShowRewarded();
  ASSERT_TRUE(RunUntil([] { return AdActions(GAAdType::RewardedVideo).size() >= 2; }, 20.0));
  EXPECT_EQ(AdActions(GAAdType::RewardedVideo), (std::vector<GAAdAction>{GAAdAction::Request, GAAdAction::FailedShow}));
  RunFor(5.0);
  EXPECT_EQ(pickups, 0);
  EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, -1);
  EXPECT_TRUE(SentLines("impression").empty());
  // The bridge asked for the unit again; the network fills it again.
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 60.0));
}

struct ClickCase {
  double clickRate;
  std::vector<GAAdAction> actions;
};

class AdsClickTest : public AdsIntegrationTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AdsClickTest, AClickOnTheAdReachesTheGameWithItsResult) {
  LevelPlaySettings settings = Filling();
  settings.rewarded.clickRate = GetParam().clickRate;
  StartAt(0, settings);
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 30.0));
  RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);
  AdsManager::Instance->PrepareAndShowRewarded();
  ASSERT_TRUE(RunUntil([] { return AdActions(GAAdType::RewardedVideo).size() >= 3; }, 20.0));
  RunFor(1.0);
  EXPECT_EQ(AdActions(GAAdType::RewardedVideo), GetParam().actions);
  EXPECT_EQ(SentLines("click").size(), GetParam().clickRate > 0.0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ClickedOrNot, AdsClickTest,
    ::testing::Values(ClickCase{0.0, {GAAdAction::Request, GAAdAction::Show, GAAdAction::RewardReceived}},
                      ClickCase{1.0, {GAAdAction::Request, GAAdAction::Show, GAAdAction::Clicked,
                                      GAAdAction::RewardReceived}}),
    [](const ::testing::TestParamInfo<ClickCase>& param) {
      return std::string(param.param.clickRate > 0.0 ? "Clicked" : "NotClicked");
    });

// The referee's pacing over the real interstitial unit.
class AdsInterstitialTest : public AdsIntegrationTest {
 protected:
  // The running level is won and the next one is loaded (the win screen's button).
  static void WinAndGoOn() {
    ActionManager::OnMovingFinished();
    ActionManager::OnNextLevelPressed();
    RunFor(1.5);
  }
  static std::size_t Requests() {
    const auto actions = AdActions(GAAdType::Interstitial);
    return static_cast<std::size_t>(std::count(actions.begin(), actions.end(), GAAdAction::Request));
  }
};

TEST_F(AdsInterstitialTest, LevelEndsFromLevelFifteenRequestInterstitialsPacedByRealTime) {
  StartAt(12, Filling());  // level number 13
  std::vector<std::shared_ptr<IAdImpressionInfo>> impressions;
  Service()->AdImpression().Add([&impressions](std::shared_ptr<IAdImpressionInfo> info) { impressions.push_back(info); });
  ASSERT_TRUE(RunUntil([] { return Interstitial()->State() == AdState::Ready; }, 30.0));
  RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);

  // Levels 13 and 14 end without a request.
  WinAndGoOn();
  ASSERT_EQ(GameInstance::LevelNumber(), 14);
  ActionManager::OnMovingFinished();
  ActionManager::OnRestartLevelPressed();  // a loss-like end: the same level again
  RunFor(1.5);
  ActionManager::OnNextLevelPressed();
  RunFor(1.5);
  ASSERT_EQ(GameInstance::LevelNumber(), 15);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(SdkCalls("showInterstitial"), 0u);

  // Level 15's end asks for one: the controller shows it through the mediation at once.
  const float firstRequest = Engine::Time::RealtimeSinceStartup();
  WinAndGoOn();
  EXPECT_EQ(Requests(), 1u);
  EXPECT_NEAR(AdsManager::adLastTimePlayed, firstRequest, 0.1f);
  ASSERT_TRUE(RunUntil([] { return AdActions(GAAdType::Interstitial).size() >= 2; }, 20.0));
  EXPECT_EQ(AdActions(GAAdType::Interstitial), (std::vector<GAAdAction>{GAAdAction::Request, GAAdAction::Show}));
  EXPECT_EQ(SdkCalls("showInterstitial"), 1u);
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]->AdFormat(), "interstitial");
  EXPECT_EQ(impressions[0]->Placement(), "debug_interstitial");
  EXPECT_DOUBLE_EQ(impressions[0]->Revenue(), 0.01);

  // Within 120 s of real time, further level ends ask for none, even with the game slowed.
  Engine::Time::SetTimeScale(0.5f);
  WinAndGoOn();
  WinAndGoOn();
  EXPECT_EQ(Requests(), 1u);
  Engine::Time::SetTimeScale(1.0f);
  RunUntil([firstRequest] { return Engine::Time::RealtimeSinceStartup() >= firstRequest + 119.0f; }, 130.0);
  WinAndGoOn();
  EXPECT_EQ(Requests(), 1u);

  // Past 120 s the next end, a loss this time, asks again, and the unit (prepared again
  // after its show) shows.
  RunUntil([firstRequest] { return Engine::Time::RealtimeSinceStartup() >= firstRequest + 121.0f; }, 10.0);
  ActionManager::OnRewardedPopupTimeExpired();
  ASSERT_TRUE(Referee().HasEnded());
  EXPECT_EQ(Requests(), 2u);
  ASSERT_TRUE(RunUntil([] { return SdkCalls("showInterstitial") >= 2; }, 20.0));
  ASSERT_TRUE(RunUntil([&impressions] { return impressions.size() >= 2; }, 20.0));
  EXPECT_EQ(impressions[1]->Placement(), "debug_interstitial");
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

// A network that never fills.
class AdsNoFillTest : public AdsIntegrationTest {
 protected:
  static LevelPlaySettings Empty() {
    LevelPlaySettings settings = Filling();
    settings.rewarded.fillRate = 0.0;
    settings.interstitial.fillRate = 0.0;
    settings.banner.fillRate = 0.0;
    return settings;
  }
};

TEST_F(AdsNoFillTest, TheOfferIsNotMadeTheRequestPaysNothingAndTheRetriesSpreadOut) {
  StartAt(0, Empty());
  int pickups = 0;
  ActionManager::OnAmmoPickup.Add([&pickups] { ++pickups; });
  int rewardedFailures = 0;
  Rewarded()->PrepareFailed().Add([&rewardedFailures] { ++rewardedFailures; });
  RunFor(10.0);

  // The last-bullet moment: no ad is ready, so no window; the game records the problem.
  PlayerController* player = Referee().player.Get();
  ASSERT_NE(player, nullptr);
  player->bulletCount = 1;
  ActionManager::OnLowAmmo();
  RewardedPopupBehaviour* popup = Engine::Object::FindObjectOfType<RewardedPopupBehaviour>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->windowObject && popup->windowObject->ActiveSelf());
  const auto problems = DesignEvents("last_bullet_rewarded:problem_loading");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].value, 1.0f);
  EXPECT_TRUE(DesignEvents("last_bullet_rewarded:button_shown").empty());

  // A request made anyway (the debug menu) waits for a Ready that never comes.
  AdsManager::Instance->PrepareAndShowRewarded();
  RunFor(300.0);
  EXPECT_EQ(pickups, 0);
  EXPECT_EQ(player->bulletCount, 1);
  EXPECT_EQ(AdActions(GAAdType::RewardedVideo), (std::vector<GAAdAction>{GAAdAction::Request}));
  EXPECT_EQ(SdkCalls("showRewardedVideo"), 0u);
  EXPECT_TRUE(SentLines("impression").empty());
  EXPECT_FALSE(AdsManager::Instance->IsRewardedReady());

  // Every failed preparation is retried after a doubling wait.
  EXPECT_GE(rewardedFailures, 3);
  auto* rewarded = dynamic_cast<Velmarin::Advertisements::Rewarded::RewardedController*>(Rewarded().get());
  ASSERT_NE(rewarded, nullptr);
  EXPECT_GE(rewarded->RetryDelayInterval(), 800);
  EXPECT_GE(LogLines("[Advertisements:RewardedController] Retrying prepare after 100 ms."), 1u);
  EXPECT_GE(LogLines("[Advertisements:RewardedController] Retrying prepare after 200 ms."), 1u);
  EXPECT_GE(LogLines("[Advertisements:RewardedController] Retrying prepare after 400 ms."), 1u);
  // The interstitial unit fails fast at the network and backs off the same way.
  auto* interstitial = dynamic_cast<Velmarin::Advertisements::InterstitialController*>(Interstitial().get());
  ASSERT_NE(interstitial, nullptr);
  EXPECT_GE(interstitial->RetryDelayInterval(), 25600);
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

TEST_F(AdsNoFillTest, ARequestMadeWhileNothingFillsShowsOneSecondAfterTheUnitNextBecomesReady) {
  StartAt(0, Empty());
  int pickups = 0;
  ActionManager::OnAmmoPickup.Add([&pickups] { ++pickups; });
  RunFor(10.0);
  AdsManager::Instance->PrepareAndShowRewarded();
  RunFor(20.0);
  EXPECT_EQ(SdkCalls("showRewardedVideo"), 0u);

  // The network fills again: the unit's next retry finds an ad, and the waiting request
  // shows it 1 s of game time after the unit said it was ready.
  LevelPlaySimulation::SetSettings(Filling());
  float readyAt = -1.0f;
  Rewarded()->Ready().Add([&readyAt] {
    if (readyAt < 0.0f) readyAt = Engine::Time::ScaledTime();
  });
  ASSERT_TRUE(RunUntil([] { return SdkCalls("showRewardedVideo") == 1; }, 300.0));
  ASSERT_GE(readyAt, 0.0f);
  EXPECT_NEAR(Engine::Time::ScaledTime() - readyAt, 1.0f, 0.05f);
  ASSERT_TRUE(RunUntil([&pickups] { return pickups > 0; }, 20.0));
  RunFor(5.0);
  EXPECT_EQ(pickups, 1);
  EXPECT_EQ(SdkCalls("showRewardedVideo"), 1u);
  EXPECT_EQ(SentLines("impression").size(), 1u);
}

TEST_F(AdsNoFillTest, TwoRequestsWaitingForTheUnitAreBothAnsweredByTheOneAdShown) {
  StartAt(0, Empty());
  int pickups = 0;
  ActionManager::OnAmmoPickup.Add([&pickups] { ++pickups; });
  std::vector<bool> fullscreen;
  Service()->FullscreenAdShown().Add([&fullscreen](bool shown) { fullscreen.push_back(shown); });
  int finished = 0;
  Rewarded()->Finished().Add([&finished](std::shared_ptr<Velmarin::Advertisements::IRewardedAdResult>) { ++finished; });
  RunFor(10.0);
  // The offer button pressed twice while nothing is ready: both wait for the unit's Ready,
  // and both ask for the show in the same frame, 1 s after it.
  AdsManager::Instance->PrepareAndShowRewarded();
  AdsManager::Instance->PrepareAndShowRewarded();
  LevelPlaySimulation::SetSettings(Filling());
  ASSERT_TRUE(RunUntil([] { return SdkCalls("showRewardedVideo") >= 1; }, 300.0));
  RunFor(30.0);

  // The second request does not start a selection of its own that would take the unit away
  // from the ad on screen: the one show ends through the controller and answers both.
  EXPECT_EQ(SdkCalls("showRewardedVideo"), 1u);
  EXPECT_EQ(SentLines("reward").size(), 1u);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false}));
  EXPECT_EQ(AdActions(GAAdType::RewardedVideo),
            (std::vector<GAAdAction>{GAAdAction::Request, GAAdAction::Request, GAAdAction::Show,
                                     GAAdAction::RewardReceived, GAAdAction::Show, GAAdAction::RewardReceived}));
  EXPECT_EQ(pickups, 2);
  EXPECT_EQ(LogLines("Show was called while showing, the running show answers it"), 1u);
  // The unit goes on: prepared again and ready.
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 60.0));
}

}  // namespace
}  // namespace AdsIntegration
