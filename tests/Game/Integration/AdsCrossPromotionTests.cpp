// The game's ads with the publisher's own network beside the mediation network, end to end:
// the shipped configuration pointed at a real local cross-promotion server, the real ads
// layer with its default selector choosing between the mediation and cross-promotion
// providers, the simulated web views with a viewer tapping and closing each ad, and the
// tracking pings the server receives.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Game/AdsManager.h"
#include "Game/AdsReport.h"
#include "Game/Game/ActionManager.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Game/Integration/AdsIntegrationSupport.h"

namespace AdsIntegration {
namespace {

using LevelPlaySDK::LevelPlaySimulation;
using Velmarin::CrossPromo::NetworkHandler;
using Velmarin::Tools::CrossPromoServer;
using Views = Android::Java::CrossPromotionWebViews;

class AdsCrossPromotionTest : public AdsIntegrationTest {
 protected:
  void SetUp() override {
    AdsIntegrationTest::SetUp();
    if (HasFatalFailure()) return;
    CrossPromoServer::Options options;
    options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
    server_ = std::make_unique<CrossPromoServer>(options);
    server_->Start();
    const auto shipped = Engine::Resources::LoadText("Core/config");
    ASSERT_TRUE(shipped);
    Engine::Resources::RegisterText("Core/config", CrossPromoServer::PointConfigurationAt(*shipped, server_->Url()));
    Views::Reset();
    Views::SetAutoClick(true);
    Views::SetAutoClose(std::chrono::milliseconds(20));
    // Answers come in real time while the frames run on the virtual clock.
    NetworkHandler::SetRequestTimeout(std::chrono::hours(1));
    NetworkHandler::SetOffline(false);
  }
  void TearDown() override {
    AdsIntegrationTest::TearDown();
    Views::Reset();
    NetworkHandler::SetRequestTimeout(NetworkHandler::DefaultRequestTimeout);
    NetworkHandler::SetOffline(false);
    if (server_) server_->Stop();
  }

  // The tracking pings of one kind ("impression", "click") among the server's entries.
  static std::vector<CrossPromoServer::Entry> Pings(const std::vector<CrossPromoServer::Entry>& entries,
                                                    const std::string& kind) {
    std::vector<CrossPromoServer::Entry> pings;
    for (const auto& entry : entries)
      if (entry.kind == "tracking" && entry.path == "/track/" + kind) pings.push_back(entry);
    return pings;
  }

  std::unique_ptr<CrossPromoServer> server_;
};

TEST_F(AdsCrossPromotionTest, CrossPromotionFillsWhatTheMediationDoesNotAndTheServerHearsItsPings) {
  auto settings = LevelPlaySimulation::Settings();
  settings.seed = 3;
  settings.rewarded.fillRate = 1.0;
  settings.interstitial.fillRate = 0.0;  // the mediation network never fills interstitials
  AdsReport report;
  report.Attach();
  StartAt(/*levelIndex=*/14, settings);  // level 15: interstitials at its end
  ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == Velmarin::Advertisements::AdState::Ready; }, 60.0));

  // The rewarded ad comes from the mediation network, which fills it.
  AdsManager::Instance->PrepareAndShowRewarded();
  ASSERT_TRUE(RunUntil([&report] { return report.Rewards() == 1; }, 60.0));

  // The interstitial the mediation network cannot fill goes to cross-promotion.
  ASSERT_TRUE(RunUntil([] { return Interstitial()->IsReady(); }, 120.0)) << "no interstitial became ready";
  ActionManager::OnMovingFinished();
  ASSERT_TRUE(RunUntil([&report] { return !report.CrossPromoShows().empty(); }, 120.0));

  const auto impressions = report.Impressions();
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].format, "rewarded_video");
  EXPECT_EQ(impressions[0].mediation, "LevelPlay");
  const auto shows = report.CrossPromoShows();
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].format, "interstitial");
  EXPECT_EQ(shows[0].provider, "CrossPromoInterstitialProvider");
  EXPECT_TRUE(shows[0].clicked);
  // The summary names both networks' ads.
  const std::vector<std::string> lines = report.SummaryLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Ads: 1 shown, revenue 0.020000, 0 failed shows, 1 rewards paid");
  EXPECT_EQ(lines[2], "Cross-promotion: 1 shown, 1 clicked");
  EXPECT_EQ(lines[3], "  interstitial \"" + shows[0].placement + "\" by CrossPromoInterstitialProvider: 1 shown, 1 clicked");

  // Its impression and click pings reach the server with their macros expanded and the
  // selector's tag. The scene's own cross-promotion displays (the level-end square and the
  // icons) send pings of their own, without the selector's tag.
  const auto tagged = [](const std::vector<CrossPromoServer::Entry>& pings) {
    std::vector<CrossPromoServer::Entry> found;
    for (const auto& ping : pings)
      if (ping.query.find("af_sub3=internal-fill") != std::string::npos) found.push_back(ping);
    return found;
  };
  ASSERT_TRUE(server_->WaitFor(
      [&tagged](const auto& entries) {
        return !tagged(Pings(entries, "impression")).empty() && !tagged(Pings(entries, "click")).empty();
      },
      std::chrono::seconds(30)));
  for (const char* kind : {"impression", "click"}) {
    SCOPED_TRACE(kind);
    const auto all = Pings(server_->Entries(), kind);
    const auto pings = tagged(all);
    ASSERT_EQ(pings.size(), 1u);
    const std::string& query = pings[0].query;
    EXPECT_EQ(query.find('{'), std::string::npos) << query;
    EXPECT_NE(query.find("campaign=sample-waterfall-2026"), std::string::npos) << query;
    for (const auto& ping : all) EXPECT_EQ(ping.query.find('{'), std::string::npos) << ping.query;
  }
}

}  // namespace
}  // namespace AdsIntegration
