// The ladder machinery on its own: number reading, event-name forms, the widened float
// comparison, the start index from a stored total, unordered lists and remote purchase lists.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/BusinessLogic/IapRevenueTracking.h"
#include "Core/Modules/BusinessLogic/RevenueLadder.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::BusinessLogic {
namespace {

// LifetimeRevenue keeps its total in PlayerPrefs, so the store is emptied around each test to keep
// totals from leaking into the next one.
class RevenueLadderTest : public ::testing::Test {
 protected:
  void SetUp() override { ::Engine::PlayerPrefs::DeleteAll(); }
  void TearDown() override { ::Engine::PlayerPrefs::DeleteAll(); }

  // The thresholds reported while the total takes each revenue in turn.
  static std::vector<float> Walk(std::vector<float> ladder, const std::vector<double>& revenues,
                                 const char* key = "TEST_TOTAL") {
    // The calculator shares this total and takes its start position from it when constructed, so a
    // stored value must be set before Walk is called. Each call builds both anew, which acts as a
    // restart on the same key.
    auto total = std::make_shared<LifetimeRevenue>(key);
    ThresholdCalculator calculator(total, std::make_shared<ThresholdCalculatorConfiguration>(std::move(ladder), true));
    std::vector<float> reported;
    for (double revenue : revenues) {
      // The total has to grow first: the calculator is handed no revenue and compares its steps
      // with the shared total.
      total->Increase(revenue);
      calculator.CalculateThreshold([&](float t) { reported.push_back(t); });
    }
    return reported;
  }
};

TEST_F(RevenueLadderTest, ReadsRevenueNumbersWithoutGroupingSeparators) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"0.5", 0.5}, {" 0.25 ", 0.25}, {"+1.5", 1.5}, {"-2", -2.0}, {"1e-1", 0.1}, {"10", 10.0},
      // A comma is never a grouping separator: "0,5" is no number rather than 5.
      {"0,5", std::nullopt}, {"1,000", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
      {"0.5usd", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
  };
  // A refused text gives nullopt, not 0, so a caller can tell bad input from a real zero. An
  // accepted NaN would spoil a running total for good, since every later sum would be NaN too.
  for (const auto& c : cases) EXPECT_EQ(ParseRevenueNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(RevenueLadderTest, NamesThresholdsInTheThreeForms) {
  const struct {
    float threshold;
    const char* general;
    const char* twoDigits;
    const char* threeDigits;
  } cases[] = {
      {0.1f, "0_1", "0_10", "0_100"}, {0.5f, "0_5", "0_50", "0_500"}, {1.0f, "1", "1_00", "1"},
      {1.5f, "1_5", "1_50", "1_500"}, {4.99f, "4_99", "4_99", "4_990"}, {5.0f, "5", "5_00", "5"},
      {50.0f, "50", "50_00", "50"},
  };
  // The general form drops trailing zeros, the two-digit form always keeps both decimals, and the
  // three-digit form omits the fraction for whole numbers. The float nearest 4.99 is slightly
  // below it, so the digits must be rounded; cutting them off would give 4_98.
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralThresholdName(c.threshold), c.general) << c.threshold;
    EXPECT_EQ(TwoDigitThresholdName(c.threshold), c.twoDigits) << c.threshold;
    EXPECT_EQ(ThreeDigitThresholdName(c.threshold), c.threeDigits) << c.threshold;
  }
}

TEST_F(RevenueLadderTest, ReportsEachPassedThresholdOnceInAscendingOrder) {
  const std::vector<float> ladder{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f};
  const struct {
    const char* name;
    std::vector<double> revenues;
    std::vector<float> reported;
  } cases[] = {
      {"one impression passes two", {0.25}, {0.1f, 0.2f}},
      // 0.05 + 0.05 is 0.1 exactly, below the float 0.1 widened to double.
      {"exactly 0.1 has not passed 0.1", {0.05, 0.05}, {}},
      {"small steps", {0.06, 0.06, 0.1, 0.1}, {0.1f, 0.2f, 0.3f}},
      {"a jump passes everything once", {3.0, 1.0}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f}},
      {"zero revenue reports nothing", {0.0, 0.0}, {}},
  };
  // In "small steps" the totals are 0.06, 0.12, 0.22 and 0.32, so the last three calls report one
  // step each. The leading 0 is never reported, not even by zero revenue.
  for (const auto& c : cases) {
    ::Engine::PlayerPrefs::DeleteAll();
    // The cases share one key, so without the wipe above each would start from the total of the
    // case before.
    EXPECT_EQ(Walk(ladder, c.revenues), c.reported) << c.name;
  }
}

TEST_F(RevenueLadderTest, StoredTotalSetsTheStartSoNothingBelowItIsReportedAgain) {
  ::Engine::PlayerPrefs::SetString("TEST_TOTAL", "0.35");
  EXPECT_EQ(Walk({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, {0.01}), std::vector<float>{});
  // Increase writes the new total back as text, and the next Walk starts from this 0.36, reaching
  // 0.41.
  EXPECT_EQ(::Engine::PlayerPrefs::GetString("TEST_TOTAL"), "0.36");
  // The next step passes 0.4 only.
  EXPECT_EQ(Walk({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, {0.05}), std::vector<float>{0.4f});
}

TEST_F(RevenueLadderTest, UnreadableStoredTotalCountsAsZeroAndIsOverwritten) {
  for (const char* stored : {"garbage", "0,35", ""}) {
    ::Engine::PlayerPrefs::SetString("TEST_TOTAL", stored);
    LifetimeRevenue total("TEST_TOTAL");
    EXPECT_EQ(total.Revenue(), 0.0) << stored;
    total.Increase(0.5);
    // A second object reads the store again, which shows that the new total replaced the
    // unreadable text and was not merely held in memory.
    EXPECT_EQ(LifetimeRevenue("TEST_TOTAL").Revenue(), 0.5) << stored;
  }
}

TEST_F(RevenueLadderTest, DisabledLadderAdvancesWithoutReporting) {
  auto total = std::make_shared<LifetimeRevenue>("TEST_TOTAL");
  auto configuration = std::make_shared<ThresholdCalculatorConfiguration>(std::vector<float>{0.0f, 0.3f, 0.5f}, false);
  ThresholdCalculator calculator(total, configuration);
  std::vector<float> reported;
  // 0.4 passes 0.3 while events are off: the position moves on and the step is lost, not
  // postponed.
  total->Increase(0.4);
  calculator.CalculateThreshold([&](float t) { reported.push_back(t); });
  calculator.SetEventsEnabled(true);
  EXPECT_TRUE(configuration->eventsEnabled) << "the calculator switches the configuration's own object";
  // The total is 0.6 now, so only 0.5 is reported after switching on.
  total->Increase(0.2);
  calculator.CalculateThreshold([&](float t) { reported.push_back(t); });
  EXPECT_EQ(reported, std::vector<float>{0.5f});
  EXPECT_EQ(calculator.ActualThreshold(), 0.5f);
}

TEST_F(RevenueLadderTest, UnorderedLadderIsSortedSoTheReportsGoOn) {
  // Must exist before Walk builds the ladder, or the warning about the order would be missed.
  // Sorted, the steps are 0, 0.5, 1 and 2, and the totals 0.6, 1.2 and 2.2 pass one each.
  Velmarin::Testing::LogCapture log;
  // Walked as given, the 0.5 after 1 would stop the walk there for good.
  EXPECT_EQ(Walk({0.0f, 1.0f, 0.5f, 2.0f}, {0.6, 0.6, 1.0}), (std::vector<float>{0.5f, 1.0f, 2.0f}));
  EXPECT_EQ(log.Messages(::Engine::LogType::Warning).size(), 1u);
}

TEST_F(RevenueLadderTest, RemotePurchaseListKeepsPositiveNumbersAfterZero) {
  const struct {
    const char* text;
    std::vector<float> ladder;
  } cases[] = {
      {"1, 5,x,,-2,10", {0.0f, 1.0f, 5.0f, 10.0f}},
      {"", {0.0f}},
      {"0,abc", {0.0f}},
      {" 2.5 ,2.5", {0.0f, 2.5f, 2.5f}},
  };
  // The ladder begins with its own 0, so a listed 0 is dropped along with negative, empty and
  // unreadable entries. Duplicates stay, and one bad entry does not discard the rest.
  for (const auto& c : cases) EXPECT_EQ(IapRevenueTracking::ParseThresholdList(c.text), c.ladder) << c.text;
}

}  // namespace
}  // namespace Velmarin::BusinessLogic
