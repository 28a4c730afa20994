/*
 * Drives the analytics calls the way a game does and checks what comes out in three places: the
 * in-memory event records, the JSON lines of the events file, and the log. An event passes the
 * initialization and submission checks and then validation; one that is refused leaves a warning
 * and neither a record nor a line. The session start is written to the file but is not among the
 * records, so the file runs one line ahead of them. The SDK's state is static, so the fixture
 * resets it around each test, and tests change the settings by copying them out, editing the copy
 * and setting it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Application.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace {

using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using GameAnalyticsSDK::GameAnalytics;
using GameAnalyticsSDK::GameAnalyticsEvent;
using GameAnalyticsSDK::GameAnalyticsSimulation;
using GameAnalyticsSDK::GAProgressionStatus;
using GameAnalyticsSDK::GAResourceFlowType;
using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;
using ::Engine::LogType;

// The SDK as a process starts it, with the persistent-data directory in a fresh folder.
class GameAnalyticsFixture : public ::testing::Test {
 protected:
  // The data directory and the simulation are shared by the whole process, while the fixture
  // object is new for each test. Both are therefore set here and put back in TearDown.
  void SetUp() override {
    ::Engine::Application::SetPersistentDataPath(directory.Path().string());
    GameAnalyticsSimulation::Reset();
  }
  void TearDown() override {
    // Without this reset, a test that initialized the SDK or changed its settings would hand that
    // state to whatever runs next in the process.
    GameAnalyticsSimulation::Reset();
    ::Engine::Application::SetPersistentDataPath("");
  }

  // The events file's lines, parsed, without the device clock.
  std::vector<nlohmann::json> FileLines() const {
    std::vector<nlohmann::json> lines;
    // A file that does not exist opens as a failed stream, so the loop ends at once and the result
    // is empty. A missing file and an empty one look alike here; a test that cares asks the file
    // system.
    std::ifstream in(directory.Path() / GameAnalyticsSimulation::EventsFileName);
    for (std::string line; std::getline(in, line);) {
      // A line that is not valid JSON makes parse throw, which fails the running test.
      auto parsed = nlohmann::json::parse(line);
      // The time differs from run to run. Checking that it is there and then erasing it lets the
      // tests compare whole objects for equality.
      EXPECT_TRUE(parsed.contains("client_ts")) << line;
      parsed.erase("client_ts");
      lines.push_back(std::move(parsed));
    }
    return lines;
  }

  static void InitializeQuietly() {
    GameAnalytics::Initialize();
    // A failing ASSERT returns from this helper only, and the test that called it carries on. The
    // macro also requires the helper to return void.
    ASSERT_TRUE(GameAnalytics::IsInitialized());
  }

  // Declared before the log and built with the fixture, so the folder exists by the time SetUp
  // hands out its path.
  Velmarin::Testing::TempDirectory directory;
  Velmarin::Testing::LogCapture log;
};

// ---- Initialization ----------------------------------------------------------------------------

TEST_F(GameAnalyticsFixture, EventsBeforeInitializationAreDroppedWithAWarning) {
  // One call of each kind, because the warning names the kind. All the arguments are of a sort
  // that would pass validation later, so the missing initialization is the only ground for
  // dropping them.
  GameAnalytics::NewDesignEvent("last_bullet_rewarded:button_shown", 2);
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "New_Input", "Level_1", "Level_Progress");
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 5, "looting", "on_level");
  GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::Interstitial, "tarn", "between_levels");

  EXPECT_EQ(log.Messages(LogType::Warning),
            (std::vector<std::string>{"GameAnalytics: Design event dropped: the SDK is not initialized.",
                                      "GameAnalytics: Progression event dropped: the SDK is not initialized.",
                                      "GameAnalytics: Resource event dropped: the SDK is not initialized.",
                                      "GameAnalytics: Ad event dropped: the SDK is not initialized."}));
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
  EXPECT_FALSE(std::filesystem::exists(GameAnalyticsSimulation::EventsFilePath()));

  // Nothing was queued: initializing later sends only the session start.
  InitializeQuietly();
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
  // The braces build a vector with one element: the library reads a list of pairs that start with
  // a string as one object. Session number 1 also shows that Reset starts the count afresh.
  EXPECT_EQ(FileLines(), (std::vector<nlohmann::json>{{{"category", "user"}, {"session_num", 1}}}));
}

TEST_F(GameAnalyticsFixture, InitializeStartsOneSessionAndWarnsWhenCalledAgain) {
  GameAnalytics::Initialize();
  GameAnalytics::Initialize();
  EXPECT_TRUE(GameAnalytics::IsInitialized());
  EXPECT_TRUE(log.Contains(LogType::Log, "GameAnalytics: Session 1 started."));
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{"GameAnalytics: Initialize was called again; the SDK is already initialized."});
  // A second session would have added a second line to the file.
  EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(GameAnalyticsFixture, AFailingInitializationLeavesTheSdkOffUntilItSucceeds) {
  // This is a copy, so editing it changes nothing until SetSettings is called. The same copy is
  // edited again below to let the second attempt succeed.
  auto settings = GameAnalyticsSimulation::Settings();
  settings.initializationFails = true;
  GameAnalyticsSimulation::SetSettings(settings);

  GameAnalytics::Initialize();
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  // A refused start is logged as an error, while dropped events are warnings.
  EXPECT_EQ(log.Messages(LogType::Error),
            std::vector<std::string>{"GameAnalytics: Initialize failed: the game key and secret key were refused."});
  GameAnalytics::NewDesignEvent("restart");
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());

  settings.initializationFails = false;
  GameAnalyticsSimulation::SetSettings(settings);
  GameAnalytics::Initialize();
  GameAnalytics::NewDesignEvent("restart");
  // The count is 1 and not 2: the event sent while the SDK was off was dropped for good, not held
  // back until the start succeeded.
  EXPECT_EQ(GameAnalyticsSimulation::Events().size(), 1u);
}

TEST_F(GameAnalyticsFixture, DisabledSubmissionDropsEventsWithAWarning) {
  InitializeQuietly();
  // Submission is switched off after the start, so the session line is already in the file and the
  // new setting has to act on the next event.
  auto settings = GameAnalyticsSimulation::Settings();
  settings.enabled = false;
  GameAnalyticsSimulation::SetSettings(settings);

  GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "tarn", "last_bullet");
  EXPECT_TRUE(log.Contains(LogType::Warning, "GameAnalytics: Ad event dropped: event submission is disabled."));
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
  EXPECT_EQ(FileLines().size(), 1u);  // the session start only
}

// ---- Sent events: the record and the line of each kind ---------------------------------------------

TEST_F(GameAnalyticsFixture, EachKindIsKeptInOrderAndWrittenAsOneJsonLine) {
  InitializeQuietly();
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "New_Input", "Level_10", "Level_Progress");
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "New_Input", "Level_10", "Level_Progress", 140);
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 12.5f, "looting", "on_level");
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 100, "upgrade0", "up_Fire_Rate");
  GameAnalytics::NewDesignEvent("last_bullet_rewarded:button_clicked", 0.1f);
  GameAnalytics::NewDesignEvent("win_and_restart:Level_10");
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "tarn", "last_bullet");
  GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::Interstitial, "tarn", "between_levels");

  const auto events = GameAnalyticsSimulation::Events();
  // The checks below index up to 6, so a short list has to stop the test here and not read past
  // the end.
  ASSERT_EQ(events.size(), 8u);

  EXPECT_EQ(events[0].kind, Kind::Progression);
  EXPECT_EQ(events[0].progressionStatus, GAProgressionStatus::Start);
  EXPECT_EQ(events[0].progression02, "Level_10");
  // No score was passed, and a Start carries no attempt number, so both stay unset. The Complete
  // that follows has 140 and attempt 1.
  EXPECT_FALSE(events[0].score.has_value());
  EXPECT_FALSE(events[0].attemptNum.has_value());
  EXPECT_EQ(events[1].score, 140);
  EXPECT_EQ(events[1].attemptNum, 1);

  EXPECT_EQ(events[3].kind, Kind::Resource);
  EXPECT_EQ(events[3].flowType, GAResourceFlowType::Sink);
  EXPECT_EQ(events[3].currency, "coins");
  // The record keeps the amount as it was passed, 100, and the flow type tells the direction. The
  // sign is applied in the written line, where this Sink appears as -100.
  EXPECT_EQ(events[3].amount, 100.0f);
  EXPECT_EQ(events[3].itemType, "upgrade0");
  EXPECT_EQ(events[3].itemId, "up_Fire_Rate");

  EXPECT_EQ(events[4].kind, Kind::Design);
  // The record holds the float itself. The file has to hold a number that reads back as the double
  // 0.1; the float widened to a double would be about 0.10000000149 and fail the comparison below.
  EXPECT_EQ(events[4].value, 0.1f);
  EXPECT_FALSE(events[5].value.has_value());

  EXPECT_EQ(events[6].kind, Kind::Ad);
  EXPECT_EQ(events[6].adAction, GAAdAction::FailedShow);
  EXPECT_EQ(events[6].adType, GAAdType::RewardedVideo);
  EXPECT_EQ(events[6].adSdkName, "tarn");
  EXPECT_EQ(events[6].adPlacement, "last_bullet");

  using J = nlohmann::json;
  // One entry more than the records: the session start comes first, so record n is line n + 1.
  const std::vector<J> expected{
      {{"category", "user"}, {"session_num", 1}},
      {{"category", "progression"}, {"event_id", "Start:New_Input:Level_10:Level_Progress"}, {"session_num", 1}},
      {{"category", "progression"},
       {"event_id", "Complete:New_Input:Level_10:Level_Progress"},
       {"score", 140},
       {"attempt_num", 1},
       {"session_num", 1}},
      {{"category", "resource"}, {"event_id", "Source:coins:looting:on_level"}, {"amount", 12.5}, {"session_num", 1}},
      {{"category", "resource"}, {"event_id", "Sink:coins:upgrade0:up_Fire_Rate"}, {"amount", -100.0}, {"session_num", 1}},
      {{"category", "design"}, {"event_id", "last_bullet_rewarded:button_clicked"}, {"value", 0.1}, {"session_num", 1}},
      {{"category", "design"}, {"event_id", "win_and_restart:Level_10"}, {"session_num", 1}},
      {{"category", "ads"},
       {"ad_action", "failed_show"},
       {"ad_type", "rewarded_video"},
       {"ad_sdk_name", "tarn"},
       {"ad_placement", "last_bullet"},
       {"session_num", 1}},
      {{"category", "ads"},
       {"ad_action", "reward_received"},
       {"ad_type", "interstitial"},
       {"ad_sdk_name", "tarn"},
       {"ad_placement", "between_levels"},
       {"session_num", 1}},
  };
  // Whole objects are compared, so a key too many fails as much as one missing. That is how the
  // absent score, attempt number and value of the plain events are checked in the file.
  EXPECT_EQ(FileLines(), expected);
  // Each record keeps the line it sent.
  EXPECT_EQ(J::parse(events[2].json).at("event_id"), "Source:coins:looting:on_level");
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST_F(GameAnalyticsFixture, AttemptsCountCompleteAndFailUntilTheProgressionIsCompleted) {
  InitializeQuietly();
  // Every call passes a score of 0, the Start calls too, so the score is not what decides whether
  // an attempt number is set.
  const auto send = [](GAProgressionStatus status, const char* level) {
    GameAnalytics::NewProgressionEvent(status, "New_Input", level, "Level_Progress", 0);
  };
  send(GAProgressionStatus::Start, "Level_1");
  send(GAProgressionStatus::Fail, "Level_1");
  send(GAProgressionStatus::Start, "Level_1");
  send(GAProgressionStatus::Fail, "Level_1");
  send(GAProgressionStatus::Fail, "Level_2");
  send(GAProgressionStatus::Complete, "Level_1");
  send(GAProgressionStatus::Complete, "Level_1");

  std::vector<int> attempts;
  for (const auto& e : GameAnalyticsSimulation::Events())
    if (e.attemptNum) attempts.push_back(*e.attemptNum);
  // Traced: Level_1 fails as 1 and 2, Level_2 has its own count and fails as 1, Level_1 completes
  // as 3. Completing clears its count, so completing it once more is attempt 1. The two Start
  // calls add no number and do not clear the count.
  EXPECT_EQ(attempts, (std::vector<int>{1, 2, 1, 3, 1}));
}

TEST_F(GameAnalyticsFixture, PartsMayBeLeftOutFromTheEnd) {
  InitializeQuietly();
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "World_1", "", "");
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "World_1", "Level_3", "");
  const auto events = GameAnalyticsSimulation::Events();
  ASSERT_EQ(events.size(), 2u);
  // Empty trailing parts are dropped along with their separators, so the id does not end in a
  // colon.
  EXPECT_EQ(events[0].eventId, "Start:World_1");
  EXPECT_EQ(events[1].eventId, "Start:World_1:Level_3");
}

TEST_F(GameAnalyticsFixture, ClearEventsKeepsTheSessionAndTheFile) {
  InitializeQuietly();
  GameAnalytics::NewDesignEvent("restart");
  GameAnalyticsSimulation::ClearEvents();
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
  EXPECT_TRUE(GameAnalytics::IsInitialized());
  GameAnalytics::NewDesignEvent("restart");
  EXPECT_EQ(GameAnalyticsSimulation::Events().size(), 1u);
  // The session start and both design events: clearing empties the records in memory and leaves
  // the written line of the first event in place.
  EXPECT_EQ(FileLines().size(), 3u);
}

TEST_F(GameAnalyticsFixture, WithoutAPersistentDirectoryEventsAreKeptButNotWritten) {
  ::Engine::Application::SetPersistentDataPath("");
  // The path has to be emptied before the start, since the start itself writes the session line.
  InitializeQuietly();
  GameAnalytics::NewDesignEvent("restart");
  EXPECT_EQ(GameAnalyticsSimulation::EventsFilePath(), "");
  EXPECT_EQ(GameAnalyticsSimulation::Events().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / GameAnalyticsSimulation::EventsFileName));
  // Running without a directory is a supported mode, not an error, so it leaves no warning.
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

// ---- Validation --------------------------------------------------------------------------------

struct RejectedCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  // Held as a function so that the call runs inside the test, after initialization, and not while
  // the table is being built.
  std::function<void()> send;
  // The text after the "GameAnalytics: " prefix, which the test adds itself.
  std::string warning;
};

class GameAnalyticsRejects : public GameAnalyticsFixture, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(GameAnalyticsRejects, WithOneWarningAndNothingSent) {
  InitializeQuietly();
  // Starting the SDK logs its session message. It is removed so that the log can be compared
  // whole, which proves the warning is the one and only message.
  log.Clear();
  GetParam().send();
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"GameAnalytics: " + GetParam().warning});
  // The comparison above looks at texts of all log types, so the type needs its own check.
  EXPECT_EQ(log.Lines().at(0).type, LogType::Warning);
  EXPECT_TRUE(GameAnalyticsSimulation::Events().empty());
  EXPECT_EQ(FileLines().size(), 1u);
}

// Shared by the messages for progression parts, item ids and ad placements. Design ids have their
// own wording, since there the rule holds for each part between colons.
const std::string TextRule = "Must be 1 to 64 characters of letters, digits, blanks and - _ . ( ) ! ?.";

// The arguments around the bad one are valid, so the warning can be traced to a single rule. A
// message names the field and, where it helps, ends in the refused text or number. The function at
// the end turns the name of a case into the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameAnalyticsRejects,
    ::testing::Values(
        RejectedCase{"ProgressionUndefinedStatus",
                     [] { GameAnalytics::NewProgressionEvent(GAProgressionStatus::Undefined, "a", "b", "c"); },
                     "Validation fail - progression event - progressionStatus: Invalid progression status."},
        RejectedCase{"ProgressionWithoutFirstPart",
                     [] { GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "", "Level_1", ""); },
                     "Validation fail - progression event - progression01: Cannot be empty. Progressions are set as "
                     "01, 01+02 or 01+02+03."},
        RejectedCase{"ProgressionGap",
                     [] { GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "a", "", "c"); },
                     "Validation fail - progression event - progression02: Cannot be empty when progression03 is set."},
        RejectedCase{"ProgressionBadCharacter",
                     [] {
                       // The apostrophe is the one character outside the permitted set.
                       GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "New_Input", "Level_1",
                                                          "up_Fire's_Rate", 1);
                     },
                     "Validation fail - progression event - progression03: " + TextRule + " String: up_Fire's_Rate"},
        RejectedCase{"ProgressionPartTooLong",
                     [] {
                       // One character over the limit of 64.
                       GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, std::string(65, 'a'), "", "");
                     },
                     "Validation fail - progression event - progression01: " + TextRule + " String: " +
                         std::string(65, 'a')},
        RejectedCase{"ResourceUndefinedFlow",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Undefined, "coins", 1, "looting", "x"); },
                     "Validation fail - resource event - flowType: Invalid flow type."},
        RejectedCase{"ResourceMissingCurrency",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "", 1, "looting", "x"); },
                     "Validation fail - resource event - currency: Cannot be empty."},
        RejectedCase{"ResourceUnknownCurrency",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "gems", 1, "looting", "x"); },
                     "Validation fail - resource event - currency: Not found in the list of available resource "
                     "currencies. String: gems"},
        RejectedCase{"ResourceZeroAmount",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 0, "looting", "on_level"); },
                     "Validation fail - resource event - amount: Cannot be 0, negative or not a number. Value: 0"},
        RejectedCase{"ResourceNegativeAmount",
                     [] {
                       // Spending is expressed by the flow type Sink and a positive amount, so a
                       // negative one is refused even though the written line of a Sink is
                       // negative.
                       GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", -100, "looting", "on_level");
                     },
                     "Validation fail - resource event - amount: Cannot be 0, negative or not a number. Value: -100"},
        RejectedCase{"ResourceNaNAmount",
                     [] {
                       // NaN compares false with everything, so a test for amounts of 0 or less
                       // would let it through. It needs a check of its own.
                       GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins",
                                                       std::numeric_limits<float>::quiet_NaN(), "upgrade0", "x");
                     },
                     "Validation fail - resource event - amount: Cannot be 0, negative or not a number. Value: NaN"},
        RejectedCase{"ResourceUnknownItemType",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 5, "shop", "x"); },
                     "Validation fail - resource event - itemType: Not found in the list of available resource item "
                     "types. String: shop"},
        RejectedCase{"ResourceEmptyItemId",
                     [] { GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 5, "upgrade0", ""); },
                     "Validation fail - resource event - itemId: " + TextRule + " String: "},
        RejectedCase{"DesignEmptyId", [] { GameAnalytics::NewDesignEvent(""); },
                     "Validation fail - design event - eventId: Must be 1 to 5 parts separated by \":\", each 1 to 64 "
                     "characters of letters, digits, blanks and - _ . ( ) ! ?. String: "},
        RejectedCase{"DesignEmptyPart", [] { GameAnalytics::NewDesignEvent("win_and_restart::Level_1"); },
                     "Validation fail - design event - eventId: Must be 1 to 5 parts separated by \":\", each 1 to 64 "
                     "characters of letters, digits, blanks and - _ . ( ) ! ?. String: win_and_restart::Level_1"},
        RejectedCase{"DesignSixParts", [] { GameAnalytics::NewDesignEvent("a:b:c:d:e:f", 1); },
                     "Validation fail - design event - eventId: Must be 1 to 5 parts separated by \":\", each 1 to 64 "
                     "characters of letters, digits, blanks and - _ . ( ) ! ?. String: a:b:c:d:e:f"},
        RejectedCase{"DesignInfiniteValue",
                     [] { GameAnalytics::NewDesignEvent("a", std::numeric_limits<float>::infinity()); },
                     "Validation fail - design event - value: Must be a finite number. Value: Infinity"},
        RejectedCase{"AdUndefinedAction",
                     [] { GameAnalytics::NewAdEvent(GAAdAction::Undefined, GAAdType::Interstitial, "tarn", "p"); },
                     "Validation fail - ad event - adAction: Invalid ad action."},
        RejectedCase{"AdUndefinedType",
                     [] { GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Undefined, "tarn", "p"); },
                     "Validation fail - ad event - adType: Invalid ad type."},
        RejectedCase{"AdUpperCaseSdkName",
                     [] { GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Tarn", "p"); },
                     "Validation fail - ad event - adSdkName: Must be lower-case letters, digits and _. String: Tarn"},
        RejectedCase{"AdEmptyPlacement",
                     [] { GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "tarn", ""); },
                     "Validation fail - ad event - adPlacement: " + TextRule + " String: "}),
    [](const ::testing::TestParamInfo<RejectedCase>& test) { return std::string(test.param.name); });

TEST_F(GameAnalyticsFixture, ConfiguredCurrenciesAndItemTypesDecideWhatResourcesPass) {
  InitializeQuietly();
  auto settings = GameAnalyticsSimulation::Settings();
  // The lists are replaced, not extended: coins and looting passed before and no longer do.
  settings.resourceCurrencies = {"gems"};
  settings.resourceItemTypes = {"shop"};
  GameAnalyticsSimulation::SetSettings(settings);

  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "gems", 3, "shop", "daily");
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 3, "looting", "on_level");
  ASSERT_EQ(GameAnalyticsSimulation::Events().size(), 1u);
  EXPECT_EQ(GameAnalyticsSimulation::Events()[0].eventId, "Source:gems:shop:daily");
  // The second event has both an unknown currency and an unknown item type but leaves one warning,
  // so validation stops at the first rule that is broken.
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
}

}  // namespace
