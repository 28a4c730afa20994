// The default selector: which provider a selection answers and how it tags cross-promotion,
// the counters kept from finished shows, the cycles, time-outs and cancellation, and the
// wait for remote values.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "tests/Core/QvsdkSelector/QvsdkTestSupport.h"

namespace Velmarin::Advertisements::QvsdkTesting {

using Selectors::QvsdkSelectorAdUnitConfig;
using Selectors::QvsdkSelectorConfigNode;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;

namespace {

// One second per provider, instead of the default 15, keeps the simulated time short. retryCount
// stays at its default of 3.
QvsdkSelectorAdUnitConfig Settings(int cpAdInterval, int maxNumber, bool possibleFirst, double threshold) {
  QvsdkSelectorAdUnitConfig settings;
  settings.mediationTimeout = 1000;
  settings.cpAdInterval = cpAdInterval;
  settings.crossPromoMaxNumber = maxNumber;
  settings.crossPromoPossibleFirst = possibleFirst;
  settings.revenueThreshold = threshold;
  return settings;
}

// Compares identity, not type. "other" makes an unexpected provider visible in the failure text
// instead of passing it off as one of the two.
std::string NameOf(const Provider& provider, const Provider& mediation, const Provider& crossPromo) {
  if (!provider) return "none";
  if (provider == mediation) return "mediation";
  if (provider == crossPromo) return "crosspromo";
  return "other";
}

}  // namespace

// ---- The scenario table

struct Scenario {
  const char* name;
  // How many mediation impressions bring cross-promotion to the front. With 3, history "MMM" puts
  // it first, while "MM" does not, and "MMMC" starts the count again. With 0 mediation stays
  // first. With -2 cross-promotion goes first from the start or, if possible-first is off, after
  // one mediation impression. With -1 mediation still goes first and cross-promotion is the
  // fallback, tagged pre-fill.
  int cpAdInterval;
  // The cap on successful cross-promotion shows, where 0 means no cap. With 2 and history "CC"
  // cross-promotion is neither preferred nor used as the fallback, so a mediation provider that is
  // never ready gives "none". The revenue floor can still choose it.
  int crossPromoMaxNumber;
  // Whether cross-promotion may appear before the first mediation impression. When false, a fresh
  // selector with a failing mediation provider answers "none"; after one 'M' the restriction is
  // gone.
  bool crossPromoPossibleFirst;
  // Compared with revenue per thousand impressions, while mediationRevenue is for one. 0.004
  // counts as 4 and falls below a floor of 5, and 0.006 counts as 6 and passes. Below the floor
  // cross-promotion is answered only if it gets ready; otherwise the mediation provider is still
  // used.
  double revenueThreshold;
  // Successful shows reported before the selection, in order: 'M' mediation, 'C' cross-promotion.
  const char* history;
  Script mediation;
  double mediationRevenue;
  // A capped mediation provider is passed over even though it gets ready, but it is still answered
  // when cross-promotion does not get ready.
  bool mediationCapped;
  Script crossPromo;
  // Ready before the selection starts, which an immediate selection can use without preparing
  // anything.
  bool crossPromoReadyBefore;
  bool immediate;
  // The answer in the words of NameOf: "mediation", "crosspromo" or "none".
  const char* expected;
  // The af_sub3 values in the order they are set; an empty list requires that no tag is set. After
  // a mediation impression the default interval of 0 gives no-fill where a fresh selector gives
  // internal-fill, and a fallback because of the revenue floor gives ecpm-fill.
  std::vector<std::string> tags;
};

std::ostream& operator<<(std::ostream& os, const Scenario& scenario) { return os << scenario.name; }

class QvsdkScenarioTest : public QvsdkTest, public ::testing::WithParamInterface<Scenario> {};

// The counters can only be moved through finished shows, so each row first replays its history,
// then arranges the providers and makes one selection.
TEST_P(QvsdkScenarioTest, AnswersAndTagsAsItsSettingsAndHistorySay) {
  const Scenario& s = GetParam();
  // Without a remote service there is no wait before the selection and the settings stay as the
  // row gives them.
  remoteAvailable_ = false;
  const auto selector =
      MakeSelector(NodeWith(Settings(s.cpAdInterval, s.crossPromoMaxNumber, s.crossPromoPossibleFirst, s.revenueThreshold)));
  // One character is one successful show, and an empty history runs no round. The cast gives both
  // branches of the conditional the same base type, without which it would not compile.
  for (const char* c = s.history; *c; ++c) Finish(*selector, *c == 'M' ? static_cast<TestProvider&>(*mediation_) : *crossPromo_);
  mediation_->script = s.mediation;
  mediation_->expectedRevenue = s.mediationRevenue;
  mediation_->capped = s.mediationCapped;
  crossPromo_->script = s.crossPromo;
  crossPromo_->ready = s.crossPromoReadyBefore;
  // Only what the selection itself does may count in the checks below.
  Journal().clear();

  const double start = Now();
  // Mediation is listed first in each row; the order in which the two are tried comes from the
  // settings and the history.
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", s.immediate, CancellationToken::None());
  RunUntilDone(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << Dump();
  EXPECT_EQ(NameOf(task.GetResult(), mediation_, crossPromo_), s.expected) << Dump();
  // The whole list is compared, so a second tag within one selection fails as well as a wrong one.
  EXPECT_EQ(JournalWith("af_sub3"), [&] {
    std::vector<std::string> tags;
    for (const auto& tag : s.tags) tags.push_back("crosspromo.af_sub3=" + tag);
    return tags;
  }()) << Dump();
  // In this case mediation is never ready, so waiting for it would take its full 1 s time-out.
  // Staying below 0.2 s shows that the wait was skipped, and the empty list shows that the ready
  // provider was not prepared again.
  if (s.immediate && std::string(s.expected) == "crosspromo") {
    // The ready fallback is answered without any wait.
    EXPECT_LT(Now() - start, 0.2);
    EXPECT_TRUE(JournalWith("crosspromo.Prepare").empty());
  }
}

// Settings: interval, max number, possible first, revenue floor.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, QvsdkScenarioTest,
    ::testing::Values(
        Scenario{"DefaultsFreshMediationReady", 0, 0, true, 0, "", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce, false,
                 false, "mediation", {"internal-fill"}},
        Scenario{"DefaultsAfterMediationImpression", 0, 0, true, 0, "M", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce,
                 false, false, "mediation", {"no-fill"}},
        Scenario{"DefaultsMediationNeverReadyFallsBack", 0, 0, true, 0, "", Script::Never, 0, false, Script::ReadyAtOnce, false,
                 false, "crosspromo", {"internal-fill"}},
        Scenario{"DefaultsNoFillFallback", 0, 0, true, 0, "M", Script::Never, 0, false, Script::ReadyAtOnce, false, false,
                 "crosspromo", {"no-fill"}},
        Scenario{"IntervalThreeReachedCrossPromoFirst", 3, 0, false, 0, "MMM", Script::ReadyAtOnce, 0, false,
                 Script::ReadyAtOnce, false, false, "crosspromo", {"internal-fill"}},
        Scenario{"IntervalThreeCounterResetByCrossPromo", 3, 0, false, 0, "MMMC", Script::ReadyAtOnce, 0, false,
                 Script::ReadyAtOnce, false, false, "mediation", {"internal-fill"}},
        Scenario{"IntervalThreeNotYetReached", 3, 0, false, 0, "MM", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce, false,
                 false, "mediation", {"internal-fill"}},
        Scenario{"IntervalThreeFreshFallbackAllowed", 3, 0, true, 0, "", Script::Never, 0, false, Script::ReadyAtOnce, false,
                 false, "crosspromo", {"internal-fill"}},
        Scenario{"IntervalThreeFreshFallbackNotAllowed", 3, 0, false, 0, "", Script::Never, 0, false, Script::ReadyAtOnce,
                 false, false, "none", {"internal-fill"}},
        Scenario{"MinusOneMediationFailsPreFill", -1, 0, true, 0, "", Script::Fails, 0, false, Script::ReadyAtOnce, false,
                 false, "crosspromo", {"pre-fill"}},
        Scenario{"MinusOneMediationReadyUntagged", -1, 0, true, 0, "", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce,
                 false, false, "mediation", {}},
        Scenario{"NegativeIntervalCrossPromoFirst", -2, 0, true, 0, "", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce,
                 false, false, "crosspromo", {"pre-fill"}},
        Scenario{"NegativeIntervalNotPossibleFirst", -2, 0, false, 0, "", Script::ReadyAtOnce, 0, false, Script::ReadyAtOnce,
                 false, false, "mediation", {"internal-fill"}},
        Scenario{"NegativeIntervalAfterMediationImpression", -2, 0, false, 0, "M", Script::ReadyAtOnce, 0, false,
                 Script::ReadyAtOnce, false, false, "crosspromo", {"internal-fill"}},
        Scenario{"CapReachedNoCrossPromoFallback", -2, 2, true, 0, "CC", Script::Never, 0, false, Script::ReadyAtOnce, false,
                 false, "none", {"internal-fill"}},
        Scenario{"RevenueBelowFloorEcpmFill", 0, 0, true, 5, "", Script::ReadyAtOnce, 0.004, false, Script::ReadyAtOnce, false,
                 false, "crosspromo", {"ecpm-fill"}},
        Scenario{"RevenueBelowFloorCrossPromoNotReady", 0, 0, true, 5, "", Script::ReadyAtOnce, 0.004, false, Script::Never,
                 false, false, "mediation", {"internal-fill"}},
        Scenario{"RevenueAboveFloor", 0, 0, true, 5, "", Script::ReadyAtOnce, 0.006, false, Script::ReadyAtOnce, false, false,
                 "mediation", {"internal-fill"}},
        Scenario{"FloorStillAppliesWhenCapped", -2, 2, true, 5, "CC", Script::ReadyAtOnce, 0.001, false, Script::ReadyAtOnce,
                 false, false, "crosspromo", {"ecpm-fill"}},
        Scenario{"ImmediateReadyFallback", 0, 0, true, 0, "", Script::Never, 0, false, Script::ReadyAtOnce, true, true,
                 "crosspromo", {"internal-fill"}},
        Scenario{"MediationPlacementCapped", 0, 0, true, 0, "", Script::ReadyAtOnce, 0, true, Script::ReadyAtOnce, false, false,
                 "crosspromo", {"internal-fill"}},
        Scenario{"MediationCappedFallbackNotReady", 0, 0, true, 0, "", Script::ReadyAtOnce, 0, true, Script::Never, false,
                 false, "mediation", {"internal-fill"}},
        Scenario{"MediationPrepareThrows", 0, 0, true, 0, "", Script::Throws, 0, false, Script::ReadyAtOnce, false, false,
                 "crosspromo", {"internal-fill"}}),
    [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

// ---- Providers of one kind only, and none

TEST_F(QvsdkTest, OnlyACrossPromoProviderIsPreparedOnceWithoutCyclesOrTag) {
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // With only one kind present there is nothing to alternate between, so the selection leaves the
  // cycles out and prepares the single provider directly.
  auto task = selector->SelectProvider({crossPromo_}, "level", false, CancellationToken::None());
  RunUntilDone(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.GetResult(), crossPromo_);
  // The filter would also catch a "crosspromo.af_sub3" line, so this one comparison proves both
  // the single preparation and the absence of a tag.
  EXPECT_EQ(JournalWith("crosspromo"), (std::vector<std::string>{"crosspromo.Prepare(level)"}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning,
                            "[QvsdkSelector:Rewarded] No mediation provider found for result IRewardedAdResult"))
      << Dump();
  EXPECT_FALSE(InfoStartsWith("[QvsdkSelector:Rewarded] starting cycle")) << Dump();
}

TEST_F(QvsdkTest, OnlyAMediationProviderIsPreparedAloneAndAnEmptyListAnswersNone) {
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // The mirror case: a lone mediation provider is answered, and the warning names the missing
  // kind.
  auto alone = selector->SelectProvider({mediation_}, "level", false, CancellationToken::None());
  RunUntilDone(alone);
  EXPECT_EQ(alone.GetResult(), mediation_);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning,
                            "[QvsdkSelector:Rewarded] No cross promo provider found for result IRewardedAdResult"));
  auto empty = selector->SelectProvider({}, "level", false, CancellationToken::None());
  // No frame has run since the call, so an empty list is answered synchronously. The task
  // completes with null and does not fail.
  ASSERT_TRUE(empty.IsCompleted());
  EXPECT_EQ(empty.GetResult(), nullptr);
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded] No providers found, returning null."));
}

TEST_F(QvsdkTest, TheFirstProviderOfEachKindIsUsed) {
  remoteAvailable_ = false;
  const auto other = std::make_shared<OtherMediationProvider>();
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // Cross-promotion stands first in the list and mediation is still answered: the list order
  // decides only between providers of the same kind.
  auto task = selector->SelectProvider({crossPromo_, mediation_, other}, "level", false, CancellationToken::None());
  RunUntilDone(task);
  EXPECT_EQ(task.GetResult(), mediation_);
  // The second mediation provider is not even prepared, so it costs neither time nor a request.
  EXPECT_TRUE(JournalWith("other").empty());
  EXPECT_TRUE(InfoStartsWith("[QvsdkSelector:Rewarded] Selecting from 3 providers, Time since startup ")) << Dump();
}

// ---- Counters

TEST_F(QvsdkTest, FinishedShowsMoveTheCountersAndLogTheirLines) {
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // The first show is reported as finished but not successful, which is logged but leaves the
  // counters and the first-impression flag alone.
  Finish(*selector, *mediation_, false);  // an unsuccessful show counts nothing
  selector->OnFinished(nullptr);          // nor does a missing result
  EXPECT_EQ(selector->NonCrossPromoAdCounter(), 0);
  EXPECT_FALSE(selector->FirstNonCpFired());
  EXPECT_TRUE(InfoStartsWith("[QvsdkSelector:Rewarded] Selector got Finished signal, result was success: False, Time since startup "));

  // Two impressions are needed here: the first raises the flag and logs its line, and the second
  // must only count.
  Finish(*selector, *mediation_);
  Finish(*selector, *mediation_);
  EXPECT_EQ(selector->NonCrossPromoAdCounter(), 2);
  EXPECT_TRUE(selector->FirstNonCpFired());
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded] Selector discovered first successful non-Cross-Promo impression (nr 1)"));
  // The line belongs to the change of the flag, not to each impression, so a "nr 2" must not
  // appear.
  EXPECT_FALSE(InfoContains("[QvsdkSelector:Rewarded] Selector discovered first successful non-Cross-Promo impression (nr 2)"));

  // One cross-promotion show sets the mediation count from 2 back to 0, which restarts the
  // interval. The flag stays up, because it records that a mediation impression has happened at
  // all.
  Finish(*selector, *crossPromo_);
  EXPECT_EQ(selector->CrossPromoAdCounter(), 1);
  EXPECT_EQ(selector->NonCrossPromoAdCounter(), 0);
  EXPECT_TRUE(selector->FirstNonCpFired());
  // The expected text has two blanks after the preamble, and the comparison is sensitive to them.
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded]  Selector discovered successful Cross-Promo impression (total of 1)"));
}

// ---- Cycles, time-outs and cancellation

TEST_F(QvsdkTest, CyclesSpendTheMediationTimeoutOnEachProviderAndPauseBetween) {
  remoteAvailable_ = false;
  host_->timeoutPrepareAfterMs = 20000;  // the selector's own limit (15000 ms) comes first
  // The defaults are wanted here: 15000 ms for each provider and 3 cycles.
  QvsdkSelectorAdUnitConfig settings;
  const auto selector = MakeSelector(NodeWith(settings));
  mediation_->script = Script::Never;
  crossPromo_->script = Script::Never;
  const double start = Now();
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  RunUntilDone(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << Dump();
  EXPECT_EQ(task.GetResult(), nullptr);
  // Three cycles of 15 s on each provider and 0.1 s of pause.
  EXPECT_GE(Now() - start, 90.3 - 1e-6);
  // 3 x (15 + 15 + 0.1) = 90.3, so the pause also follows the last cycle; with pauses only between
  // cycles the sum would be 90.2 and the lower bound would fail. The 0.2 s on top leaves room for
  // whole frames.
  EXPECT_LT(Now() - start, 90.3 + 0.2);
  // The provider's task is still pending when the limit strikes: the time-out ends the selector's
  // wait, not the provider's own preparation.
  EXPECT_TRUE(InfoContains(
      "[QvsdkSelector:Rewarded] PrepareOrTimeout: Timeout occured after 15000 ms for MediationProvider isReady=False, "
      "provider task WaitingForActivation "))
      << Dump();
  EXPECT_TRUE(InfoStartsWith("[QvsdkSelector:Rewarded] starting cycle 3 of 3 preferred provider is MediationProvider "));
  EXPECT_TRUE(InfoStartsWith("[QvsdkSelector:Rewarded] Selector failed to find a provider after 3 retries, Time since startup "));
  // One preparation in each cycle: the fallback gets a new chance every time, not only in the
  // first round.
  EXPECT_EQ(JournalWith("crosspromo.Prepare").size(), 3u);
}

TEST_F(QvsdkTest, ACancellationDuringTheCyclesEndsTheSelectionAsCancelled) {
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // Neither provider gets ready, so only the cancellation or the end of all cycles can finish the
  // task.
  mediation_->script = Script::Never;
  crossPromo_->script = Script::Never;
  CancellationTokenSource source;
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, source.Token());
  // Half a second lies within the first provider's limit of 1 s, so the cancellation hits a
  // preparation under way.
  RunFor(0.5);
  source.Cancel();
  // The limit of 5 s is shorter than the uncancelled run of 3 x (1 + 1 + 0.1) = 6.3 s, so the
  // selection cannot pass this point by simply running out of cycles.
  RunUntilDone(task, 5.0);
  ASSERT_TRUE(task.IsCompleted());
  // Cancelled, and not completed with null: this is how a caller tells it from a selection that
  // found nothing.
  EXPECT_TRUE(task.IsCanceled()) << Dump();
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded] Cancellation requested")) << Dump();
}

TEST_F(QvsdkTest, ACancellationBeforeTheCyclesAnswersNone) {
  // The selection waits for remote values that never come; the cancellation ends the wait.
  remote_->remoteInitialized = true;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // Guards the premise: without an open fetch the selection would go straight to the cycles and
  // the test would check something else.
  ASSERT_TRUE(selector->ConfigurationImporter()->IsWaitingForFirebaseConfig());
  CancellationTokenSource source;
  const double start = Now();
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, source.Token());
  RunFor(1.0);
  // Both providers could be ready at once, so an unfinished task after 1 s means that the wait for
  // remote values holds it back.
  EXPECT_FALSE(task.IsCompleted());
  source.Cancel();
  Frames(2);
  // Before the cycles a cancellation gives a normal completion with null, unlike during them,
  // where the task ends as cancelled. Callers have to handle both.
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.GetResult(), nullptr);
  // Far below the 10 s the wait may take, so the cancellation ended it and not the time-out.
  EXPECT_LT(Now() - start, 1.5);
  EXPECT_TRUE(InfoStartsWith("[QvsdkSelector:Rewarded] Cancellation requested, returning null Time since startup ")) << Dump();
}

TEST_F(QvsdkTest, PrepareOrTimeoutGivesReadinessAndCountsFaultsAsNotReady) {
  remoteAvailable_ = false;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // Ready after 0.5 s within a limit of 1000 ms, so the answer must follow the provider and not
  // the clock.
  mediation_->script = Script::ReadyLater;
  mediation_->readySeconds = 0.5;
  auto ready = selector->PrepareOrTimeout(mediation_, "level", 1000, CancellationToken::None());
  RunUntilDone(ready);
  EXPECT_TRUE(ready.GetResult());

  crossPromo_->script = Script::Throws;
  auto faulted = selector->PrepareOrTimeout(crossPromo_, "level", 1000, CancellationToken::None());
  RunUntilDone(faulted);
  // A fault inside the provider becomes false and does not reach the caller, which lets a cycle go
  // on to the next provider. The reason is kept in the log line checked below.
  EXPECT_FALSE(faulted.GetResult());
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded] Provider prepare task faulted: prepare exploded stack: ")) << Dump();

  CancellationTokenSource cancelled;
  cancelled.Cancel();
  // The token is checked before anything else: the answer is an immediate false, although the same
  // provider got ready in the first part.
  auto refused = selector->PrepareOrTimeout(mediation_, "level", 1000, cancelled.Token());
  ASSERT_TRUE(refused.IsCompleted());
  EXPECT_FALSE(refused.GetResult());
}

// ---- The wait for remote values

TEST_F(QvsdkTest, ASelectionWaitsForRemoteValuesUpToTheConfiguredTime) {
  remote_->remoteInitialized = true;  // fetching, never answered
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  const double start = Now();
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  // Just under the 10 s that the node allows by default, so the selection must still be waiting.
  RunFor(9.5);
  EXPECT_FALSE(task.IsCompleted());
  RunUntilDone(task);
  // A time-out is no failure: the selection goes on with the local settings, whose interval of 0
  // prefers mediation.
  EXPECT_EQ(task.GetResult(), mediation_);
  EXPECT_GE(Now() - start, 10.0 - 1e-6);
  // The narrow upper bound shows that nothing is added to the wait, since the mediation provider
  // gets ready without delay.
  EXPECT_LT(Now() - start, 10.2);
}

TEST_F(QvsdkTest, RemoteValuesArrivingDuringTheWaitApplyButTheOrderStays) {
  remote_->remoteInitialized = true;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // 0.004 for one impression is 4 per thousand, which lies above the floor of 0.5 set below.
  mediation_->expectedRevenue = 0.004;
  auto first = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  RunFor(2.0);
  EXPECT_FALSE(first.IsCompleted());
  // An answer without values ends the wait but changes no setting. The selection resumes only in a
  // later frame, so the values written next are in place by then.
  remote_->Answer(Firebase::IFirebaseRemoteConfigService::RemoteValues{});
  Selectors::QvsdkRemoteSettings::RemoteValues values;
  // Would put cross-promotion first, and so shows whether the running selection still uses the
  // order it was given at its start.
  values.Add("CPRewardedInterval", "-2");
  values.Add("MediationRewardedRevenueThreshold", "0.5");
  // The first answer was empty; a second fetch (a later importer of the format) is not made:
  // write the values as the fetch's answer would.
  selector->ConfigurationImporter()->GetConfiguration(values);
  Frames(2);
  ASSERT_TRUE(first.IsCompleted());
  // The order was fixed before the wait (mediation first); the floor read after it (eCPM 4
  // is above 0.5) keeps mediation.
  EXPECT_EQ(first.GetResult(), mediation_);
  // Measured against the clock itself, not against a start value, so it relies on the test
  // beginning close to zero. Of the 10 s allowed, only about 2 were used.
  EXPECT_LT(Now(), 2.5);
  // The next selection uses the new interval: cross-promotion goes first.
  auto second = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  // No remote answer is outstanding any more, so this selection starts its cycles without a wait.
  RunUntilDone(second);
  EXPECT_EQ(second.GetResult(), crossPromo_);
  // The first tag belongs to interval 0 and the second to interval -2, one for each selection.
  EXPECT_EQ(JournalWith("af_sub3"),
            (std::vector<std::string>{"crosspromo.af_sub3=internal-fill", "crosspromo.af_sub3=pre-fill"}));
}

TEST_F(QvsdkTest, ARevenueFloorArrivingDuringTheWaitAppliesToThatSelection) {
  remote_->remoteInitialized = true;
  const auto selector = MakeSelector(NodeWith(Settings(0, 0, true, 0)));
  // Counts as 4 per thousand, just below the floor of 5 that arrives during the wait.
  mediation_->expectedRevenue = 0.004;
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  RunFor(1.0);
  Selectors::QvsdkRemoteSettings::RemoteValues values;
  values.Add("MediationRewardedRevenueThreshold", "5");
  // Given while the selection waits, so the floor must be read after the wait; a value taken at
  // the start would still be 0 and mediation would win.
  remote_->Answer(values);
  RunUntilDone(task);
  EXPECT_EQ(task.GetResult(), crossPromo_);
  // The floor alone changes the outcome here, and the single tag names it as the reason in place
  // of internal-fill.
  EXPECT_EQ(JournalWith("af_sub3"), (std::vector<std::string>{"crosspromo.af_sub3=ecpm-fill"}));
  EXPECT_TRUE(InfoContains("[QvsdkSelector:Rewarded] Ad expected revenue (cpm) is 4, compared to set revenue threshold 5."))
      << Dump();
  EXPECT_TRUE(InfoContains(
      "[QvsdkSelector:Rewarded] Ad expected revenue (cpm) is below revenue threshold for MediationProvider, it will now "
      "fallback to another provider."));
}

// ---- Construction

TEST_F(QvsdkTest, EachFormatHasItsPreambleAndUsesTheNodesOwnEntry) {
  remoteAvailable_ = false;
  // The rewarded and app-open entries are left out on purpose, which gives the test two formats
  // with settings of their own and two that need defaults.
  auto node = std::make_shared<QvsdkSelectorConfigNode>();
  node->interstitialConfiguration = std::make_shared<QvsdkSelectorAdUnitConfig>();
  node->bannerConfiguration = std::make_shared<QvsdkSelectorAdUnitConfig>();
  // A lookup that finds no service, so the constructors neither fetch nor wait. The selectors are
  // built directly because the test needs all four result types.
  const auto lookup = [] { return std::shared_ptr<Firebase::IFirebaseRemoteConfigService>(); };
  Selectors::QvsdkSelector<IInterstitialAdResult> interstitial(node, lookup);
  Selectors::QvsdkSelector<IBannerAdResult> banner(node, lookup);
  Selectors::QvsdkSelector<IRewardedAdResult> rewarded(node, lookup);
  Selectors::QvsdkSelector<IAppOpenAdResult> appOpen(node, lookup);
  EXPECT_EQ(interstitial.LogPreamble(), "[QvsdkSelector:Interstitial]");
  EXPECT_EQ(banner.LogPreamble(), "[QvsdkSelector:Banner]");
  EXPECT_EQ(rewarded.LogPreamble(), "[QvsdkSelector:Rewarded]");
  EXPECT_EQ(appOpen.LogPreamble(), "[QvsdkSelector");
  // The same object and not an equal copy; remote values written to the node's entry would
  // otherwise not reach the selector.
  EXPECT_EQ(interstitial.AdUnitConfig(), node->interstitialConfiguration);
  EXPECT_EQ(banner.AdUnitConfig(), node->bannerConfiguration);
  // Without an entry: the selector's own defaults.
  ASSERT_NE(rewarded.AdUnitConfig(), nullptr);
  // The defaults belong to the selector alone and are not written into the node. They equal those
  // of an entry whose fields are left out of the configuration.
  EXPECT_EQ(rewarded.AdUnitConfig()->mediationTimeout, 15000);
  EXPECT_EQ(rewarded.AdUnitConfig()->retryCount, 3);
  EXPECT_TRUE(rewarded.AdUnitConfig()->crossPromoPossibleFirst);
  EXPECT_TRUE(InfoContains("[QvsdkSelector] No configuration found for IRewardedAdResult, creating default"));
  EXPECT_TRUE(InfoContains("[QvsdkSelector] No configuration found for IAppOpenAdResult, creating default"));
  // The line is written only when an entry is missing, so the banner format with its empty but
  // present entry stays silent.
  EXPECT_FALSE(InfoContains("[QvsdkSelector] No configuration found for IBannerAdResult, creating default"));
}

TEST_F(QvsdkTest, TheNodeIsReadFromTheConfigurationWithItsDefaults) {
  // Only some of the fields are given, which lets the checks separate what was read from what fell
  // back to a default.
  const auto config = Config::ConfigTools::LoadConfig(
      R"({"QvsdkSelectorConfigNode":{"firebaseConfigWaitTimeoutMs":2500,
          "rewardedVideoConfiguration":{"cpAdInterval":-1,"revenueThreshold":0.25,"crossPromoPossibleFirst":false}}})");
  ASSERT_NE(config, nullptr);
  const auto node = config->GetConfigNode<QvsdkSelectorConfigNode>(QvsdkSelectorConfigNode::ConfigKey);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->importFirebaseConfig);
  EXPECT_EQ(node->firebaseConfigWaitTimeoutMs, 2500);
  EXPECT_EQ(node->waitBeforeRetry, 100);
  // A format left out of the text stays null in the node and is not filled with defaults. The
  // selector creates those itself, and the importer takes null as having nothing to import.
  EXPECT_EQ(node->interstitialConfiguration, nullptr);
  EXPECT_EQ(node->bannerConfiguration, nullptr);
  ASSERT_NE(node->rewardedVideoConfiguration, nullptr);
  EXPECT_EQ(node->rewardedVideoConfiguration->cpAdInterval, -1);
  // 0.25 has an exact binary form, so plain equality is sound here.
  EXPECT_EQ(node->rewardedVideoConfiguration->revenueThreshold, 0.25);
  EXPECT_FALSE(node->rewardedVideoConfiguration->crossPromoPossibleFirst);
  // The entry is present but this field is not, so the default is filled in field by field.
  EXPECT_EQ(node->rewardedVideoConfiguration->mediationTimeout, 15000);
  EXPECT_EQ(node->rewardedVideoConfiguration->retryCount, 3);
  EXPECT_EQ(node->rewardedVideoConfiguration->crossPromoMaxNumber, 0);
  // Every selector asking for the node gets the same object.
  EXPECT_EQ(config->GetConfigNode<QvsdkSelectorConfigNode>(QvsdkSelectorConfigNode::ConfigKey), node);
}

TEST_F(QvsdkTest, NegativeTimeSettingsAreLoggedAndReplacedByTheirDefaults) {
  remoteAvailable_ = false;
  auto node = NodeWith(Settings(0, 0, true, 0));
  // Changed through the node's entry before the selector is built, as a wrong configuration would
  // deliver it.
  node->rewardedVideoConfiguration->mediationTimeout = -5;
  node->waitBeforeRetry = -1;
  const auto selector = MakeSelector(node);
  mediation_->script = Script::ReadyLater;
  // Longer than the 1000 ms of Settings and far longer than zero, so mediation can be ready within
  // its first try only if the 15000 ms default is used.
  mediation_->readySeconds = 2.0;
  // Takes the fallback out of play, so a mediation time-out cannot be covered up by a
  // cross-promotion answer.
  crossPromo_->script = Script::Never;
  auto task = selector->SelectProvider({mediation_, crossPromo_}, "level", false, CancellationToken::None());
  RunUntilDone(task);
  // The 15000 ms default gives the mediation provider its 2 s.
  EXPECT_EQ(task.GetResult(), mediation_) << Dump();
  // The message gives both the refused value and the one used instead, so a wrong configuration
  // can be found from the log.
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error, "[QvsdkSelector:Rewarded] mediationTimeout is -5 ms, using 15000 ms."))
      << Dump();
}

}  // namespace Velmarin::Advertisements::QvsdkTesting
