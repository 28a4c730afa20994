// The controller's providers and its preparation passes: discovery, the first automatic
// preparation, the outcome of a pass for each way the selector and the provider answer,
// overlapping passes, and the prepare callbacks.

#include "Core/Modules/Advertisements/Controllers/AppOpenAdsController.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "tests/Core/Advertisements/Controllers/RewardedFixture.h"

namespace Velmarin::Advertisements::Testing {
namespace {

using Strings = std::vector<std::string>;

// The runtime type names come back in the order of the provider list, so comparing them checks the
// order as well as the content.
Strings NamesOf(const std::vector<std::shared_ptr<IAdUnitProvider<IRewardedAdResult>>>& providers) {
  Strings names;
  for (const auto& provider : providers) names.emplace_back(provider->GetType().Name());
  return names;
}

// ---- Discovery and the first preparation

class ProviderDiscoveryTest : public AdsTest {};

// The controller is created through reflection and initialized by hand, which keeps discovery
// visible as a step of its own. The journal holds only the two providers that were started and
// kept, in the same order as the provider list.
TEST_F(ProviderDiscoveryTest, ConcreteProvidersAreCreatedInRegistryOrderAndStarted) {
  auto controller = Utility::ReflectionUtility::CreateInstance<Rewarded::RewardedController>();
  ASSERT_TRUE(controller);
  controller->Initialize();
  // The dummy provider is not allowed; the one whose start throws is left out silently.
  EXPECT_EQ(NamesOf(controller->Providers()), (Strings{"MediationRewardedProvider", "CrossPromoRewardedProvider"}));
  EXPECT_EQ(Journal(), (Strings{"MediationRewardedProvider.Initialize", "CrossPromoRewardedProvider.Initialize"}));
  EXPECT_TRUE(log_.Messages(::Engine::LogType::Error).empty()) << Dump(log_);
  EXPECT_EQ(controller->CurrentSelector(), host_->rewardedSelector);
  EXPECT_TRUE(controller->PrepareOnFinished());
}

// With the setting on, the dummy provider is added behind the two real ones, so a selector that
// takes the first provider still meets a real one first.
TEST_F(ProviderDiscoveryTest, DummyProvidersJoinOnlyWhenTheSettingAllowsThem) {
  host_->useDummyProviders = true;
  auto controller = MakeController<Rewarded::RewardedController>();
  EXPECT_EQ(NamesOf(controller->Providers()),
            (Strings{"MediationRewardedProvider", "CrossPromoRewardedProvider", "DummyRewardedProvider"}));
}

// Initialize only schedules the first pass: no selection has happened before the frame, and
// exactly one has after it. The placement used by that pass also becomes the controller's current
// placement.
TEST_F(ProviderDiscoveryTest, TheFirstAutomaticPreparationRunsInTheNextFrame) {
  auto controller = MakeController<Rewarded::RewardedController>();
  EXPECT_EQ(host_->rewardedSelector->selections, 0);
  Frames(1);
  EXPECT_EQ(JournalWith("SelectProvider"), (Strings{"selector.SelectProvider(initialPlacement)"}));
  EXPECT_TRUE(controller->IsReady());
  EXPECT_EQ(controller->CurrentPlacement(), "initialPlacement");
  // Not kept as the prepare task: a public Prepare is not held back by it.
  EXPECT_FALSE(controller->PrepareTask());
}

// Thirty seconds pass without a selection, so neither a timer nor a frame starts one. The explicit
// Prepare then finishes within the call, with no frame in between, and uses the default placement
// because none was given.
TEST_F(ProviderDiscoveryTest, WithoutAutoPrepareNothingIsPreparedUntilAsked) {
  host_->autoPrepare = false;
  auto controller = MakeController<Rewarded::RewardedController>();
  RunFor(30);
  EXPECT_EQ(host_->rewardedSelector->selections, 0);
  EXPECT_FALSE(controller->IsReady());
  EXPECT_FALSE(controller->PrepareOnFinished());
  controller->Prepare();
  EXPECT_EQ(JournalWith("SelectProvider"), (Strings{"selector.SelectProvider(default)"}));
  EXPECT_TRUE(controller->IsReady());
}

// A show without a chosen provider has to run a selection itself. That selection is marked
// immediate in the journal, unlike the one a Prepare makes, and the provider it returns is shown
// within the same call.
TEST_F(ProviderDiscoveryTest, BeforeAnySelectionIsReadyIsFalseAndAShowSelectsFirst) {
  host_->autoPrepare = false;
  auto controller = MakeController<Rewarded::RewardedController>();
  EXPECT_FALSE(controller->IsReady());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[RewardedController] isReady returning false, as there is no provider (Selector not "
                            "called? Or Prepare() not called with auto prepare off, or no providers)"));
  controller->Show();
  EXPECT_EQ(JournalWith("SelectProvider"), (Strings{"selector.SelectProvider(default,immediate)"}));
  EXPECT_EQ(JournalWith(".Show("), (Strings{"MediationRewardedProvider.Show(default)"}));
}

// A null selector does not stop Initialize; it is only logged. Each later pass then runs into a
// null reference, which is caught, logged and turned into PrepareFailed.
TEST_F(ProviderDiscoveryTest, ANullSelectorIsLoggedAndEveryPassFails) {
  host_->selectorFactory = [](const System::Type&) { return nullptr; };
  auto controller = MakeController<Rewarded::RewardedController>();
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:RewardedController:Initialize] Selector returned from service was null."));
  int failures = 0;
  // Listening after Initialize is early enough, because the automatic pass runs only in the next
  // frame.
  controller->PrepareFailed().Add([&failures] { ++failures; });
  Frames(1);
  EXPECT_EQ(failures, 1);
  // The line ends in two full stops: one belongs to the exception's message, the other to the log
  // text around it.
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:RewardedController:PrepareInternal] Selector null threw an exception "
                            "Object reference not set to an instance of an object.."))
      << Dump(log_);
}

// A retry is already scheduled when the controller is shut down. It still fires, but finds an
// empty provider list and must end there without asking a provider to prepare.
TEST_F(ProviderDiscoveryTest, DeinitializeStopsTheProvidersAndEveryLaterPreparation) {
  auto controller = MakeController<Rewarded::RewardedController>();
  auto mediation = ProviderOf<MediationRewardedProvider>(*controller);
  // The script is set before the first frame because that frame runs the automatic pass which has
  // to fail.
  mediation->prepareScript = PrepareScript::Fails;
  Frames(1);  // fails: a retry waits
  Journal().clear();
  controller->Deinitialize();
  EXPECT_EQ(Journal(), (Strings{"MediationRewardedProvider.Deinitialize", "CrossPromoRewardedProvider.Deinitialize"}));
  EXPECT_TRUE(controller->Providers().empty());
  EXPECT_FALSE(controller->PrepareOnFinished());
  Journal().clear();
  RunFor(10);
  // The pending retry finds no provider and schedules nothing more.
  EXPECT_TRUE(JournalWith(".Prepare(").empty());
  // Exactly one line proves both halves: the pending retry did run, and it did not schedule a
  // successor, which would have logged the same line again within the ten seconds.
  const auto lines = log_.Messages(::Engine::LogType::Log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "[Advertisements:RewardedController:PrepareInternal] No providers were found."),
            1);
}

// This controller has no providers, so its automatic pass fails in the first frame. Retrying could
// not help, and ten minutes later the failure count is still 1. A show is then refused with a log
// line instead of an exception.
TEST_F(ProviderDiscoveryTest, TheAppOpenUnitFailsOnceOneFrameAfterStartAndNeverRetries) {
  auto controller = MakeController<AppOpenAdsController>();
  EXPECT_TRUE(controller->Providers().empty());
  int failures = 0;
  controller->PrepareFailed().Add([&failures] { ++failures; });
  EXPECT_EQ(failures, 0);
  Frames(1);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:AppOpenAdsController:PrepareInternal] No providers were found."));
  RunFor(600);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(controller->IsReady());
  controller->Show();
  Frames(1);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:ShowInternal:AppOpenAdsController] Current provider is null (returned "
                            "from selector null), cannot show."));
  // The placement is empty until one is set, even though a pass and a show have already run.
  EXPECT_EQ(controller->Placement(), "");
  controller->SetPlacement("splash");
  EXPECT_EQ(controller->Placement(), "splash");
}

// ---- Passes

class PreparationPassTest : public RewardedFixture {
 protected:
  // Counts entries that equal the text as a whole, so Count("Ready") is not raised by longer
  // entries that merely contain the word.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : Journal()) n += e == entry ? 1 : 0;
    return n;
  }
};

// When the chosen provider is ready already, no report from it will arrive, so the pass itself has
// to signal Ready. The log shows the state still at PreInitialization: readiness is taken from the
// provider's ready flag, not from its state.
TEST_F(PreparationPassTest, AProviderThatIsReadyAlreadyIsNotPreparedAndReadyComesOnce) {
  mediation_->ready = true;
  Frames(1);
  EXPECT_EQ(mediation_->prepareCalls, 0);
  EXPECT_EQ(Count("Ready"), 1);
  EXPECT_EQ(Count("Availability(True)"), 1);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:PrepareInternal] Selector TestSelector`1 returned "
                            "MediationRewardedProvider, it's state is PreInitialization."))
      << Dump(log_);
}

TEST_F(PreparationPassTest, AProviderThatGetsReadyInTimeEndsThePassWithOneReady) {
  // This script hands over the first provider unprepared, which leaves the preparing to the pass;
  // the default script would prepare it inside the selection.
  selector_->script = SelectScript::FirstAsIs;
  mediation_->prepareScript = PrepareScript::ReadyAfterDelay;
  mediation_->readyDelaySeconds = 2.0;
  Frames(1);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:PrepareInternal] Provider was not ready, trying to "
                            "prepare async."));
  RunFor(2.1);
  // The provider's own report signals Ready; the end of the pass does not repeat it.
  EXPECT_EQ(Count("Ready"), 1);
  EXPECT_EQ(Count("PrepareFailed"), 0);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:PrepareInternal] Finished awaiting prepare, state is "
                            "Ready, isReady=True"));
}

// The wait lasts ten seconds. After 9.9 seconds there must be no failure yet, and after another
// 0.2 seconds, at about 10.1, there must be exactly one.
TEST_F(PreparationPassTest, AProviderStillNotReadyAfterTheTimeOutFailsThePass) {
  selector_->script = SelectScript::FirstAsIs;
  mediation_->prepareScript = PrepareScript::Never;
  Frames(1);
  RunFor(9.9);
  EXPECT_EQ(Count("PrepareFailed"), 0);
  RunFor(0.2);
  EXPECT_EQ(Count("PrepareFailed"), 1);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:PrepareInternal Provider failed to get ready."));
}

// The provider's own PrepareFailed report already reaches the unit's listeners. The pass ends
// without a ready provider as well, but must not signal the failure again, so one PrepareFailed
// and one Availability(False) remain.
TEST_F(PreparationPassTest, AProviderThatReportedItsFailureIsNotReportedASecondTime) {
  selector_->script = SelectScript::FirstAsIs;
  mediation_->prepareScript = PrepareScript::Fails;
  Frames(1);
  EXPECT_EQ(Count("PrepareFailed"), 1);
  EXPECT_EQ(Count("Availability(False)"), 1);
}

// The automatic pass is not kept as the prepare task, so a public Prepare is not dropped but
// starts a second pass. That cancels the token of the first one, whose end must neither signal a
// failure nor answer the callback that belongs to the new pass.
TEST_F(PreparationPassTest, ANewerPassCancelsTheOlderOneWhichEndsQuietly) {
  selector_->script = SelectScript::FirstAsIs;
  mediation_->prepareScript = PrepareScript::Never;
  Frames(1);  // the automatic pass waits for the provider
  ASSERT_EQ(selector_->tokens.size(), 1u);
  controller_->Prepare(PrepareCallback("prepared"), "second");
  // The older pass's wait ended at once, without a failure for the unit.
  EXPECT_TRUE(selector_->tokens[0].IsCancellationRequested());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:PrepareInternal] A newer pass replaced this one, its "
                            "preparation is dropped."))
      << Dump(log_);
  EXPECT_EQ(Count("PrepareFailed"), 0);
  EXPECT_TRUE(JournalWith("prepared").empty());
  // Only the newer pass is still waiting, so this one report completes it and answers its callback
  // with true.
  mediation_->Report(AdState::Ready);
  Frames(1);
  EXPECT_EQ(Count("prepared(True)"), 1);
  EXPECT_EQ(Count("Ready"), 1);
  // The controller listens to the provider once.
  EXPECT_EQ(mediation_->StateChanged().Count(), 1u);
}

// Here the older pass is held inside the selector rather than at the provider. The newer request
// selects and prepares at once; opening the gate afterwards must not change the current provider
// or attach a second listener to it.
TEST_F(PreparationPassTest, AnOlderSelectionThatEndsLateDoesNotReplaceTheNewerAnswer) {
  selector_->script = SelectScript::Gate;
  Frames(1);  // the automatic pass waits on the gate
  selector_->script = SelectScript::FirstReadyElsePrepareFirst;
  controller_->Prepare("second");
  EXPECT_TRUE(controller_->IsReady());
  selector_->gate.SetResult(true);  // too late: that pass was replaced (its wait was cancelled)
  Frames(2);
  EXPECT_EQ(Count("PrepareFailed"), 0);
  EXPECT_EQ(controller_->CurrentProvider(), mediation_);
  EXPECT_EQ(mediation_->StateChanged().Count(), 1u);
}

// One way for a pass to fail: how the selector and the provider behave, and the log line and level
// expected for it. The name becomes part of the test's name.
struct FailureCase {
  const char* name;
  SelectScript select;
  PrepareScript prepare;
  const char* line;
  ::Engine::LogType type;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PassFailure : public RewardedFixture, public ::testing::WithParamInterface<FailureCase> {};

// Besides the log line, this fixes the order of a failure: PrepareFailed first, then the waiting
// callback, then Availability. Code that asks for availability in its callback therefore runs
// before the unit's own announcement.
TEST_P(PassFailure, FailsThePassLogsItAndSchedulesARetry) {
  const FailureCase& c = GetParam();
  selector_->script = c.select;
  mediation_->prepareScript = c.prepare;
  Frames(1);  // the automatic pass fails too: its retry waits
  Journal().clear();
  log_.Clear();
  controller_->Prepare(PrepareCallback("prepared"));
  EXPECT_TRUE(log_.Contains(c.type, c.line)) << Dump(log_);
  // A copy is searched, so that the iterators compared below belong to one vector that no longer
  // changes.
  const Strings journal = Journal();
  const auto failed = std::find(journal.begin(), journal.end(), "PrepareFailed");
  const auto answered = std::find(journal.begin(), journal.end(), "prepared(False)");
  const auto availability = std::find(journal.begin(), journal.end(), "Availability(False)");
  ASSERT_NE(failed, journal.end());
  // Smaller iterators mean earlier entries. A missing callback entry would give end(), which
  // passes here but fails the next comparison, so only the first search needs its own check.
  EXPECT_LT(failed, answered);
  EXPECT_LT(answered, availability);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "PrepareFailed"), 1) << ::testing::PrintToString(journal);
  Journal().clear();
  // One retry waits, however many passes failed.
  RunFor(0.15);
  // Two passes have failed by now, the automatic one and the requested one. A single selection
  // within 0.15 seconds shows that the second failure did not add a retry beside the first.
  EXPECT_EQ(JournalWith("SelectProvider").size(), 1u);
}

// The two selector cases never reach the provider, so their prepare script has no effect. The two
// provider cases use FirstAsIs so that the pass, not the selector, calls Prepare and meets the
// failure.
const FailureCase FailureCases[] = {
    {"SelectorThrows", SelectScript::Throws, PrepareScript::ReadyAtOnce,
     "[Advertisements:RewardedController:PrepareInternal] Selector TestSelector`1 threw an exception selector exploded.",
     ::Engine::LogType::Error},
    {"SelectorAnswersNone", SelectScript::None, PrepareScript::ReadyAtOnce,
     "[Advertisements:RewardedController:PrepareInternal] Selector TestSelector`1 returned null.", ::Engine::LogType::Log},
    {"ProviderThrowsOnPrepare", SelectScript::FirstAsIs, PrepareScript::Throws,
     "[Advertisements:RewardedController:PrepareInternal] Provider MediationRewardedProvider threw an exception on "
     "prepare prepare exploded. Stack:",
     ::Engine::LogType::Error},
    {"ProviderReportsAnotherState", SelectScript::FirstAsIs, PrepareScript::ReportsHidden,
     "[Advertisements:RewardedController:PrepareInternal Provider failed to get ready.", ::Engine::LogType::Log},
};

INSTANTIATE_TEST_SUITE_P(Failures, PassFailure, ::testing::ValuesIn(FailureCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Prepare requests and their callbacks

class PrepareRequestTest : public RewardedFixture {
 protected:
  // Only the test's requests prepare.
  void BeforeInitialize() override { host_->autoPrepare = false; }
};

// The first Prepare makes the provider ready within the call. The second is answered from that
// state: the callback and the availability are signalled, while the selection count stays at 1.
TEST_F(PrepareRequestTest, APrepareCallbackWhileReadyIsAnsweredAtOnceWithoutPreparing) {
  controller_->Prepare();
  ASSERT_TRUE(controller_->IsReady());
  Journal().clear();
  controller_->Prepare(PrepareCallback("prepared"));
  EXPECT_EQ(Journal(), (Strings{"prepared(True)", "Availability(True)"}));
  EXPECT_EQ(selector_->selections, 1);
}

// A second request cannot start a pass beside the running public one, but its arguments are not
// lost. Its placement replaces "a", and its callback joins the first, so both are answered in the
// order they were added, followed by a single availability signal.
TEST_F(PrepareRequestTest, APrepareWhileAPublicPreparationRunsIsDroppedButKeepsItsPlacement) {
  mediation_->prepareScript = PrepareScript::ReadyAfterDelay;
  controller_->Prepare(PrepareCallback("first"), "a");
  controller_->Prepare(PrepareCallback("second"), "b");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:Prepare] Prepare() was already running, doing nothing"));
  EXPECT_EQ(controller_->CurrentPlacement(), "b");
  RunFor(1.1);
  // Both callbacks are answered by the running preparation.
  EXPECT_EQ(JournalWith("(True)"), (Strings{"first(True)", "second(True)", "Availability(True)"}));
}

// The callback list is changed while it is being answered. The outer callback adds the inner one
// during the failed outcome, so the list has to be detached before its callbacks are called;
// otherwise the inner one would be answered in the same round or cleared with the outer one.
TEST_F(PrepareRequestTest, ACallbackAddedByACallbackWaitsForTheNextOutcome) {
  mediation_->prepareScript = PrepareScript::Never;
  controller_->Prepare(
      [this](bool prepared) {
        Record(System::Format("outer({0})", prepared));
        controller_->Prepare(PrepareCallback("inner"), "again");
      },
      "p");
  RunFor(10.1);  // the selection's preparation times out
  // The inner request is dropped (its pass still runs) but its callback is kept for the next
  // outcome instead of being cleared with the callback that added it.
  EXPECT_EQ(JournalWith("outer"), (Strings{"outer(False)"}));
  EXPECT_TRUE(JournalWith("inner").empty());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:Prepare] Prepare() was already running, doing nothing"));
  mediation_->prepareScript = PrepareScript::ReadyAtOnce;
  // This request brings no callback of its own, so the true answer can only go to the one kept
  // from before. The outer callback is not called again: a callback is used for one outcome.
  controller_->Prepare();
  EXPECT_EQ(JournalWith("inner"), (Strings{"inner(True)"}));
  EXPECT_EQ(JournalWith("outer").size(), 1u);
}

// The setting logs both directions of a change. Finishing the show drops the current provider,
// which is why the second line says null.
TEST_F(PrepareRequestTest, TheDebugSettingLogsCurrentProviderChanges) {
  host_->debugProviderStateChanges = true;
  controller_->Prepare();
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[RewardedController] Changing current provider to MediationRewardedProvider"));
  controller_->Show();
  mediation_->Report(AdState::Finished);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[RewardedController] Changing current provider to null"));
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
