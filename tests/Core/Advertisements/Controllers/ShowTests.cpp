// The show cycle of a fullscreen (rewarded) controller: the last-bullet road from the show
// request to the next preparation, failed shows, shows that meet a preparation or another
// show, deferred actions, and the faults a show must survive.

#include <thread>

#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "tests/Core/Advertisements/Controllers/RewardedFixture.h"

namespace Velmarin::Advertisements::Testing {
namespace {

using Strings = std::vector<std::string>;

// Plays whole shows of one rewarded controller against a scripted mediation provider. A test
// usually brings the unit to ready with StartReady, asks for a show, and then stands in for the ad
// network by calling Report on the provider, with the flags of its result set before the end
// report because the callbacks read them at that moment. What happened is read from the shared
// journal, whose order is the main evidence; clearing it separates the phases of a show. Deferred
// work moves on with Frames and RunFor, so whatever is expected before such a call must have run
// inside the call that caused it.
class RewardedShowTest : public RewardedFixture {};

TEST_F(RewardedShowTest, TheLastBulletRoadFromShowToTheNextPreparation) {
  StartReady();
  controller_->Show(Callback("callback"), "last_bullet");
  // No frame passes between Show and this comparison, so with a ready provider the whole road from
  // the selection to the provider's Show runs inside the call. The order matters too: the banner
  // and the other listeners learn of the fullscreen ad before the provider is told to show it.
  EXPECT_EQ(Journal(), (Strings{
                           "selector.SelectProvider(last_bullet,immediate)",
                           "StateChanged(WillShow)",
                           "banner.OnAdEvent(FullscreenAdShownEvent)",
                           "FullscreenAdShown(True)",
                           "game.WillShow",
                           "MediationRewardedProvider.Show(last_bullet)",
                       }));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[Advertisements:RewardedController] Received Show with callback"));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:ShowInternal] Calling Show() using provider "
                            "'MediationRewardedProvider'."));
  Journal().clear();

  mediation_->Report(AdState::Showing);
  EXPECT_TRUE(controller_->IsCurrentlyShowing());
  mediation_->Result()->SetWasRewarded(true);
  mediation_->Result()->SetWasSuccess(true);
  mediation_->Report(AdState::Finished);
  // The end is announced in a different order from the start. StateChanged(Showing) precedes its
  // own event, while StateChanged(Finished) comes last, after the selector, the bus, the game's
  // listeners and the callback. A listener that waits for StateChanged(Finished) can therefore
  // count on the reward having been handed out already.
  EXPECT_EQ(Journal(), (Strings{
                           "StateChanged(Showing)",
                           "Showing",
                           "selector.OnFinished",
                           "banner.OnAdEvent(FullscreenAdHiddenEvent)",
                           "FullscreenAdShown(False)",
                           "game.Finished(result)",
                           "callback(rewarded=True,success=True)",
                           "StateChanged(Finished)",
                       }));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController] Finished state reached  (MediationRewardedProvider), "
                            "result :Result: WasSuccess: True WasRewarded: True Type: RewardedAdResult Provider: "
                            "MediationRewardedProvider  "));
  ASSERT_EQ(selector_->finishedResults.size(), 1u);
  EXPECT_EQ(selector_->finishedResults[0]->ProviderType(), &System::Type::Of<MediationRewardedProvider>());
  EXPECT_EQ(controller_->CurrentProvider(), nullptr);
  EXPECT_FALSE(controller_->IsCurrentlyShowing());
  // The controller drops its subscription together with the provider at the end of the show. This
  // is what keeps a later report of the same provider from reaching a show that is over.
  EXPECT_EQ(mediation_->StateChanged().Count(), 0u);

  // Yield, the deferred actions, yield, then 100 ms, then the next preparation.
  Journal().clear();
  // The two frames cover the two yields. The 100 ms wait is then probed from both sides: 50 ms
  // later nothing has been prepared, and another 100 ms, 150 ms in all, are past it. The wait is
  // the minimum because the Ready inside StartReady reset the interval. The new preparation reuses
  // the placement of the last show.
  Frames(2);
  RunFor(0.05);
  EXPECT_TRUE(JournalWith(".Prepare(").empty());
  RunFor(0.1);
  EXPECT_EQ(JournalWith(".Prepare("), (Strings{"MediationRewardedProvider.Prepare(last_bullet)"}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[Advertisements:RewardedController] Retrying prepare after 100 ms."));
  EXPECT_TRUE(controller_->IsReady());
  EXPECT_EQ(JournalWith("Ready"), (Strings{"StateChanged(Ready)", "Ready"}));
  // The callback was one-shot.
  EXPECT_EQ(JournalWith("callback").size(), 0u);
}

// A failed show takes the same closing road as a finished one, with ShowFailed as an extra event
// in front. The callback is still answered and the unit still ends in Finished, so a game that
// waits for the callback is not left hanging. Success is False because nothing set it on the
// result.
TEST_F(RewardedShowTest, AShowFailedAtTheProviderEndsLikeAFinishedShowWithoutSuccess) {
  StartReady();
  controller_->Show(Callback("callback"), "p");
  Journal().clear();
  mediation_->Result()->SetErrorDescription("no fill");
  mediation_->Report(AdState::ShowFailed);
  EXPECT_EQ(Journal(), (Strings{
                           "StateChanged(ShowFailed)",
                           "ShowFailed",
                           "selector.OnFinished",
                           "banner.OnAdEvent(FullscreenAdHiddenEvent)",
                           "FullscreenAdShown(False)",
                           "game.Finished(result)",
                           "callback(rewarded=False,success=False)",
                           "StateChanged(Finished)",
                       }));
  // The provider's own text is kept and the state is appended in brackets: "no fill" becomes "no
  // fill [ShowFailed]". The description has to be on the result before the report, since the
  // report runs the whole end of the show.
  EXPECT_EQ(mediation_->Result()->ErrorDescription(), std::optional<std::string>("no fill [ShowFailed]"));
  // A late Finished of the same show answers nobody a second time.
  Journal().clear();
  mediation_->Report(AdState::Finished);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(RewardedShowTest, ASecondEndReportOfOneShowDoesNotGrantTheRewardTwice) {
  StartReady();
  controller_->Show(Callback("callback"), "p");
  mediation_->Report(AdState::Showing);
  mediation_->Result()->SetWasRewarded(true);
  mediation_->Report(AdState::Finished);
  mediation_->Report(AdState::Finished);
  mediation_->Report(AdState::ShowFailed);
  EXPECT_EQ(JournalWith("callback"), (Strings{"callback(rewarded=True,success=False)"}));
  EXPECT_EQ(JournalWith("game.Finished").size(), 1u);
}

TEST_F(RewardedShowTest, ReportsFromAnotherThreadAreHandledOnTheMainThread) {
  StartReady();
  controller_->Show(Callback("callback"), "p");
  // Joining the thread before any check makes the test deterministic: both reports have been
  // delivered by then, but none has been handled. IsCurrentlyShowing is still false for that
  // reason. One frame on the main thread then handles Showing and Finished in the order of their
  // arrival.
  std::thread([this] {
    mediation_->Report(AdState::Showing);
    mediation_->Result()->SetWasRewarded(true);
    mediation_->Report(AdState::Finished);
  }).join();
  // Nothing ran on the delivering thread.
  EXPECT_TRUE(JournalWith("callback").empty());
  EXPECT_FALSE(controller_->IsCurrentlyShowing());
  Frames(1);
  EXPECT_EQ(JournalWith("callback"), (Strings{"callback(rewarded=True,success=False)"}));
  EXPECT_EQ(JournalWith("Showing"), (Strings{"StateChanged(Showing)", "Showing"}));
}

TEST_F(RewardedShowTest, AReportStillOnItsWayWhenTheShowEndedIsStale) {
  StartReady();
  controller_->Show(Callback("callback"), "p");
  mediation_->Report(AdState::Showing);
  // One end report comes from the network's thread and waits for the main thread; the other
  // ends the show first.
  std::thread([this] { mediation_->Report(AdState::Finished); }).join();
  // This report is made on the main thread and ends the show at once, while the one from the other
  // thread is still queued. The frame below lets the queued one arrive, and the counts must stay
  // at one.
  mediation_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("callback").size(), 1u);
  Frames(1);
  EXPECT_EQ(JournalWith("callback").size(), 1u);
  EXPECT_EQ(JournalWith("game.Finished").size(), 1u);
  // Looking for the missing line shows where the stale report is stopped: it is dropped before the
  // finish handling, and not handled as an end that finds no provider.
  EXPECT_FALSE(log_.Contains(::Engine::LogType::Log,
                             "[Advertisements:RewardedController:HandleFinish] Current provider is null"));
}

TEST_F(RewardedShowTest, AThrowingBusReceiverLosesNeitherTheRewardNorTheNextPreparation) {
  auto other = std::make_shared<TestReceiver>("moreGames");
  // The list is replaced after the controller was made, yet the new receiver hears of the show, so
  // the receivers are taken from the host when an event goes out. The throwing banner stands first
  // on purpose: the second receiver is reached only if the exception of the first is contained.
  host_->receivers = {banner_, other};
  banner_->throwOnEvents = true;
  StartReady();
  controller_->Show(Callback("callback"), "p");
  // The ad still shows, the other receiver still hears of it.
  EXPECT_EQ(mediation_->showCalls, 1);
  EXPECT_EQ(JournalWith("moreGames").size(), 1u);
  mediation_->Report(AdState::Showing);
  mediation_->Result()->SetWasRewarded(true);
  mediation_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("callback"), (Strings{"callback(rewarded=True,success=False)"}));
  EXPECT_EQ(JournalWith("StateChanged(Finished)").size(), 1u);
  // The journal was not cleared since the show began, so this counts the shown and the hidden
  // event together. The banner throws on both of them, which gives the two errors expected next.
  EXPECT_EQ(JournalWith("moreGames").size(), 2u);
  EXPECT_EQ(log_.Messages(::Engine::LogType::Error).size(), 2u);
  Journal().clear();
  RunFor(0.2);
  EXPECT_EQ(JournalWith(".Prepare("), (Strings{"MediationRewardedProvider.Prepare(p)"}));
}

TEST_F(RewardedShowTest, AThrowingListenerOrCallbackDoesNotStopTheEndOfTheShow) {
  StartReady();
  controller_->Finished().Add([](const std::shared_ptr<IRewardedAdResult>&) {
    throw System::InvalidOperationException("game listener exploded");
  });
  // The gate holds the first show inside its selection, which leaves time for the second request
  // to come in. Without it the selection would finish within the Show call and the second callback
  // would join a show already under way.
  selector_->script = SelectScript::Gate;
  controller_->Show([](std::shared_ptr<IRewardedAdResult>) { throw System::Exception("callback exploded"); }, "p");
  controller_->Show(Callback("second"), "p");  // during the first one's selection: dropped, callback kept
  selector_->gate.SetResult(true);
  Frames(2);
  ASSERT_EQ(mediation_->showCalls, 1);
  mediation_->Report(AdState::Showing);
  mediation_->Report(AdState::Finished);
  // Both callbacks belong to the same show, and the first one throws. The second must still be
  // called and the state must still reach Finished, so exceptions are caught per listener and per
  // callback instead of around the whole end of the show. The two log lines name the place that
  // caught them.
  EXPECT_EQ(JournalWith("second").size(), 1u);
  EXPECT_EQ(JournalWith("StateChanged(Finished)").size(), 1u);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:RewardedController:Finished] Exception in a listener: game listener exploded"));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:RewardedController:ResultCallback] Exception in a listener: callback exploded"));
  Journal().clear();
  RunFor(0.2);
  EXPECT_EQ(JournalWith(".Prepare(").size(), 1u);
}

// Requests that meet a running selection are merged into it. The second one adds its callback and
// its placement but starts neither a selection nor a show of its own. The ad is shown with "p1",
// the placement the selection began with, while CurrentPlacement already says "p2". Both callbacks
// get the same result, in the order in which they were given.
TEST_F(RewardedShowTest, ASecondShowDuringTheSelectionWaitsAndIsAnsweredWithTheFirstShowsResult) {
  StartReady();
  selector_->script = SelectScript::Gate;
  controller_->Show(Callback("first"), "p1");
  controller_->Show(Callback("second"), "p2");
  Frames(3);
  EXPECT_EQ(selector_->selections, 2);  // the automatic one and the first show's
  EXPECT_EQ(mediation_->showCalls, 0);
  selector_->gate.SetResult(true);
  Frames(2);
  // One show only, for the first request (the placement of the latest request is kept).
  EXPECT_EQ(selector_->selections, 2);
  EXPECT_EQ(mediation_->showCalls, 1);
  EXPECT_EQ(mediation_->lastShowPlacement, "p1");
  EXPECT_EQ(controller_->CurrentPlacement(), "p2");
  mediation_->Report(AdState::Showing);
  mediation_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("(rewarded="), (Strings{"first(rewarded=False,success=False)", "second(rewarded=False,success=False)"}));
}

TEST_F(RewardedShowTest, AShowWhileAnAdIsOnScreenIsAnsweredByTheRunningShow) {
  StartReady();
  controller_->Show(Callback("first"), "p1");
  mediation_->Report(AdState::Showing);
  controller_->Show(Callback("second"), "p2");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:Show] Show was called while showing, the running show "
                            "answers it"));
  EXPECT_EQ(selector_->selections, 2);  // no selection of its own
  // The count must be exactly one. Zero would mean the second request cut the controller off from
  // the ad on screen, so that its end and its reward would be missed; two would mean the reports
  // arrive twice.
  EXPECT_EQ(mediation_->StateChanged().Count(), 1u);  // still listening to the ad on screen
  mediation_->Result()->SetWasRewarded(true);
  mediation_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("(rewarded="), (Strings{"first(rewarded=True,success=False)", "second(rewarded=True,success=False)"}));
  RunFor(0.2);
  EXPECT_TRUE(controller_->IsReady());
}

// Show joins the preparation that Prepare began and does not select again. The two selections are
// the automatic one and the one of Prepare. The provider needs 1.0 s: after 0.5 s nothing is
// shown, and after 1.1 s the show has followed the preparation by itself.
TEST_F(RewardedShowTest, AShowDuringAPreparationWaitsForItAndShowsWithoutASecondSelection) {
  mediation_->prepareScript = PrepareScript::ReadyAfterDelay;
  mediation_->readyDelaySeconds = 1.0;
  Frames(1);  // the automatic preparation starts (not a public one)
  controller_->Prepare("menu");
  EXPECT_EQ(selector_->selections, 2);
  controller_->Show(Callback("callback"), "menu");
  EXPECT_EQ(selector_->selections, 2);  // no selection of its own
  RunFor(0.5);
  EXPECT_EQ(mediation_->showCalls, 0);
  RunFor(0.6);
  EXPECT_EQ(mediation_->showCalls, 1);
  EXPECT_EQ(selector_->selections, 2);
  // The preparation it waited for signalled Ready before the show.
  const Strings journal = Journal();
  const auto ready = std::find(journal.begin(), journal.end(), "Ready");
  const auto shown = std::find(journal.begin(), journal.end(), "MediationRewardedProvider.Show(menu)");
  EXPECT_LT(ready, shown);
}

TEST_F(RewardedShowTest, PrepareIsRefusedWhileShowingAndTheUnitPreparesAgainAfterTheShow) {
  StartReady();
  controller_->Show("p");
  mediation_->Report(AdState::Showing);
  controller_->Prepare("during");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController:Prepare] Prepare was called while showing, is not "
                            "allowed"));
  EXPECT_EQ(selector_->selections, 2);
  mediation_->Report(AdState::Finished);
  RunFor(0.2);
  // The three selections are the automatic one, the one of the show and the one of the preparation
  // after it. The refused Prepare("during") adds none, and it does not keep the later automatic
  // preparation from running either.
  EXPECT_EQ(selector_->selections, 3);
  EXPECT_TRUE(controller_->IsReady());
}

TEST_F(RewardedShowTest, AReadyDuringAShowResetsTheIntervalAtOnceAndIsSignalledAfterTheShow) {
  // Failures in a row raise the retry interval; then the provider gets ready without a
  // report and a show takes it (an immediate pass signals nothing).
  mediation_->prepareScript = PrepareScript::Fails;
  Frames(1);
  // The preparations fail at about 0, 0.1 and 0.3 s, after waits of 100 and 200 ms. At 0.4 s the
  // unit is therefore in its 400 ms wait, and the next try at 0.7 s has not come yet.
  RunFor(0.4);
  EXPECT_EQ(controller_->RetryDelayInterval(), 400);
  mediation_->prepareScript = PrepareScript::ReadyAtOnce;
  // The flag is set without a report, so the controller gets no Ready to react to. The show finds
  // the provider ready, and the interval stays at 400 until the real Ready report below.
  mediation_->ready = true;
  controller_->Show("p");
  ASSERT_EQ(mediation_->showCalls, 1);
  EXPECT_EQ(controller_->RetryDelayInterval(), 400);
  mediation_->Report(AdState::Showing);
  Journal().clear();
  controller_->Prepare(PrepareCallback("prepared"), "p");  // refused while showing, callback kept
  mediation_->Report(AdState::Ready);
  EXPECT_EQ(controller_->RetryDelayInterval(), 100);
  EXPECT_TRUE(JournalWith("Ready").empty());
  mediation_->Report(AdState::Finished);
  EXPECT_TRUE(JournalWith("prepared").empty());
  // One frame is too short for the next preparation, which needs further yields and a wait. The
  // Ready seen here must be the one held back during the show. It also answers the callback of the
  // refused Prepare, with True.
  Frames(1);
  // One yield after the end: the callbacks, AvailabilityChanged(true), then Ready.
  const Strings after = Journal();
  const auto prepared = std::find(after.begin(), after.end(), "prepared(True)");
  const auto available = std::find(after.begin(), after.end(), "Availability(True)");
  const auto ready = std::find(after.begin(), after.end(), "Ready");
  // This check comes first because a missing "Ready" would yield the end iterator, and the order
  // checks below would then pass for the wrong reason.
  ASSERT_NE(ready, after.end());
  EXPECT_LT(prepared, available);
  EXPECT_LT(available, ready);
}

TEST_F(RewardedShowTest, AShowWithoutAnyProviderOnlyLogsAndKeepsTheCallback) {
  mediation_->prepareScript = PrepareScript::Fails;
  selector_->script = SelectScript::None;
  Frames(1);
  Journal().clear();
  controller_->Show(Callback("callback"));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:ShowInternal:RewardedController] Current provider is null (returned from "
                            "selector TestSelector`1), cannot show."))
      << Dump(log_);
  EXPECT_TRUE(JournalWith("WillShow").empty());
  EXPECT_TRUE(JournalWith("callback").empty());
  // The callback is answered by the next show that ends with a provider.
  selector_->script = SelectScript::FirstReadyElsePrepareFirst;
  mediation_->prepareScript = PrepareScript::ReadyAtOnce;
  // The show succeeds without any time passing because the selector prepares the provider during
  // the selection and the provider is ready at once. Finished is reported with no Showing before
  // it and still counts as the end. Without an argument the placement is "default".
  controller_->Show();
  mediation_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("callback").size(), 1u);
  EXPECT_EQ(mediation_->lastShowPlacement, "default");
}

// WillShow is treated differently from the listeners at the end of a show: an exception here is
// logged and stops the show before the provider is called. It does not escape from Show to the
// caller.
TEST_F(RewardedShowTest, AThrowingWillShowListenerKeepsTheProviderFromShowing) {
  StartReady();
  controller_->WillShow().Add([] { throw System::InvalidOperationException("listener exploded"); });
  controller_->Show("p");
  EXPECT_EQ(mediation_->showCalls, 0);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:RewardedController:ShowInternal] Exception while showing listener "
                            "exploded. Stack "));
}

TEST_F(RewardedShowTest, ClickedIsRelayedAndIsReadyWithoutProviderLogsItsLine) {
  StartReady();
  controller_->Show("p");
  mediation_->Report(AdState::Clicked);
  EXPECT_EQ(JournalWith("Clicked"), (Strings{"StateChanged(Clicked)", "Clicked"}));
  mediation_->Report(AdState::Finished);
  // After the end there is no provider left to ask, so IsReady answers false and logs the reason.
  // State falls back to Default as well, although the last state announced was Finished.
  EXPECT_FALSE(controller_->IsReady());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[RewardedController] isReady returning false, as there is no provider (Selector not "
                            "called? Or Prepare() not called with auto prepare off, or no providers)"));
  EXPECT_EQ(controller_->State(), AdState::Default);
}

// The local pointer keeps the provider alive for the final count, while the resets let go of the
// fixture's pointers with work still pending. The single preparation is the one from StartReady;
// the one due after the show must not happen once the controller is gone.
TEST_F(RewardedShowTest, ADestroyedControllerLeavesItsPendingWorkWithoutTouchingIt) {
  StartReady();
  controller_->Show(Callback("callback"), "p");
  mediation_->Report(AdState::Finished);  // the deferred actions and the next preparation are pending
  auto mediation = mediation_;
  mediation_.reset();
  crossPromo_.reset();
  controller_.reset();
  RunFor(0.5);
  EXPECT_EQ(mediation->prepareCalls, 1);
}

// With the first-ready selector of the ads layer: the provider that gets ready first serves
// the show, and the result names it.
class FirstReadyShowTest : public RewardedFixture {
 protected:
  // The factory has to be in place before SetUp makes the controller, hence this hook and not the
  // body of the test.
  void BeforeInitialize() override {
    host_->selectorFactory = [](const System::Type&) -> std::shared_ptr<ISelectorMarker> {
      return std::make_shared<Selectors::FirstReadySelector<IRewardedAdResult>>();
    };
  }
};

TEST_F(FirstReadyShowTest, TheCrossPromotionProviderReadyFirstServesTheShow) {
  // Set before the first automatic preparation (one frame after the start).
  mediation_->prepareScript = PrepareScript::ReadyAfterDelay;
  mediation_->readyDelaySeconds = 5.0;
  crossPromo_->prepareScript = PrepareScript::ReadyAfterDelay;
  crossPromo_->readyDelaySeconds = 1.0;
  Frames(1);
  EXPECT_EQ(mediation_->prepareCalls, 1);
  EXPECT_EQ(crossPromo_->prepareCalls, 1);
  // At 1.1 s the cross-promotion provider, due at 1.0 s, is ready, and the mediation provider, due
  // at 5.0 s, is not. The 4.5 s after the first show bring the total to 5.6 s, past that second
  // mark. A selection that has its answer therefore must not break off the other preparation.
  RunFor(1.1);
  ASSERT_TRUE(controller_->IsReady());
  EXPECT_EQ(controller_->CurrentProvider(), crossPromo_);
  EXPECT_EQ(JournalWith("Ready"), (Strings{"StateChanged(Ready)", "Ready"}));
  controller_->Show(Callback("callback"), "last_bullet");
  ASSERT_EQ(crossPromo_->showCalls, 1);
  crossPromo_->Report(AdState::Showing);
  crossPromo_->Result()->SetWasRewarded(true);
  crossPromo_->Report(AdState::Finished);
  EXPECT_EQ(JournalWith("callback"), (Strings{"callback(rewarded=True,success=False)"}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[Advertisements:RewardedController] Finished state reached  (CrossPromoRewardedProvider), "
                            "result :Result: WasSuccess: False WasRewarded: True Type: RewardedAdResult Provider: "
                            "CrossPromoRewardedProvider  "));
  // The mediation provider's preparation went on meanwhile; the next show takes it.
  RunFor(4.5);
  EXPECT_TRUE(mediation_->IsReady());
  controller_->Show("next");
  EXPECT_EQ(mediation_->showCalls, 1);
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
