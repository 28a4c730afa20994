// The ads summary of a run: what the real ads layer showed and earned, as the headless
// player prints it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Game/AdsManager.h"
#include "Game/AdsReport.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Time.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Game/Integration/AdsIntegrationSupport.h"

namespace AdsIntegration {
namespace {

using LevelPlaySDK::LevelPlaySettings;
using LevelPlaySDK::LevelPlaySimulation;
using Velmarin::Advertisements::AdState;

// Both tests run one show sequence against the simulated network and differ in when the report is
// attached and in whether rewarded shows fail.
class AdsReportTest : public AdsIntegrationTest {
 protected:
  // Changes only the seed and the rewarded failure rate, keeping the simulation's other settings;
  // 0.0 lets each rewarded show succeed, 1.0 makes each one fail.
  static LevelPlaySettings Settings(double rewardedShowFailRate) {
    LevelPlaySettings settings = LevelPlaySimulation::Settings();
    settings.seed = 5;
    settings.rewarded.showFailRate = rewardedShowFailRate;
    return settings;
  }
  // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper only, not the
  // calling test. The wait for 8 seconds of scaled time is not asserted.
  static void WaitForUnits() {
    ASSERT_TRUE(RunUntil(
        [] { return Rewarded()->State() == AdState::Ready && Interstitial()->State() == AdState::Ready; }, 30.0));
    RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);
  }
};

TEST_F(AdsReportTest, AttachedBeforeTheBootItListsEveryAdShownWithItsRevenue) {
  AdsReport report;
  LevelPlaySimulation::SetSettings(Settings(0.0));
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", 14);  // level 15: interstitials at its end
  report.Attach();
  Boot();
  EXPECT_TRUE(report.IsConnected());
  WaitForUnits();

  AdsManager::Instance->PrepareAndShowRewarded();
  // The reward has to be counted before the level is won, so the two shows do not overlap and the
  // rewarded line comes first in the summary.
  ASSERT_TRUE(RunUntil([&report] { return report.Rewards() == 1; }, 20.0));
  ActionManager::OnMovingFinished();  // level 15 won: an interstitial is asked for
  ASSERT_TRUE(RunUntil([&report] { return report.Impressions().size() == 2; }, 20.0));
  // Leaves time for a surplus impression or reward to arrive, which would break the exact
  // comparison below.
  RunFor(5.0);

  EXPECT_EQ(report.SummaryLines(),
            (std::vector<std::string>{
                "Ads: 2 shown, revenue 0.030000, 0 failed shows, 1 rewards paid",
                "  rewarded_video \"debug_rewarded\" on simulated_network via LevelPlay: 1 shown, revenue 0.020000",
                "  interstitial \"debug_interstitial\" on simulated_network via LevelPlay: 1 shown, revenue 0.010000",
            }));
  // The total is 0.02 + 0.01, a binary floating-point sum, so it is compared with a tolerance of a
  // few units in the last place.
  EXPECT_DOUBLE_EQ(report.TotalRevenue(), 0.03);
  EXPECT_EQ(report.FailedShows(), 0);

  // The core stops: the report lets go of the service and keeps what it recorded.
  Core::Deinitialize();
  EXPECT_FALSE(report.IsConnected());
  EXPECT_EQ(report.Impressions().size(), 2u);
}

TEST_F(AdsReportTest, AttachedAfterTheBootItConnectsAtOnceAndCountsFailedShows) {
  LevelPlaySimulation::SetSettings(Settings(1.0));
  Boot();
  AdsReport report;
  report.Attach();
  EXPECT_TRUE(report.IsConnected());
  WaitForUnits();

  AdsManager::Instance->PrepareAndShowRewarded();
  ASSERT_TRUE(RunUntil([&report] { return report.FailedShows() == 1; }, 20.0));
  // With nothing shown, the summary is the totals line alone, without lines per ad.
  EXPECT_EQ(report.SummaryLines(), (std::vector<std::string>{"Ads: 0 shown, revenue 0.000000, 1 failed shows, 0 rewards paid"}));

  // Detached, it hears nothing more.
  report.Detach();
  EXPECT_FALSE(report.IsConnected());
  // The unit must be filled again, or the second show would prove nothing: at failure rate 1.0 an
  // attached report would count 2.
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 60.0));
  AdsManager::Instance->PrepareAndShowRewarded();
  RunFor(10.0);
  EXPECT_EQ(report.FailedShows(), 1);
}

}  // namespace
}  // namespace AdsIntegration
