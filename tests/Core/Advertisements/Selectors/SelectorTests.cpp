// The three simple provider selectors: first-ready, cross-promotion first and cross-promotion
// last, driven over the engine's virtual clock with scripted providers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Selectors/CrossPromoFirstSelector.h"
#include "Core/Modules/Advertisements/Selectors/CrossPromoLastSelector.h"
#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "tests/Support/LogCapture.h"

namespace {

using namespace Velmarin::Advertisements;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;
using System::Threading::Tasks::Task;

using Provider = std::shared_ptr<IAdUnitProvider<IRewardedAdResult>>;

// Runs the selectors without a controller. Scripted providers change their state at set times,
// ticks of the player move the clock, and the returned task shows when an answer came and which
// provider it names. The fixture installs what a selection needs around it: a host with the
// preparation time-out, the engine timers and the main thread's id. A table covers the choices;
// the tests after it cover cancellation, exceptions, overlapping calls and the immediate flag.
constexpr const char* CrossPromoFallbackLine =
    "[Advertisements:CrossPromoFirstSelector] CrossPromo provider was not ready, falling back to default provider.";

// A provider whose readiness the test scripts: ready from the start, ready or failed at a
// time after the selection began, or never.
class ScriptedProvider : public StateEventBase, public virtual IAdUnitProvider<IRewardedAdResult> {
 public:
  std::shared_ptr<IRewardedAdResult> CurrentResult() override { return nullptr; }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string& placement) override {
    ++prepareCalls;
    lastPlacement = placement;
    // A provider that is ready keeps its state when prepared again. For the others the call only
    // announces Preparing; the test decides later, through BecomeReady or Fail, how the
    // preparation ends.
    if (!ready) SetState(AdState::Preparing);
  }
  void Show(const std::string&) override {}
  bool IsReady() const override {
    if (throwOnIsReady) throw System::InvalidOperationException("readiness unknown");
    return ready;
  }
  double ExpectedRevenue() const override { return 0.0; }

  void BecomeReady() {
    // The flag goes first because SetState runs the listeners inside the call. A selection that
    // asks IsReady in response has to see true already.
    ready = true;
    SetState(AdState::Ready);
  }
  void Fail() { SetState(AdState::PrepareFailed); }

  bool ready = false;
  bool throwOnIsReady = false;
  int prepareCalls = 0;
  std::string lastPlacement;
};

// The added interface is the whole difference from the plain scripted provider, so it is what the
// cross-promotion selectors can tell the two apart by.
class ScriptedCrossPromoProvider : public ScriptedProvider, public virtual ICrossPromoProvider {
 public:
  void AddTrackingParameter(const std::string&, const std::string&) override {}
};

// The controllers' host as far as the selections read it: the preparation time-out.
class TimeoutHost : public IAdUnitControllerHost {
 public:
  std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type&) override { return nullptr; }
  bool AutoPrepareFor(const System::Type&) override { return true; }
  bool UseDummyProvidersOnDevice() override { return false; }
  bool DebugProviderStateChanges() override { return false; }
  // Ten seconds, which is where the bounds of 9.99 and 10.1 s in the table come from. A change
  // here moves those rows and the longer limits of the tests too.
  int TimeoutPrepareAfterMs() override { return 10000; }
  void RaiseFullscreenAdShownEvent() override {}
  void RaiseFullscreenAdHiddenEvent() override {}
};

enum class Kind { FirstReady, CrossPromoFirst, CrossPromoLast };

std::shared_ptr<ISelector<IRewardedAdResult>> MakeSelector(Kind kind) {
  switch (kind) {
    case Kind::FirstReady:
      return std::make_shared<Selectors::FirstReadySelector<IRewardedAdResult>>();
    case Kind::CrossPromoFirst:
      return std::make_shared<Selectors::CrossPromoFirstSelector<IRewardedAdResult>>();
    case Kind::CrossPromoLast:
      return std::make_shared<Selectors::CrossPromoLastSelector<IRewardedAdResult>>();
  }
  // Reached only by a value without a case above. A new Kind needs its own case, since the tests
  // call the returned selector without checking it.
  return nullptr;
}

class SelectorTest : public ::testing::Test {
 protected:
  // Player, timers, thread utility and host are global, so they are reset here as well as in
  // TearDown, and no test sees the clock or host of another. The calling thread is registered as
  // the main one.
  void SetUp() override {
    ::Engine::Player::Reset();
    ::Engine::EngineTimers::Install();
    Velmarin::Utility::ThreadUtility::ResetForTests();
    Velmarin::Utility::ThreadUtility::SetMainThreadId();
    host_ = std::make_shared<TimeoutHost>();
    AdUnitControllerHost::Install(host_);
  }
  void TearDown() override {
    AdUnitControllerHost::Install({});
    host_.reset();
    ::Engine::EngineTimers::Uninstall();
    ::Engine::Player::Reset();
    Velmarin::Utility::ThreadUtility::ResetForTests();
  }

  static double Now() { return ::Engine::Time::UnscaledTimeAsDouble(); }

  // Runs frames until the task completes or `seconds` have passed; the time it took.
  static std::optional<double> RunUntilDone(const Task<Provider>& task, double seconds) {
    // A task that is complete on entry gives 0.0 without a tick. The limit is checked before each
    // tick, so the time can run past it by up to one frame. No value means the task was still
    // waiting at the limit.
    const double start = Now();
    while (!task.IsCompleted() && Now() - start < seconds) ::Engine::Player::Tick();
    if (!task.IsCompleted()) return std::nullopt;
    return Now() - start;
  }

  std::shared_ptr<TimeoutHost> host_;
  Velmarin::Testing::LogCapture log;
};

// ---- The choice, as a table

struct ProviderScript {
  bool crossPromo = false;
  bool readyAtStart = false;
  // Milliseconds after the selection began; negative: never.
  int readyAtMs = -1;
  // Takes effect only while the provider is preparing, so a provider that is never prepared does
  // not fail.
  int failAtMs = -1;
};

struct SelectionCase {
  const char* name;
  Kind kind;
  std::vector<ProviderScript> providers;
  int expected;              // index of the answer; -1 for none
  // The two times form a window around the scripted moment. With readiness at 1000 ms the answer
  // must come between 0.99 and 1.1 s. A pair of 0.0 demands an answer before the first tick, that
  // is, within the call itself.
  double answeredByS;        // the answer comes no later than this
  double notBeforeS;         // ... and not earlier than this
  // One count per provider, in the order of the list. The check runs over this vector, so a
  // provider without an entry here would go unchecked.
  std::vector<int> prepareCalls;
  int fallbackLines;         // the cross-promotion-first info line
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages,
// where it would otherwise print the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectionTable : public SelectorTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTable, AnswersTheScriptedChoice) {
  const SelectionCase& c = GetParam();
  std::vector<std::shared_ptr<ScriptedProvider>> scripted;
  std::vector<Provider> providers;
  for (const ProviderScript& script : c.providers) {
    // The derived pointer converts to the base pointer, so both branches give the same type. The
    // object keeps its real type, which the selectors need in order to recognise a cross-promotion
    // provider.
    auto provider = script.crossPromo ? std::make_shared<ScriptedCrossPromoProvider>() : std::make_shared<ScriptedProvider>();
    provider->ready = script.readyAtStart;
    scripted.push_back(provider);
    providers.push_back(provider);
  }
  const std::vector<Provider> original = providers;

  const double start = Now();
  Task<Provider> selection = MakeSelector(c.kind)->SelectProvider(providers, "level_end", false, CancellationToken::None());
  // Play the scripts for 12 s of real time, whatever the selection does meanwhile.
  std::optional<double> answeredAfter;
  // The loop runs past the 10 s time-out and does not stop at the answer. Late preparations are
  // thus still counted, and a script due after the answer still plays, such as the one at 3000 ms
  // when the other provider won at 1000 ms.
  while (Now() - start < 12.0) {
    const double elapsedMs = (Now() - start) * 1000.0;
    for (std::size_t i = 0; i < c.providers.size(); ++i) {
      const ProviderScript& script = c.providers[i];
      if (script.readyAtMs >= 0 && !scripted[i]->ready && elapsedMs >= script.readyAtMs) scripted[i]->BecomeReady();
      // The state test lets a provider fail once per preparation. In the fallback row the
      // cross-promotion provider fails at 500 ms, the fallback prepares it a second time, and a
      // following pass fails it again because 500 ms are long over. Its count is then 2, and the
      // mediation provider wins at 2000 ms.
      if (script.failAtMs >= 0 && elapsedMs >= script.failAtMs && scripted[i]->State() == AdState::Preparing) scripted[i]->Fail();
    }
    // Stands after the scripts and before the tick, so an answer given directly in response to a
    // report is timed in the same pass. The first time is kept.
    if (!answeredAfter && selection.IsCompleted()) answeredAfter = Now() - start;
    ::Engine::Player::Tick();
  }

  ASSERT_TRUE(answeredAfter.has_value()) << "no answer within 12 s";
  EXPECT_LE(*answeredAfter, c.answeredByS);
  EXPECT_GE(*answeredAfter, c.notBeforeS);
  const Provider answer = selection.GetResult();
  if (c.expected < 0) {
    EXPECT_EQ(answer, nullptr);
  } else {
    EXPECT_EQ(answer, providers[static_cast<std::size_t>(c.expected)]);
  }
  for (std::size_t i = 0; i < c.prepareCalls.size(); ++i) {
    EXPECT_EQ(scripted[i]->prepareCalls, c.prepareCalls[i]) << "provider " << i;
    if (scripted[i]->prepareCalls > 0) {
      EXPECT_EQ(scripted[i]->lastPlacement, "level_end");
    }
  }
  EXPECT_EQ(providers, original) << "the controller's list is not changed";
  const auto infos = log.Messages(::Engine::LogType::Log);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), CrossPromoFallbackLine), c.fallbackLines);
}

// The values follow the fields in order: cross-promotion, ready at the start, ready at, fail at.
// The last two are in milliseconds, and -1 means never.
const ProviderScript Mediation{false, false, -1, -1};
ProviderScript MediationReady() { return {false, true, -1, -1}; }
ProviderScript MediationReadyAt(int ms) { return {false, false, ms, -1}; }
ProviderScript MediationFailsAt(int ms) { return {false, false, -1, ms}; }
const ProviderScript CrossPromo{true, false, -1, -1};
ProviderScript CrossPromoReady() { return {true, true, -1, -1}; }
ProviderScript CrossPromoReadyAt(int ms) { return {true, false, ms, -1}; }
ProviderScript CrossPromoFailsAt(int ms) { return {true, false, -1, ms}; }

// The expected index is a place in the list, and the cross-promotion-last rows put that provider
// first to show that its kind decides and not its place. In the time-out row of cross-promotion
// first, a ready mediation provider is passed over for 10 s, then taken without being prepared,
// with one fallback line. The case names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Selectors, SelectionTable,
    ::testing::Values(
        SelectionCase{"FirstReadyBothReadyTakesTheFirstWithoutPreparing", Kind::FirstReady, {MediationReady(), CrossPromoReady()},
                      0, 0.0, 0.0, {0, 0}, 0},
        SelectionCase{"FirstReadySecondReadyFirstWinsAndTheOtherPreparationGoesOn", Kind::FirstReady,
                      {MediationReadyAt(3000), CrossPromoReadyAt(1000)}, 1, 1.1, 0.99, {1, 1}, 0},
        SelectionCase{"FirstReadyNeitherReadyAnswersNoneAtTheTimeOut", Kind::FirstReady, {Mediation, CrossPromo}, -1, 10.1, 9.99,
                      {1, 1}, 0},
        SelectionCase{"FirstReadyEmptyListAnswersNoneAtOnce", Kind::FirstReady, {}, -1, 0.0, 0.0, {}, 0},
        SelectionCase{"FirstReadyAFailedPreparationLeavesTheOthersToWin", Kind::FirstReady,
                      {MediationFailsAt(500), CrossPromoReadyAt(2000)}, 1, 2.1, 1.99, {1, 1}, 0},
        SelectionCase{"FirstReadyAllFailedAnswersNoneWithoutWaitingForTheTimeOut", Kind::FirstReady,
                      {MediationFailsAt(500), CrossPromoFailsAt(800)}, -1, 0.9, 0.79, {1, 1}, 0},
        SelectionCase{"CrossPromoFirstWithoutCrossPromoIsFirstReadyAndSilent", Kind::CrossPromoFirst,
                      {Mediation, MediationReadyAt(1000)}, 1, 1.1, 0.99, {1, 1}, 0},
        SelectionCase{"CrossPromoFirstTakesCrossPromoOverAReadyMediation", Kind::CrossPromoFirst,
                      {MediationReady(), CrossPromoReadyAt(1000)}, 1, 1.1, 0.99, {0, 1}, 0},
        SelectionCase{"CrossPromoFirstFallsBackAfterTheTimeOutOnce", Kind::CrossPromoFirst, {MediationReady(), CrossPromo}, 0,
                      10.1, 9.99, {0, 1}, 1},
        SelectionCase{"CrossPromoFirstFallbackPreparesTheCrossPromoProviderAgain", Kind::CrossPromoFirst,
                      {MediationReadyAt(2000), CrossPromoFailsAt(500)}, 0, 2.1, 1.99, {1, 2}, 1},
        SelectionCase{"CrossPromoLastTakesMediationOverAReadyCrossPromo", Kind::CrossPromoLast,
                      {CrossPromoReady(), MediationReadyAt(1000)}, 1, 1.1, 0.99, {0, 1}, 0},
        SelectionCase{"CrossPromoLastFallsBackToAReadyCrossPromo", Kind::CrossPromoLast,
                      {CrossPromoReady(), MediationFailsAt(500)}, 0, 0.6, 0.49, {0, 1}, 0},
        SelectionCase{"CrossPromoLastWithOnlyCrossPromoIsFirstReady", Kind::CrossPromoLast,
                      {CrossPromo, CrossPromoReadyAt(1000)}, 1, 1.1, 0.99, {1, 1}, 0}),
    [](const ::testing::TestParamInfo<SelectionCase>& param) { return std::string(param.param.name); });

// ---- Cancellation, failures and independence

TEST_F(SelectorTest, CancellingTheTokenEndsAWaitingSelectionWithNone) {
  for (Kind kind : {Kind::FirstReady, Kind::CrossPromoFirst, Kind::CrossPromoLast}) {
    auto mediation = std::make_shared<ScriptedProvider>();
    auto crossPromo = std::make_shared<ScriptedCrossPromoProvider>();
    CancellationTokenSource source;
    Task<Provider> selection = MakeSelector(kind)->SelectProvider({mediation, crossPromo}, "p", false, source.Token());
    ::Engine::Player::RunFor(1.0);
    // The selection has to be waiting, or the cancellation would test nothing; that is why neither
    // provider is ready. After the cancellation it ends within a second with no provider and
    // without an exception. The cross-promotion-first selector therefore does not begin its
    // fallback with a new wait.
    ASSERT_FALSE(selection.IsCompleted());
    source.Cancel();
    const auto took = RunUntilDone(selection, 1.0);
    ASSERT_TRUE(took.has_value()) << static_cast<int>(kind);
    EXPECT_EQ(selection.GetResult(), nullptr);
    // Nothing was ready and nothing became ready after the cancellation.
    mediation->BecomeReady();
    ::Engine::Player::RunFor(0.5);
    EXPECT_EQ(selection.GetResult(), nullptr);
  }
}

TEST_F(SelectorTest, AReadinessTestThatThrowsEndsTheSelectionWithThatException) {
  for (Kind kind : {Kind::FirstReady, Kind::CrossPromoFirst, Kind::CrossPromoLast}) {
    auto broken = std::make_shared<ScriptedProvider>();
    broken->throwOnIsReady = true;
    auto crossPromo = std::make_shared<ScriptedCrossPromoProvider>();
    Task<Provider> selection = MakeSelector(kind)->SelectProvider({broken, crossPromo}, "p", true, CancellationToken::None());
    // The limit of 11 s leaves room for the full time-out of 10 s, which the cross-promotion-first
    // selector may spend on the other provider before it asks the broken one. The result is not
    // read, since a faulted task has none to give.
    ASSERT_TRUE(RunUntilDone(selection, 11.0).has_value()) << static_cast<int>(kind);
    EXPECT_TRUE(selection.IsFaulted()) << static_cast<int>(kind);
  }
}

// One selector object serves two calls at once. The first is cancelled at the same moment the
// second gets its provider, so a token, a waiting list or an answer kept on the selector and not
// per call would mix the two up.
TEST_F(SelectorTest, OverlappingSelectionsOfOneSelectorAnswerIndependently) {
  auto selector = MakeSelector(Kind::FirstReady);
  auto first = std::make_shared<ScriptedProvider>();
  auto second = std::make_shared<ScriptedProvider>();
  CancellationTokenSource cancelFirst;
  Task<Provider> a = selector->SelectProvider({first}, "a", false, cancelFirst.Token());
  Task<Provider> b = selector->SelectProvider({second}, "b", false, CancellationToken::None());
  ::Engine::Player::RunFor(0.5);
  cancelFirst.Cancel();
  second->BecomeReady();
  ASSERT_TRUE(RunUntilDone(a, 1.0).has_value());
  ASSERT_TRUE(RunUntilDone(b, 1.0).has_value());
  EXPECT_EQ(a.GetResult(), nullptr);
  EXPECT_EQ(b.GetResult(), second);
}

TEST_F(SelectorTest, ImmediateDoesNotChangeTheChoiceAndOnFinishedKeepsNothing) {
  for (Kind kind : {Kind::FirstReady, Kind::CrossPromoFirst, Kind::CrossPromoLast}) {
    auto selector = MakeSelector(kind);
    auto mediation = std::make_shared<ScriptedProvider>();
    mediation->ready = true;
    auto crossPromo = std::make_shared<ScriptedCrossPromoProvider>();
    crossPromo->ready = true;
    // OnFinished is called before any selection and with no result; the selector has to accept
    // that and choose as usual afterwards.
    selector->OnFinished(nullptr);
    Task<Provider> lazy = selector->SelectProvider({mediation, crossPromo}, "p", false, CancellationToken::None());
    Task<Provider> immediate = selector->SelectProvider({mediation, crossPromo}, "p", true, CancellationToken::None());
    // Both providers are ready, so the tasks must be complete without a single tick. The mediation
    // provider is the answer for two kinds, though for different reasons: first-ready takes it as
    // the first in the list, and cross-promotion last prefers it by kind.
    ASSERT_TRUE(lazy.IsCompleted());
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(lazy.GetResult(), immediate.GetResult()) << static_cast<int>(kind);
    EXPECT_EQ(lazy.GetResult(), kind == Kind::CrossPromoFirst ? Provider(crossPromo) : Provider(mediation));
  }
}

}  // namespace
