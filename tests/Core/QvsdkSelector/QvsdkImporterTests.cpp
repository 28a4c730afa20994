// The default selector's remote settings: which remote value wins, how texts are read
// (invariant culture, bad values), and the importer's fetch and wait.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Plenwarter/QvsdkSelector/InvariantNumber.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkRemoteSettings.h"
#include "Platform/Runtime/Globalization/CultureInfo.h"
#include "tests/Core/QvsdkSelector/QvsdkTestSupport.h"

namespace Velmarin::Advertisements::QvsdkTesting {

using Selectors::InvariantNumber;
using Selectors::QvsdkAdFormat;
using Selectors::QvsdkRemoteSettings;
using Selectors::QvsdkSelectorAdUnitConfig;
using Selectors::QvsdkSelectorConfigNode;
using RemoteValues = QvsdkRemoteSettings::RemoteValues;

namespace {

// An empty list gives no keys at all, which is a different case from a key whose text is empty:
// the first lets the second key be tried, the second blocks it.
RemoteValues Values(std::vector<std::pair<std::string, std::string>> entries) {
  RemoteValues values;
  for (auto& [key, value] : entries) values.Add(key, value);
  return values;
}

// Settings that differ from every value the table writes.
QvsdkSelectorAdUnitConfig Initial() {
  // mediationTimeout and retryCount keep their defaults here, so the table test can check that
  // Apply leaves them at 15000 and 3.
  QvsdkSelectorAdUnitConfig settings;
  settings.cpAdInterval = 7;
  settings.crossPromoMaxNumber = 9;
  settings.crossPromoPossibleFirst = true;
  settings.revenueThreshold = 1.5;
  return settings;
}

}  // namespace

// ---- Which value wins

struct RemoteCase {
  const char* name;
  // The result type that picks the format, and with it the set of keys that are looked at.
  const System::Type* format;
  std::vector<std::pair<std::string, std::string>> values;
  // From here on come the settings expected after Apply. A value equal to the one in Initial (7,
  // 9, true, 1.5) says that the setting was left alone.
  int cpAdInterval;
  int crossPromoMaxNumber;
  // A key that is present always decides this flag: "true" in any letter case sets it, and other
  // text clears it, so "yes" and the empty text both give false.
  bool crossPromoPossibleFirst;
  // Only finite numbers are taken. "1,000.5" gives 1000.5 and "-2" is kept, while "0.5,1", "NaN"
  // and "Infinity" leave 1.5 in place.
  double revenueThreshold;
};

// Lets a failing row be printed by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const RemoteCase& remoteCase) { return os << remoteCase.name; }

class QvsdkRemoteSettingsTest : public QvsdkTest, public ::testing::WithParamInterface<RemoteCase> {};

// Where a setting has two keys, the first one present decides, even when its text is unusable.
// With CPRewardedInterval "abc" and YorlRewardedInterval "2" the interval stays 7; only when the
// CP key is absent does the 2 get written.
TEST_P(QvsdkRemoteSettingsTest, WritesTheWinningValues) {
  const RemoteCase& c = GetParam();
  // A comma-decimal device culture changes nothing: numbers are read with the invariant one.
  System::Globalization::CultureInfo::SetCurrentCulture(System::Globalization::CultureInfo("de-DE"));
  QvsdkSelectorAdUnitConfig settings = Initial();
  // The lookup answers a pointer, so it is asserted before the loop and the call below dereference
  // it.
  const QvsdkAdFormat* format = QvsdkAdFormat::Of(*c.format);
  ASSERT_NE(format, nullptr);
  // A row that sets the possible-first flag starts from the other value, so the change shows.
  for (const auto& [key, value] : c.values) {
    // A format without this setting has an empty key name, and the first test keeps such a format
    // out. The banner row with CpBannerPossibleFirst "false" thus starts from true and must end at
    // true.
    if (!format->possibleFirstKey.empty() && key == format->possibleFirstKey) {
      // For example, PossibleFirstLowerCase expects true, which is also the initial value.
      // Starting from false makes the row fail if Apply ignores the key.
      settings.crossPromoPossibleFirst = !c.crossPromoPossibleFirst;
    }
  }
  // The last two arguments are names for the log lines: the importer that speaks and the result
  // type the value was set for.
  QvsdkRemoteSettings::Apply(*format, settings, Values(c.values), "QvsdkFirebaseConfigurationImporter`1", c.format->Name());
  // Put back right after the call, so the checks and later tests do not run under the
  // comma-decimal culture.
  System::Globalization::CultureInfo::SetCurrentCulture(System::Globalization::CultureInfo());
  EXPECT_EQ(settings.cpAdInterval, c.cpAdInterval);
  EXPECT_EQ(settings.crossPromoMaxNumber, c.crossPromoMaxNumber);
  EXPECT_EQ(settings.crossPromoPossibleFirst, c.crossPromoPossibleFirst);
  // The threshold comes from parsed text, so a few units in the last place are tolerated here,
  // unlike for the integers.
  EXPECT_DOUBLE_EQ(settings.revenueThreshold, c.revenueThreshold);
  // Settings that are not remote stay.
  EXPECT_EQ(settings.mediationTimeout, 15000);
  EXPECT_EQ(settings.retryCount, 3);
}

// The pointers give the table rows short names for the formats. App-open has no row.
const System::Type* const Rewarded = &System::Type::Of<IRewardedAdResult>();
const System::Type* const Interstitial = &System::Type::Of<IInterstitialAdResult>();
const System::Type* const Banner = &System::Type::Of<IBannerAdResult>();

INSTANTIATE_TEST_SUITE_P(
    Values, QvsdkRemoteSettingsTest,
    ::testing::Values(
        RemoteCase{"NothingPresent", Rewarded, {}, 7, 9, true, 1.5},
        RemoteCase{"FirstKeyWins", Rewarded, {{"YorlRewardedInterval", "2"}, {"CPRewardedInterval", "3"}}, 3, 9, true, 1.5},
        RemoteCase{"SecondKeyWhenFirstAbsent", Rewarded, {{"YorlRewardedInterval", "2"}}, 2, 9, true, 1.5},
        RemoteCase{"EmptyFirstKeyBlocksTheSecond", Rewarded, {{"CPRewardedInterval", ""}, {"YorlRewardedInterval", "2"}}, 7,
                   9, true, 1.5},
        RemoteCase{"NotANumberBlocksTheSecond", Rewarded, {{"CPRewardedInterval", "abc"}, {"YorlRewardedInterval", "2"}}, 7,
                   9, true, 1.5},
        RemoteCase{"DecimalIsNoInterval", Rewarded, {{"CPRewardedInterval", "2.5"}}, 7, 9, true, 1.5},
        RemoteCase{"OutOfRangeIsNoInterval", Rewarded, {{"CPRewardedInterval", "99999999999"}}, 7, 9, true, 1.5},
        RemoteCase{"NegativeIntervalKept", Rewarded, {{"CPRewardedInterval", "-1"}}, -1, 9, true, 1.5},
        RemoteCase{"BlanksAroundAnInteger", Rewarded, {{"CPRewardedInterval", " +4 "}}, 4, 9, true, 1.5},
        RemoteCase{"MaxNumberSecondKey", Rewarded, {{"YorlRewardedMaxNumber", "5"}}, 7, 5, true, 1.5},
        RemoteCase{"MaxNumberFirstKey", Rewarded, {{"CPRewardedMaxNumber", "0"}, {"YorlRewardedMaxNumber", "5"}}, 7, 0, true,
                   1.5},
        RemoteCase{"PossibleFirstLowerCase", Rewarded, {{"CpRewardedPossibleFirst", "true"}}, 7, 9, true, 1.5},
        RemoteCase{"PossibleFirstOtherTextClears", Rewarded, {{"CpRewardedPossibleFirst", "yes"}}, 7, 9, false, 1.5},
        RemoteCase{"PossibleFirstEmptyClears", Rewarded, {{"CpRewardedPossibleFirst", ""}}, 7, 9, false, 1.5},
        RemoteCase{"InterstitialPossibleFirstMixedCase", Interstitial, {{"CpInterstitialPossibleFirst", "True"}}, 7, 9, true,
                   1.5},
        RemoteCase{"InterstitialPossibleFirstUpperCase", Interstitial, {{"CpInterstitialPossibleFirst", "TRUE"}}, 7, 9, true,
                   1.5},
        RemoteCase{"InterstitialPossibleFirstFalse", Interstitial, {{"CpInterstitialPossibleFirst", "FALSE"}}, 7, 9, false,
                   1.5},
        RemoteCase{"InterstitialKeysOnly", Interstitial,
                   {{"CPRewardedInterval", "1"}, {"YorlInterstitialInterval", "4"}, {"CPInterstitialMaxNumber", "2"}}, 4, 2, true,
                   1.5},
        RemoteCase{"BannerHasNoPossibleFirst", Banner,
                   {{"CpBannerPossibleFirst", "false"}, {"CpRewardedPossibleFirst", "false"}, {"CPBannerInterval", "6"}}, 6, 9,
                   true, 1.5},
        RemoteCase{"ThresholdWithDecimalPoint", Rewarded, {{"MediationRewardedRevenueThreshold", "0.5"}}, 7, 9, true, 0.5},
        RemoteCase{"ThresholdWithGroupSeparator", Rewarded, {{"MediationRewardedRevenueThreshold", "1,000.5"}}, 7, 9, true,
                   1000.5},
        RemoteCase{"ThresholdWithExponent", Rewarded, {{"MediationRewardedRevenueThreshold", "2.5e-1"}}, 7, 9, true, 0.25},
        RemoteCase{"ThresholdCommaDecimalRefused", Rewarded, {{"MediationRewardedRevenueThreshold", "0.5,1"}}, 7, 9, true, 1.5},
        RemoteCase{"ThresholdEmptyIgnored", Rewarded, {{"MediationRewardedRevenueThreshold", ""}}, 7, 9, true, 1.5},
        RemoteCase{"ThresholdNotANumber", Rewarded, {{"MediationRewardedRevenueThreshold", "five"}}, 7, 9, true, 1.5},
        RemoteCase{"ThresholdNaNRefused", Rewarded, {{"MediationRewardedRevenueThreshold", "NaN"}}, 7, 9, true, 1.5},
        RemoteCase{"ThresholdInfinityRefused", Rewarded, {{"MediationRewardedRevenueThreshold", "Infinity"}}, 7, 9, true, 1.5},
        RemoteCase{"NegativeThresholdKeptAsNoFloor", Rewarded, {{"MediationRewardedRevenueThreshold", "-2"}}, 7, 9, true, -2},
        RemoteCase{"BannerThreshold", Banner, {{"MediationBannerRevenueThreshold", "3"}}, 7, 9, true, 3}),
    [](const ::testing::TestParamInfo<RemoteCase>& param) { return std::string(param.param.name); });

// An empty text and a malformed one both leave the setting unchanged, but only the malformed one
// is worth an error. The three keys cover a bad integer, an empty integer and a number that parses
// yet is not finite.
TEST_F(QvsdkTest, ABadRemoteValueIsLoggedAsAnErrorAndAnEmptyOneIsNot) {
  QvsdkSelectorAdUnitConfig settings = Initial();
  QvsdkRemoteSettings::Apply(*QvsdkAdFormat::Of(System::Type::Of<IRewardedAdResult>()), settings,
                             Values({{"CPRewardedInterval", "abc"},
                                     {"CPRewardedMaxNumber", ""},
                                     {"MediationRewardedRevenueThreshold", "NaN"}}),
                             "QvsdkFirebaseConfigurationImporter`1", "IRewardedAdResult");
  // The complete list of errors is compared, so a line about the empty CPRewardedMaxNumber would
  // fail the test. The order is also fixed: the interval is reported before the threshold.
  EXPECT_EQ(log_.Messages(::Engine::LogType::Error),
            (std::vector<std::string>{
                "[QvsdkFirebaseConfigurationImporter`1] Remote value of CPRewardedInterval is not a whole number: 'abc', the "
                "setting is left unchanged.",
                "[QvsdkFirebaseConfigurationImporter`1] Remote value of MediationRewardedRevenueThreshold is not a finite "
                "number: 'NaN', the setting is left unchanged."}));
}

TEST(InvariantNumberTest, ReadsTheInvariantFormsAndRefusesTheRest) {
  struct Case {
    // No value means that the text must be refused.
    const char* text;
    std::optional<double> value;
  };
  // Commas are skipped before the decimal point whatever the group size, so "0,5.0" reads as 05.0
  // and gives 5, but ",5" is refused because no digit comes first. Overflow is not a refusal here:
  // "1e400" gives infinity, and it is Apply that turns down values that are not finite. "1e-400"
  // underflows to 0.
  const Case doubles[] = {{"0.5", 0.5},   {" -1.25 ", -1.25}, {".5", 0.5},      {"5.", 5.0},       {"1e3", 1000.0},
                          {"1E+2", 100.0}, {"12,345", 12345.0}, {"", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
                          {"0,5.0", 5.0},  {"1.2.3", std::nullopt}, {",5", std::nullopt}, {"0x10", std::nullopt},
                          {"1e400", INFINITY}, {"1e-400", 0.0}};
  for (const Case& c : doubles) {
    SCOPED_TRACE(c.text);
    // 42 marks an untouched output: a refused text must leave the caller's variable as it was,
    // which the value_or(42) below checks.
    double value = 42;
    EXPECT_EQ(InvariantNumber::TryParseDouble(c.text, value), c.value.has_value());
    EXPECT_EQ(value, c.value.value_or(42));
  }
  // Both ends of the 32-bit range are accepted, and 2147483648, one above the top, is refused
  // instead of wrapping round. Blanks, tabs and line ends may surround the number but not separate
  // sign and digits, and the comma that the double reader accepts is refused here.
  const std::pair<const char*, std::optional<int>> integers[] = {
      {"12", 12},          {"-2147483648", -2147483648}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {"- 1", std::nullopt}, {"1,000", std::nullopt},     {"+0", 0},                  {"\t3\n", 3}};
  for (const auto& [text, expected] : integers) {
    SCOPED_TRACE(text);
    int value = 42;
    EXPECT_EQ(InvariantNumber::TryParseInt32(text, value), expected.has_value());
    EXPECT_EQ(value, expected.value_or(42));
  }
}

// ---- The importer

TEST_F(QvsdkTest, AFormatWithoutEntryImportsNothingAndNeverWaits) {
  // The selector makes default settings for itself when the node has no entry, but the importer
  // has no node entry to write to and so stays idle.
  const auto selector = MakeSelector(NodeWith(std::nullopt));
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  EXPECT_EQ(remote_->fetches, 0);
  // No listener is left either, so a back end that becomes ready later does not start a fetch for
  // this format.
  EXPECT_EQ(remote_->InitializedListeners(), 0u);
  EXPECT_TRUE(InfoContains("[QvsdkFirebaseConfigurationImporter`1] AdUnitConfig is null.")) << Dump();
}

TEST_F(QvsdkTest, WithoutARemoteConfigurationServiceNothingWaits) {
  // Set before the selector is made, because the importer looks for the service while the selector
  // is being built.
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(QvsdkSelectorAdUnitConfig{}));
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
}

TEST_F(QvsdkTest, ImportIsSwitchedOffByTheNode) {
  auto node = NodeWith(QvsdkSelectorAdUnitConfig{});
  node->importFirebaseConfig = false;
  // An initialized back end would be fetched at once, so zero fetches can only come from the
  // switch in the node.
  remote_->remoteInitialized = true;
  const auto selector = MakeSelector(node);
  EXPECT_EQ(remote_->fetches, 0);
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
}

TEST_F(QvsdkTest, AnInitializedBackEndIsFetchedAtOnceAndItsValuesReachTheSharedEntry) {
  remote_->remoteInitialized = true;
  const auto node = NodeWith(QvsdkSelectorAdUnitConfig{});
  const auto selector = MakeSelector(node);
  // Building the selector is enough to start the fetch; no selection has been asked for.
  EXPECT_EQ(remote_->fetches, 1);
  // The double holds the request open until Answer is called, so the wait can be seen before and
  // after.
  EXPECT_TRUE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  remote_->Answer(Values({{"CPRewardedInterval", "3"}, {"CpRewardedPossibleFirst", "false"}}));
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  // The value is read through the node and not through the selector, which shows that every holder
  // of the shared entry sees it.
  EXPECT_EQ(node->rewardedVideoConfiguration->cpAdInterval, 3);
  EXPECT_EQ(selector->AdUnitConfig(), node->rewardedVideoConfiguration);
  EXPECT_FALSE(selector->AdUnitConfig()->crossPromoPossibleFirst);
  EXPECT_TRUE(InfoContains("[QvsdkFirebaseConfigurationImporter`1] RemoteConfig fetched."));
  EXPECT_TRUE(InfoContains("[QvsdkFirebaseConfigurationImporter`1] CrossPromoAdInterval set from firebase for IRewardedAdResult 3."))
      << Dump();
}

TEST_F(QvsdkTest, ABackEndNotYetInitializedIsFetchedWhenItReportsIt) {
  const auto selector = MakeSelector(NodeWith(QvsdkSelectorAdUnitConfig{}));
  // The double starts out uninitialized, so the importer can only subscribe. It already counts as
  // waiting, although no fetch is under way.
  EXPECT_EQ(remote_->fetches, 0);
  EXPECT_TRUE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  remote_->ReportInitialized();
  EXPECT_EQ(remote_->fetches, 1);
  remote_->FailFetch();
  // A failed fetch only ends the wait.
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  // 0 is the default interval, so the failed fetch wrote nothing.
  EXPECT_EQ(selector->AdUnitConfig()->cpAdInterval, 0);
}

TEST_F(QvsdkTest, AnAnswerAfterTheSelectorIsGoneIsDropped) {
  remote_->remoteInitialized = true;
  const auto node = NodeWith(QvsdkSelectorAdUnitConfig{});
  auto selector = MakeSelector(node);
  // The fetch is still open when the selector and its importer go away, so the callback held by
  // the service outlives both.
  selector.reset();
  // The late callback must notice that its importer is gone and return without touching it; the
  // entry is still alive through node and would show a write.
  remote_->Answer(Values({{"CPRewardedInterval", "3"}}));
  EXPECT_EQ(node->rewardedVideoConfiguration->cpAdInterval, 0);
  // The importer's subscription left with it.
  auto waiting = std::make_shared<RemoteConfigDouble>();
  // A second double that is not initialized makes the next importer subscribe instead of fetch, so
  // there is a listener to count. The local pointer keeps the double reachable after the selector
  // is gone.
  remote_ = waiting;
  selector = MakeSelector(node);
  EXPECT_EQ(waiting->InitializedListeners(), 1u);
  selector.reset();
  // A subscription left behind would later call into a destroyed importer.
  EXPECT_EQ(waiting->InitializedListeners(), 0u);
}

TEST_F(QvsdkTest, AnAnswerFromAnotherThreadIsAppliedOnTheMainThread) {
  remote_->remoteInitialized = true;
  const auto node = NodeWith(QvsdkSelectorAdUnitConfig{});
  const auto selector = MakeSelector(node);
  // The answer is given completely on the worker, and the join makes its end certain before the
  // checks below. They can then read the entry without a race.
  std::thread worker([&] { remote_->Answer(Values({{"CPRewardedInterval", "5"}})); });
  worker.join();
  // Not applied before the main thread's next pump.
  EXPECT_EQ(node->rewardedVideoConfiguration->cpAdInterval, 0);
  // The wait ends together with the write, not when the answer arrives; otherwise a selection
  // could go on with the old values.
  EXPECT_TRUE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  // One frame is enough to run the work handed to the main thread.
  Frames(1);
  EXPECT_EQ(node->rewardedVideoConfiguration->cpAdInterval, 5);
  EXPECT_FALSE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
}

}  // namespace Velmarin::Advertisements::QvsdkTesting
