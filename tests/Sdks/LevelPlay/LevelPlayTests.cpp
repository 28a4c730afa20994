// The simulated mediation SDK: its start, loads by fill rate and latency, shows with their
// callbacks and impressions, placement caps, banners, the per-frame dispatch, what it sends,
// and its settings file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/LevelPlay/IronSource.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace {

using namespace LevelPlaySDK;
using ::Engine::LogType;

// Journals every callback of the SDK with the time it came.
class LevelPlayTest : public ::testing::Test {
 protected:
  // The player, the data directory, the simulation and the event lists are process-wide. SetUp
  // brings them to a known state and attaches one handler per event, each of which adds a line of
  // text to the journal that the tests compare.
  void SetUp() override {
    ::Engine::Player::Reset();
    ::Engine::Application::SetPersistentDataPath(directory.Path().string());
    LevelPlaySimulation::Reset();
    // The handlers copy this function and with it the pointer to the fixture. They must be gone
    // before the fixture is destroyed, or a later callback would write into a dead object.
    auto note = [this](std::string line) { journal.push_back(line); };
    IronSourceEvents::onSdkInitializationCompletedEvent.Add([note] { note("initialized"); });
    IronSourceEvents::onImpressionDataReadyEvent.Add([note](IronSourceImpressionData d) {
      // Revenue is optional. A missing one is noted as -1, so that it can't be mistaken for an ad
      // that paid 0.
      note(System::Format("impression {0} {1} {2} {3}", d.adUnit, d.placement, d.revenue.value_or(-1.0), d.adNetwork));
    });
    IronSourceRewardedVideoEvents::onAdReadyEvent.Add([note](LevelPlayAdInfo) { note("rewarded ready"); });
    IronSourceRewardedVideoEvents::onAdLoadFailedEvent.Add(
        [note](IronSourceError e) { note(System::Format("rewarded load failed {0}", e.getCode())); });
    // Available and ready are noted as different lines because the two loading modes differ in
    // them: automatic loading reports available, loading on request reports ready.
    IronSourceRewardedVideoEvents::onAdAvailableEvent.Add([note](LevelPlayAdInfo) { note("rewarded available"); });
    IronSourceRewardedVideoEvents::onAdUnavailableEvent.Add([note] { note("rewarded unavailable"); });
    IronSourceRewardedVideoEvents::onAdOpenedEvent.Add([note](LevelPlayAdInfo) { note("rewarded opened"); });
    IronSourceRewardedVideoEvents::onAdRewardedEvent.Add([note](IronSourcePlacement p, LevelPlayAdInfo) {
      note(System::Format("rewarded rewarded {0} {1} {2}", p.getPlacementName(), p.getRewardName(), p.getRewardAmount()));
    });
    IronSourceRewardedVideoEvents::onAdShowFailedEvent.Add(
        [note](IronSourceError e, LevelPlayAdInfo) { note(System::Format("rewarded show failed {0}", e.getCode())); });
    IronSourceRewardedVideoEvents::onAdClickedEvent.Add([note](IronSourcePlacement, LevelPlayAdInfo) { note("rewarded clicked"); });
    IronSourceRewardedVideoEvents::onAdClosedEvent.Add([note](LevelPlayAdInfo) { note("rewarded closed"); });
    IronSourceInterstitialEvents::onAdReadyEvent.Add([note](LevelPlayAdInfo) { note("interstitial ready"); });
    IronSourceInterstitialEvents::onAdLoadFailedEvent.Add(
        [note](IronSourceError e) { note(System::Format("interstitial load failed {0}", e.getCode())); });
    IronSourceInterstitialEvents::onAdOpenedEvent.Add([note](LevelPlayAdInfo) { note("interstitial opened"); });
    IronSourceInterstitialEvents::onAdShowSucceededEvent.Add([note](LevelPlayAdInfo) { note("interstitial show succeeded"); });
    IronSourceInterstitialEvents::onAdShowFailedEvent.Add(
        [note](IronSourceError e, LevelPlayAdInfo) { note(System::Format("interstitial show failed {0}", e.getCode())); });
    IronSourceInterstitialEvents::onAdClickedEvent.Add([note](LevelPlayAdInfo) { note("interstitial clicked"); });
    IronSourceInterstitialEvents::onAdClosedEvent.Add([note](LevelPlayAdInfo) { note("interstitial closed"); });
    IronSourceBannerEvents::onAdLoadedEvent.Add([note](LevelPlayAdInfo) { note("banner loaded"); });
    IronSourceBannerEvents::onAdLoadFailedEvent.Add(
        [note](IronSourceError e) { note(System::Format("banner load failed {0}", e.getCode())); });
    IronSourceBannerEvents::onAdClickedEvent.Add([note](LevelPlayAdInfo) { note("banner clicked"); });
    IronSourceBannerEvents::onAdLeftApplicationEvent.Add([note](LevelPlayAdInfo) { note("banner left application"); });
  }
  void TearDown() override {
    // The list mirrors the subscriptions in SetUp. An event added there has to be cleared here
    // too, since its handler points at this fixture.
    IronSourceEvents::onSdkInitializationCompletedEvent.Clear();
    IronSourceEvents::onImpressionDataReadyEvent.Clear();
    IronSourceRewardedVideoEvents::onAdReadyEvent.Clear();
    IronSourceRewardedVideoEvents::onAdLoadFailedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdAvailableEvent.Clear();
    IronSourceRewardedVideoEvents::onAdUnavailableEvent.Clear();
    IronSourceRewardedVideoEvents::onAdOpenedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdRewardedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdShowFailedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdClickedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdClosedEvent.Clear();
    IronSourceInterstitialEvents::onAdReadyEvent.Clear();
    IronSourceInterstitialEvents::onAdLoadFailedEvent.Clear();
    IronSourceInterstitialEvents::onAdOpenedEvent.Clear();
    IronSourceInterstitialEvents::onAdShowSucceededEvent.Clear();
    IronSourceInterstitialEvents::onAdShowFailedEvent.Clear();
    IronSourceInterstitialEvents::onAdClickedEvent.Clear();
    IronSourceInterstitialEvents::onAdClosedEvent.Clear();
    IronSourceBannerEvents::onAdLoadedEvent.Clear();
    IronSourceBannerEvents::onAdLoadFailedEvent.Clear();
    IronSourceBannerEvents::onAdClickedEvent.Clear();
    IronSourceBannerEvents::onAdLeftApplicationEvent.Clear();
    LevelPlaySimulation::Reset();
    ::Engine::Player::Reset();
    ::Engine::Application::SetPersistentDataPath("");
  }

  // One shared agent for the whole process, so its state lasts across calls until the simulation
  // is reset.
  static IronSource& Sdk() { return IronSource::Agent(); }
  // Advances the simulated game. Callbacks arrive while it runs and not inside the SDK calls, so a
  // test makes its call, runs, and then reads the journal; 0.05 seconds is enough for callbacks
  // that wait for no latency.
  static void Run(double seconds) { ::Engine::Player::RunFor(seconds); }

  // Starts the SDK and lets the start complete; rewarded ads load only on request unless
  // `automaticRewarded`.
  void Start(bool automaticRewarded = false) {
    // Set before init, because with automatic loading the SDK requests a rewarded ad by itself
    // once it has started.
    if (!automaticRewarded) Sdk().setManualLoadRewardedVideo(true);
    Sdk().init("app-key");
    // The delay is read from the current settings, so a test that changed it still waits long
    // enough. The extra 0.1 also counts toward any load that began at the start.
    Run(LevelPlaySimulation::Settings().initializationDelay + 0.1);
    ASSERT_TRUE(LevelPlaySimulation::IsInitialized());
  }

  void WriteSettings(const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before it is read back. Opening it replaces what an earlier case wrote.
    std::ofstream(directory.Path() / "settings.json") << text;
  }
  std::string SettingsPath() const { return (directory.Path() / "settings.json").string(); }

  // The sent file's lines, parsed, without their time stamps.
  std::vector<nlohmann::json> FileLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(directory.Path() / LevelPlaySimulation::EventsFileName);
    for (std::string line; std::getline(in, line);) {
      auto parsed = nlohmann::json::parse(line);
      EXPECT_TRUE(parsed.contains("time")) << line;
      // The time stamp varies, so it is checked for and then removed to let whole lines be
      // compared.
      parsed.erase("time");
      lines.push_back(std::move(parsed));
    }
    return lines;
  }

  Velmarin::Testing::TempDirectory directory;
  Velmarin::Testing::LogCapture log;
  // In order of arrival. Tests clear it between steps so that a comparison covers the latest step
  // alone.
  std::vector<std::string> journal;
};

// ---- The start

TEST_F(LevelPlayTest, InitCompletesAfterTheDelayInTheDispatchAndSendsTheSettings) {
  // The data about the user is given before init, so that the start can send all of it in one
  // line.
  Sdk().setMetaData("do_not_sell", "false");
  Sdk().setConsent(true);
  IronSourceSegment segment;
  segment.segmentName = "istestwithbid";
  Sdk().setSegment(segment);
  Sdk().setUserId("device-1");
  Sdk().init("app-key");
  EXPECT_TRUE(journal.empty()) << "never inside the call";
  // Nothing yet at 0.4 seconds, done at 0.6: the two runs enclose the default delay.
  Run(0.4);
  EXPECT_FALSE(LevelPlaySimulation::IsInitialized());
  Run(0.2);
  EXPECT_TRUE(LevelPlaySimulation::IsInitialized());
  ASSERT_FALSE(journal.empty());
  // Just the first entry is checked, since automatic rewarded loading is on here and may add lines
  // after it.
  EXPECT_EQ(journal.front(), "initialized");
  // A second init starts nothing again.
  Sdk().init("app-key");
  Run(1.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "initialized"), 1);

  const auto calls = LevelPlaySimulation::Calls();
  const std::vector<LevelPlayCall> expectedStart = {{"setMetaData", {"do_not_sell", "false"}},
                                                    {"setConsent", {"true"}},
                                                    {"setSegment", {"istestwithbid"}},
                                                    {"setUserId", {"device-1"}},
                                                    {"init", {"app-key"}}};
  ASSERT_GE(calls.size(), expectedStart.size());
  // Compares the first five calls, as the log may go on after them. The size check above keeps the
  // range within the vector.
  EXPECT_EQ(std::vector<LevelPlayCall>(calls.begin(), calls.begin() + 5), expectedStart);
  const auto lines = FileLines();
  ASSERT_FALSE(lines.empty());
  // The values from the five calls are gathered into one line, with the metadata as a nested
  // object.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"type":"init","app_key":"app-key","user_id":"device-1","consent":true,
      "segment":"istestwithbid","metadata":{"do_not_sell":"false"}})"));
}

TEST_F(LevelPlayTest, ASdkThatIsNotStartedRefusesLoadsAndShows) {
  Sdk().loadInterstitial();
  Sdk().loadRewardedVideo();
  Sdk().showInterstitial("p");
  Sdk().loadBanner(IronSourceBannerSize::BANNER(), IronSourceBannerPosition::BOTTOM, "p");
  EXPECT_FALSE(Sdk().isInterstitialReady());
  // Refusals are delivered although init was never called, so the dispatch does not depend on a
  // completed start.
  Run(0.1);
  // In the order of the calls. The loads fail with 508, but the show fails with 509, the code a
  // started SDK also gives for a show without an ad.
  EXPECT_EQ(journal, (std::vector<std::string>{"interstitial load failed 508", "rewarded load failed 508",
                                               "interstitial show failed 509", "banner load failed 508"}));
  // An init without an app key starts nothing.
  Sdk().init("");
  // Well past the default delay, so the SDK's staying off is not a matter of time.
  Run(2.0);
  EXPECT_FALSE(LevelPlaySimulation::IsInitialized());
  EXPECT_TRUE(log.Contains(LogType::Error, "LevelPlay: init called without an app key; the SDK does not start."));
}

TEST_F(LevelPlayTest, AStartThatNeverCompletesKeepsTheSdkWaiting) {
  auto settings = LevelPlaySimulation::Settings();
  settings.initializationCompletes = false;
  LevelPlaySimulation::SetSettings(settings);
  Sdk().init("app-key");
  // Far longer than any delay used here. Neither a callback nor an automatic rewarded load may
  // appear, which is the state a game sees if the start hangs.
  Run(30.0);
  EXPECT_FALSE(LevelPlaySimulation::IsInitialized());
  EXPECT_TRUE(journal.empty());
}

// ---- Loads

struct FillCase {
  const char* name;
  double fillRate;
  double latency;
  const char* outcome;
};

// Found by the test framework through the type's namespace. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class InterstitialFill : public LevelPlayTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(InterstitialFill, TheLoadEndsByTheFillRateAfterTheLatency) {
  const FillCase& c = GetParam();
  auto settings = LevelPlaySimulation::Settings();
  settings.interstitial.fillRate = c.fillRate;
  settings.interstitial.loadLatency = c.latency;
  LevelPlaySimulation::SetSettings(settings);
  Start();
  journal.clear();
  Sdk().loadInterstitial();
  // Stops just short of the latency, and the next run ends just past it. For 1.5 seconds the
  // callback has to fall between 1.45 and 1.55.
  Run(c.latency - 0.05);
  EXPECT_TRUE(journal.empty());
  Run(0.1);
  EXPECT_EQ(journal, std::vector<std::string>{c.outcome});
  // The cases use rates of 1 and 0, where chance plays no part, so the comparison simply tells one
  // from the other.
  EXPECT_EQ(Sdk().isInterstitialReady(), c.fillRate > 0.5);
}

// Both latencies differ from the default of 1 second, so a setting that was ignored would show up
// as a callback at the wrong time.
INSTANTIATE_TEST_SUITE_P(LevelPlay, InterstitialFill,
                         ::testing::Values(FillCase{"Fills", 1.0, 1.5, "interstitial ready"},
                                           FillCase{"NoFill", 0.0, 0.7, "interstitial load failed 509"}),
                         [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

TEST_F(LevelPlayTest, FillsFollowTheSeedAndRepeatWithIt) {
  // Plays 24 loads under the given seed and returns them as a string of 1 for filled and 0 for
  // not. The reset makes each run draw from the beginning of its sequence; the journal handlers
  // stay attached through it.
  auto outcomes = [this](std::uint32_t seed) {
    LevelPlaySimulation::Reset();
    auto settings = LevelPlaySimulation::Settings();
    settings.seed = seed;
    settings.interstitial.fillRate = 0.5;
    settings.interstitial.loadLatency = 0.2;
    // With no duration the ad closes at once, so the short run after the show is enough to free
    // the slot.
    settings.interstitial.showDuration = 0.0;
    LevelPlaySimulation::SetSettings(settings);
    Start();
    std::string pattern;
    for (int i = 0; i < 24; ++i) {
      journal.clear();
      Sdk().loadInterstitial();
      Run(0.3);
      // The empty check comes first because back() must not be called on an empty vector.
      const bool filled = !journal.empty() && journal.back() == "interstitial ready";
      pattern += filled ? '1' : '0';
      if (filled) {
        // Shown and closed, so that the next request loads again.
        Sdk().showInterstitial("p");
        Run(0.1);
      }
    }
    return pattern;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(outcomes(7), first);
  // Two equal strings would prove little if all loads ended alike, so both outcomes have to occur.
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(LevelPlayTest, LoadingALoadedInterstitialReportsItReadyAgainAndSendsNoRequest) {
  Start();
  Sdk().loadInterstitial();
  Run(1.1);
  const auto sentBefore = LevelPlaySimulation::SentLines().size();
  journal.clear();
  Sdk().loadInterstitial();
  // Much shorter than the 1 second a load takes, so the ready callback has to come from the ad
  // that is already there.
  Run(0.05);
  EXPECT_EQ(journal, std::vector<std::string>{"interstitial ready"});
  EXPECT_EQ(LevelPlaySimulation::SentLines().size(), sentBefore);
}

// ---- Shows

TEST_F(LevelPlayTest, AutomaticRewardedAdsLoadShowRewardCloseAndLoadAgain) {
  auto settings = LevelPlaySimulation::Settings();
  settings.rewarded.loadLatency = 1.0;
  settings.rewarded.showDuration = 5.0;
  settings.rewarded.revenue = 0.04;
  settings.rewarded.adNetwork = "network_a";
  LevelPlaySimulation::SetSettings(settings);
  Start(/*automaticRewarded=*/true);
  // Start ran 0.1 seconds past the initialization, so this reaches 1.1 seconds after it, just over
  // the load latency.
  Run(1.0);
  EXPECT_TRUE(Sdk().isRewardedVideoAvailable());
  EXPECT_EQ(journal, (std::vector<std::string>{"initialized", "rewarded available"}));
  journal.clear();

  Sdk().showRewardedVideo("last_bullet");
  // Availability drops inside the call, while the matching callback waits for the next run.
  EXPECT_FALSE(Sdk().isRewardedVideoAvailable());
  Run(0.05);
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded unavailable", "rewarded opened",
                                               "impression rewarded_video last_bullet 0.04 network_a"}));
  journal.clear();
  Run(5.0);
  // The reward comes before the close, with the default name and amount. No new ad is announced
  // during the 5-second show, although a load takes 1 second: that follows after the close.
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded rewarded last_bullet Virtual Item 1", "rewarded closed"}));
  journal.clear();
  Run(1.1);
  EXPECT_EQ(journal, std::vector<std::string>{"rewarded available"});
}

TEST_F(LevelPlayTest, ManualRewardedLoadingLoadsOnlyOnRequest) {
  Start();
  // Three times the load latency, long enough for an automatic load to have shown itself.
  Run(3.0);
  EXPECT_FALSE(Sdk().isRewardedVideoAvailable());
  journal.clear();
  Sdk().loadRewardedVideo();
  Run(1.1);
  EXPECT_EQ(journal, std::vector<std::string>{"rewarded ready"});
  EXPECT_TRUE(Sdk().isRewardedVideoAvailable());
}

TEST_F(LevelPlayTest, InterstitialShowOpensPaysClicksAndCloses) {
  auto settings = LevelPlaySimulation::Settings();
  // A rate of 1 makes the click certain, and a duration of 2 seconds leaves room to look in
  // between.
  settings.interstitial.clickRate = 1.0;
  settings.interstitial.showDuration = 2.0;
  LevelPlaySimulation::SetSettings(settings);
  Start();
  Sdk().loadInterstitial();
  Run(1.1);
  journal.clear();
  Sdk().showInterstitial("level_end");
  Run(0.05);
  EXPECT_EQ(journal, (std::vector<std::string>{"interstitial opened", "interstitial show succeeded",
                                               "impression interstitial level_end 0.01 simulated_network"}));
  Run(1.0);
  // 1.05 seconds into the show. The click falls within the first half or so, well before the
  // close.
  EXPECT_EQ(journal.back(), "interstitial clicked");
  Run(1.0);
  EXPECT_EQ(journal.back(), "interstitial closed");
  EXPECT_FALSE(Sdk().isInterstitialReady());

  std::vector<std::string> types;
  for (const auto& line : FileLines()) types.push_back(line["type"]);
  // The line for the load, the impression and the click are sent; opening and closing are
  // callbacks only.
  EXPECT_EQ(types, (std::vector<std::string>{"init", "load", "impression", "click"}));
}

TEST_F(LevelPlayTest, ShowsWithoutAnAdOrOverTheCapFail) {
  auto settings = LevelPlaySimulation::Settings();
  settings.placementCaps["level_end"] = 1;
  settings.interstitial.showDuration = 0.5;
  LevelPlaySimulation::SetSettings(settings);
  Start();
  journal.clear();
  // Fails because nothing is loaded. It must not use up the cap of 1, which the check after the
  // next load confirms.
  Sdk().showInterstitial("level_end");
  Run(0.05);
  EXPECT_EQ(journal, std::vector<std::string>{"interstitial show failed 509"});

  Sdk().loadInterstitial();
  Run(1.1);
  EXPECT_FALSE(Sdk().isInterstitialPlacementCapped("level_end"));
  Sdk().showInterstitial("level_end");
  Run(1.0);
  EXPECT_TRUE(Sdk().isInterstitialPlacementCapped("level_end"));
  // A placement without an entry in the caps has no limit.
  EXPECT_FALSE(Sdk().isInterstitialPlacementCapped("other"));
  Sdk().loadInterstitial();
  Run(1.1);
  journal.clear();
  Sdk().showInterstitial("level_end");
  Run(0.05);
  // Another code than for a missing ad: this time one is loaded and the cap alone stops it.
  EXPECT_EQ(journal, std::vector<std::string>{"interstitial show failed 524"});
  EXPECT_TRUE(Sdk().isInterstitialReady()) << "a capped show keeps the loaded ad";
}

TEST_F(LevelPlayTest, RewardedClicksAndFailedShowsFollowTheirRates) {
  auto settings = LevelPlaySimulation::Settings();
  settings.rewarded.clickRate = 1.0;
  settings.rewarded.showDuration = 2.0;
  LevelPlaySimulation::SetSettings(settings);
  Start();
  Sdk().loadRewardedVideo();
  Run(1.1);
  journal.clear();
  // An empty placement name is replaced by the default one, as the journal below shows.
  Sdk().showRewardedVideo("");
  Run(2.1);
  // With loading on request there is no unavailable line before the opening, unlike in the
  // automatic mode.
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded opened", "impression rewarded_video DefaultRewardedVideo 0.02 simulated_network",
                                               "rewarded clicked", "rewarded rewarded DefaultRewardedVideo Virtual Item 1",
                                               "rewarded closed"}));

  // Settings changed after the start apply to the next show, so the SDK needs no restart.
  settings.rewarded.showFailRate = 1.0;
  LevelPlaySimulation::SetSettings(settings);
  Sdk().loadRewardedVideo();
  Run(1.1);
  journal.clear();
  Sdk().showRewardedVideo("p");
  Run(3.0);
  // A failed show reports nothing else: no opening, impression, reward or close.
  EXPECT_EQ(journal, std::vector<std::string>{"rewarded show failed 520"});
  EXPECT_FALSE(Sdk().isRewardedVideoAvailable()) << "the failed ad is used up";
}

TEST_F(LevelPlayTest, CallbacksComeFromTheKeptAliveDispatchAndAFailingHandlerStopsNoOther) {
  Start();
  const ::Engine::GameObject* dispatch = ::Engine::GameObject::Find("IronSourceEvents");
  ASSERT_NE(dispatch, nullptr);
  // Objects in this scene survive a scene change, so callbacks go on when the game loads another
  // level.
  EXPECT_EQ(dispatch->GetScene().Name(), "DontDestroyOnLoad");
  IronSourceInterstitialEvents::onAdReadyEvent.Clear();
  // Replaces the journal's handler, so the interstitial leaves no ready line below.
  IronSourceInterstitialEvents::onAdReadyEvent.Add([](LevelPlayAdInfo) { throw std::runtime_error("handler broke"); });
  journal.clear();
  Sdk().loadInterstitial();
  Sdk().loadBanner(IronSourceBannerSize::BANNER(), IronSourceBannerPosition::BOTTOM, "menu");
  Run(1.1);
  // Both loads end in the same run. The banner's callbacks still arrive after the handler has
  // thrown, and the exception is logged once.
  EXPECT_EQ(journal, (std::vector<std::string>{"banner loaded", "impression banner menu 0.001 simulated_network"}));
  EXPECT_EQ(log.Messages(LogType::Exception).size(), 1u);
}

// ---- Banners

TEST_F(LevelPlayTest, ABannerLoadedHiddenIsPaidWhenFirstDisplayed) {
  Start();
  journal.clear();
  Sdk().loadBanner(IronSourceBannerSize::BANNER(), IronSourceBannerPosition::BOTTOM, "menu");
  // Hidden before the load is finished, so the banner arrives without being seen.
  Sdk().hideBanner();
  Run(1.1);
  // No impression yet: payment depends on the banner being on screen, not on its having loaded.
  EXPECT_EQ(journal, std::vector<std::string>{"banner loaded"});
  EXPECT_FALSE(LevelPlaySimulation::IsBannerVisible());
  Sdk().displayBanner();
  Run(0.05);
  EXPECT_TRUE(LevelPlaySimulation::IsBannerVisible());
  EXPECT_EQ(journal.back(), "impression banner menu 0.001 simulated_network");
  // Hiding and showing again pays nothing more.
  Sdk().hideBanner();
  Sdk().displayBanner();
  Run(0.05);
  // Counts over the whole journal, which was last cleared before the load, so a second payment at
  // any point would show.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.starts_with("impression"); }), 1);
  EXPECT_TRUE(LevelPlaySimulation::ClickBanner());
  Run(0.05);
  // The last entry after a click; the banner takes the player out of the game.
  EXPECT_EQ(journal.back(), "banner left application");
  // A destroyed banner shows nothing until a new load.
  Sdk().destroyBanner();
  Sdk().displayBanner();
  Run(0.05);
  EXPECT_FALSE(LevelPlaySimulation::IsBannerVisible());
  // The return value tells whether there was a visible banner to click.
  EXPECT_FALSE(LevelPlaySimulation::ClickBanner());
}

TEST_F(LevelPlayTest, ABannerThatDoesNotFillReportsItsFailure) {
  auto settings = LevelPlaySimulation::Settings();
  settings.banner.fillRate = 0.0;
  LevelPlaySimulation::SetSettings(settings);
  Start();
  journal.clear();
  Sdk().loadBanner(IronSourceBannerSize::BANNER(), IronSourceBannerPosition::BOTTOM, "menu");
  Run(1.1);
  // The same code as an interstitial that does not fill. Nothing is shown and nothing is paid.
  EXPECT_EQ(journal, std::vector<std::string>{"banner load failed 509"});
  EXPECT_FALSE(LevelPlaySimulation::IsBannerVisible());
}

// ---- Settings file

TEST_F(LevelPlayTest, ASettingsFileChangesOnlyWhatItNames) {
  WriteSettings(R"({"seed": 9, "initializationDelay": 2, "interstitial": {"fillRate": 0.25, "revenue": 0.5},
                    "placementCaps": {"level_end": 2}, "rewardName": "Bullets", "rewardAmount": 3})");
  ASSERT_TRUE(LevelPlaySimulation::LoadSettingsFile(SettingsPath()));
  const auto settings = LevelPlaySimulation::Settings();
  EXPECT_EQ(settings.seed, 9u);
  EXPECT_DOUBLE_EQ(settings.initializationDelay, 2.0);
  EXPECT_DOUBLE_EQ(settings.interstitial.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(settings.interstitial.revenue, 0.5);
  // The file has an interstitial object without a latency. Objects are merged key by key, so the
  // default of 1 second remains, and the rewarded ads, not named at all, keep their revenue.
  EXPECT_DOUBLE_EQ(settings.interstitial.loadLatency, 1.0);
  EXPECT_DOUBLE_EQ(settings.rewarded.revenue, 0.02);
  EXPECT_EQ(settings.placementCaps.at("level_end"), 2);
  EXPECT_EQ(settings.rewardName, "Bullets");
  EXPECT_EQ(settings.rewardAmount, 3);
}

TEST_F(LevelPlayTest, ADemoRunReadsTheSettingsFileOfThePersistentDataDirectoryAtInit) {
  std::ofstream(directory.Path() / LevelPlaySimulation::SettingsFileName) << R"({"initializationDelay": 3})";
  Sdk().init("app-key");
  // Checked before any run: the file is read inside init, early enough for its delay to govern
  // this very start.
  EXPECT_DOUBLE_EQ(LevelPlaySimulation::Settings().initializationDelay, 3.0);
  Run(2.9);
  EXPECT_FALSE(LevelPlaySimulation::IsInitialized());
  Run(0.2);
  EXPECT_TRUE(LevelPlaySimulation::IsInitialized());

  // Settings given by the run itself win over the file.
  LevelPlaySimulation::Reset();
  auto settings = LevelPlaySimulation::Settings();
  settings.initializationDelay = 0.25;
  // Setting them by code is what gives them precedence: the init that follows keeps 0.25.
  LevelPlaySimulation::SetSettings(settings);
  Sdk().init("app-key");
  EXPECT_DOUBLE_EQ(LevelPlaySimulation::Settings().initializationDelay, 0.25);
}

TEST_F(LevelPlayTest, BadSettingsAreReportedAndKeepTheirValues) {
  // A settings text and how it is received: whether loading returns true, and the log type and
  // part of the message expected.
  struct Case {
    const char* text;
    bool applied;
    LogType line;
    const char* message;
  };
  // Text that is not an object is refused as a whole with an error. One bad value inside an object
  // is skipped with a warning, and the file still counts as applied.
  const Case cases[] = {
      {"{ not json", false, LogType::Error, "is not a JSON object; the settings stay as they are."},
      {"[1, 2]", false, LogType::Error, "is not a JSON object; the settings stay as they are."},
      {R"({"interstitial": {"fillRate": 2}})", true, LogType::Warning, "\"interstitial.fillRate\": out of range, the default is kept"},
      {R"({"seed": "seven"})", true, LogType::Warning, "\"seed\": not a number, the default is kept"},
      {R"({"placementCaps": {"a": -1}})", true, LogType::Warning, "\"placementCaps.a\": not a count of shows, ignored"},
  };
  for (const Case& c : cases) {
    // Puts the defaults back, so that a value left by the previous case can't pass for one that
    // was kept.
    LevelPlaySimulation::Reset();
    log.Clear();
    WriteSettings(c.text);
    EXPECT_EQ(LevelPlaySimulation::LoadSettingsFile(SettingsPath()), c.applied) << c.text;
    const auto lines = log.Messages(c.line);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    // Searched for as a part, since the full message has more text around it.
    EXPECT_NE(lines.front().find(c.message), std::string::npos) << lines.front();
    const auto settings = LevelPlaySimulation::Settings();
    // The defaults, checked for all cases alike: a fill rate of 1, seed 1 and no caps.
    EXPECT_DOUBLE_EQ(settings.interstitial.fillRate, 1.0) << c.text;
    EXPECT_EQ(settings.seed, 1u) << c.text;
    EXPECT_TRUE(settings.placementCaps.empty()) << c.text;
  }
  log.Clear();
  // A missing file is an error as well, and loading returns false.
  EXPECT_FALSE(LevelPlaySimulation::LoadSettingsFile((directory.Path() / "missing.json").string()));
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

}  // namespace
