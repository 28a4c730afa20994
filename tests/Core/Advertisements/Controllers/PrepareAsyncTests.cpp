// AdvertisementsExtensions::PrepareAsync: the outcome of preparing one provider, for every way
// a provider can answer, on the virtual clock.

#include <thread>

#include "Core/Modules/Advertisements/Controllers/AdvertisementsExtensions.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

namespace Velmarin::Advertisements::Testing {
namespace {

using System::Threading::CancellationTokenSource;
using System::Threading::Tasks::Task;
using ProviderPtr = std::shared_ptr<IAdUnitProvider<IRewardedAdResult>>;

// Looks for a part of a line, since most of the lines checked here end in a time stamp whose exact
// digits are not worth fixing.
bool HasLine(const Velmarin::Testing::LogCapture& log, ::Engine::LogType type, const std::string& part) {
  for (const auto& message : log.Messages(type)) {
    if (message.find(part) != std::string::npos) return true;
  }
  return false;
}

struct OutcomeCase {
  const char* name;
  PrepareScript script;
  // Used with ReadyAfterDelay; the cases with another script pass 0.
  double readyDelaySeconds;
  // Seconds after the start at which the token is cancelled (negative: never).
  double cancelAt;
  // Seconds after the start at which the provider becomes ready without reporting it.
  double silentlyReadyAt;
  // True if the task must return the very provider it was given.
  bool answersProvider;
  // When the operation completes, in seconds after the start.
  double completesAt;
  // A line the operation logs at Info.
  const char* logged;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class PrepareAsyncOutcome : public AdsTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Steps the clock frame by frame and applies the case's cancellation and silent readiness when
// their time comes. The frame in which the task completes gives the measured time, which must
// match the case within 0.05 seconds to allow for the frame length.
TEST_P(PrepareAsyncOutcome, AnswersAndTimesAsTheProviderReports) {
  const OutcomeCase& c = GetParam();
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = c.script;
  provider->readyDelaySeconds = c.readyDelaySeconds;
  CancellationTokenSource source;
  const double start = Now();
  // The operation runs inside this call up to its first wait, so Prepare has already been called
  // once when it returns.
  Task<ProviderPtr> task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "level_1", source.Token());
  EXPECT_EQ(provider->prepareCalls, 1);
  EXPECT_EQ(JournalWith(".Prepare(level_1)").size(), 1u);

  // A task finished within the call counts as zero seconds. The -1 stands for not completed and
  // lies outside the tolerance of each expected time.
  double completedAt = task.IsCompleted() ? 0.0 : -1.0;
  bool cancelled = false;
  bool madeReady = false;
  // The limit of 30 seconds only keeps a task that never ends from hanging the test; the latest
  // expected completion is at 10.
  while (!task.IsCompleted() && Now() - start < 30.0) {
    if (!cancelled && c.cancelAt >= 0 && Now() - start >= c.cancelAt) {
      cancelled = true;
      source.Cancel();
    }
    // Only the flag changes and no report is sent, so the operation cannot notice it now. It finds
    // out when it looks at the provider again at the time-out.
    if (!madeReady && c.silentlyReadyAt >= 0 && Now() - start >= c.silentlyReadyAt) {
      madeReady = true;
      provider->ready = true;
    }
    // Cancelling can complete the task inside Cancel() itself. The time is taken before the next
    // frame moves the clock on.
    if (task.IsCompleted()) {
      completedAt = Now() - start;
      break;
    }
    Frames(1);
    if (task.IsCompleted()) completedAt = Now() - start;
  }
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult() == provider, c.answersProvider);
  EXPECT_NEAR(completedAt, c.completesAt, 0.05);
  EXPECT_TRUE(HasLine(log_, ::Engine::LogType::Log, c.logged)) << c.logged;
  // Whatever the outcome, the operation no longer listens to the provider.
  EXPECT_EQ(provider->StateChanged().Count(), 0u);
}

// The time-out is ten seconds. A provider needing 20 seconds therefore gives no provider at 10.0,
// while one that is silently ready at 5.0 is still returned, but also only at 10.0. A failure
// report, or an unexpected state such as Hidden, ends the wait at once.
const OutcomeCase OutcomeCases[] = {
    {"ReadyAtOnce", PrepareScript::ReadyAtOnce, 0, -1, -1, true, 0.0,
     "[Advertisements:PrepareAsync] Prepare SUCCESS for IRewardedAdResult, provider: MediationRewardedProvider is ready "
     "(time="},
    {"ReadyAfterTwoSeconds", PrepareScript::ReadyAfterDelay, 2.0, -1, -1, true, 2.0,
     "[Advertisements:PrepareAsync] Prepare SUCCESS for IRewardedAdResult"},
    {"FailsAtOnceWithoutWaitingForTheTimeOut", PrepareScript::Fails, 0, -1, -1, false, 0.0,
     "[Advertisements:PrepareAsync] Prepare FAILED out for MediationRewardedProvider, state:PrepareFailed (time="},
    {"AnotherReportIsAFailure", PrepareScript::ReportsHidden, 0, -1, -1, false, 0.0,
     "[Advertisements:PrepareAsync] Prepare FAILED - didn't result with provider MediationRewardedProvider  being ready, "
     "state:Hidden, returning null (time="},
    {"PreparingThenNothingTimesOut", PrepareScript::Never, 0, -1, -1, false, 10.0,
     "[Advertisements:PrepareAsync] Prepare TIMEOUT after 10000 for IRewardedAdResult, provider: MediationRewardedProvider "
     "(time=10.0"},
    {"ReadyTooLateTimesOut", PrepareScript::ReadyAfterDelay, 20.0, -1, -1, false, 10.0,
     "Prepare TIMEOUT after 10000"},
    {"ReadyAtTheTimeOutWithoutReportCounts", PrepareScript::Never, 0, -1, 5.0, true, 10.0,
     "[Advertisements:PrepareAsync] Calling Prepare on MediationRewardedProvider (time="},
    {"CancelledTokenEndsTheWaitAtOnce", PrepareScript::Never, 0, 1.0, -1, false, 1.0,
     "[Advertisements:PrepareAsync] Cancellation requested  IRewardedAdResult, provider: MediationRewardedProvider "
     "(time="},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, PrepareAsyncOutcome, ::testing::ValuesIn(OutcomeCases),
                         [](const auto& param) { return std::string(param.param.name); });

class PrepareAsyncTest : public AdsTest {};

// Both calls finish without waiting. A provider that is ready comes back as it is, with no call to
// Prepare and no line about one.
TEST_F(PrepareAsyncTest, ANullProviderGivesNullAndAReadyOneItselfWithoutPreparing) {
  auto none = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(nullptr, "p");
  ASSERT_TRUE(none.IsCompleted());
  EXPECT_EQ(none.GetResult(), nullptr);

  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->ready = true;
  auto ready = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  ASSERT_TRUE(ready.IsCompleted());
  EXPECT_EQ(ready.GetResult(), provider);
  EXPECT_EQ(provider->prepareCalls, 0);
  EXPECT_TRUE(log_.Messages().empty() || !HasLine(log_, ::Engine::LogType::Log, "Calling Prepare"));
}

// The exception is logged and also kept in the task, so a caller sees it when asking for the
// result. The listener must be removed on this path too, or the provider would go on calling an
// operation that has ended.
TEST_F(PrepareAsyncTest, AThrowingPrepareIsLoggedAndThrownToTheCaller) {
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = PrepareScript::Throws;
  auto task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.GetResult(), System::InvalidOperationException);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:PrepareAsync] Exception in PrepareAsync: prepare exploded. StackTrace: "));
  EXPECT_EQ(provider->StateChanged().Count(), 0u);
}

TEST_F(PrepareAsyncTest, AReportAfterCancellationLogsTheHandlersLineAndGivesNull) {
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = PrepareScript::Never;
  CancellationTokenSource source;
  auto task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p", source.Token());
  // Cancelled on another thread: the waiter resumes in the next pump, and the provider's
  // report comes first.
  std::thread([&source] { source.Cancel(); }).join();
  // The listener is still attached here, as the waiter has not run yet. It sees the cancelled
  // token first and drops the Ready report, so the result is null although the provider said it
  // was ready.
  provider->Report(AdState::Ready);
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), nullptr);
  EXPECT_TRUE(HasLine(log_, ::Engine::LogType::Log,
                      "[Advertisements:OnProviderStateChanged] Cancellation requested IRewardedAdResult, provider: "
                      "MediationRewardedProvider"));
}

// Preparing is only progress and keeps the listener attached. PrepareFailed decides the result and
// removes it, so the Ready that follows cannot turn the null into a provider.
TEST_F(PrepareAsyncTest, OnlyTheFirstOutcomeCountsAndPreparingIsIgnored) {
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = PrepareScript::Never;
  auto task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  provider->Report(AdState::Preparing);
  EXPECT_EQ(provider->StateChanged().Count(), 1u);  // still listening
  provider->Report(AdState::PrepareFailed);
  provider->Report(AdState::Ready);  // too late: the listener has left
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), nullptr);
}

TEST_F(PrepareAsyncTest, AReportFromAnotherThreadCompletesOnTheMainThread) {
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = PrepareScript::Never;
  auto task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  // Joining the thread makes sure the report has been made before the next check, so the task is
  // unfinished because it waits for the pump and not because the report is late.
  std::thread([provider] { provider->Report(AdState::Ready); }).join();
  // The waiter resumes in the next pump of the main thread, not on the reporting thread.
  EXPECT_FALSE(task.IsCompleted());
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), provider);
}

// The setting is read in milliseconds: with 3000 the task is open at 2.9 seconds and done at 3.1.
// A negative value is logged as an error and replaced by 10000, so the second call ends within
// 10.1 seconds.
TEST_F(PrepareAsyncTest, TheTimeOutFollowsTheHostsSettingAndRefusesANegativeOne) {
  host_->timeoutPrepareAfterMs = 3000;
  auto provider = std::make_shared<MediationRewardedProvider>();
  provider->prepareScript = PrepareScript::Never;
  auto task = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  RunFor(2.9);
  EXPECT_FALSE(task.IsCompleted());
  RunFor(0.2);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(AdvertisementsExtensions::TimeoutDelay(), 3000);

  host_->timeoutPrepareAfterMs = -5;
  auto second = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "p");
  EXPECT_EQ(AdvertisementsExtensions::TimeoutDelay(), 10000);
  EXPECT_TRUE(HasLine(log_, ::Engine::LogType::Error, "timeoutPrepareAfterMs is -5, using 10000"));
  RunFor(10.1);
  EXPECT_TRUE(second.IsCompleted());
}

TEST_F(PrepareAsyncTest, TheTimeStampIsTheRealTimeSinceStartWithTwoDecimals) {
  RunFor(1.5);
  const std::string stamp = AdvertisementsExtensions::TimeSinceStartup();
  // Only the first decimal is compared, because whole frames may carry the clock slightly past
  // 1.5. The length check below then fixes the format at two decimals and the unit.
  EXPECT_EQ(stamp.rfind("(time=1.5", 0), 0u) << stamp;
  EXPECT_EQ(stamp.back(), ')');
  EXPECT_EQ(stamp.size(), std::string("(time=1.50s)").size());
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
