// The automatic retry of a unit with autoPrepare: the doubling waits, the reset by Ready, and
// the cases that schedule none.

#include "Platform/Engine/Time.h"
#include "tests/Core/Advertisements/Controllers/RewardedFixture.h"

namespace Velmarin::Advertisements::Testing {
namespace {

class RetryTest : public RewardedFixture {
 protected:
  void BeforeInitialize() override {
    // Retries span minutes: a coarser frame (the waits are whole tenths of a second).
    ::Engine::Time::UseVirtualClock(0.05);
  }
  // The waits logged so far, in milliseconds.
  std::vector<int> LoggedWaits() const {
    std::vector<int> waits;
    const std::string prefix = "[Advertisements:RewardedController] Retrying prepare after ";
    for (const auto& line : log_.Messages(::Engine::LogType::Log)) {
      if (line.rfind(prefix, 0) == 0) waits.push_back(std::stoi(line.substr(prefix.size())));
    }
    return waits;
  }
  void RecordFailureTimes() {
    controller_->PrepareFailed().Add([this] { failureTimes_.push_back(Now()); });
  }
  std::vector<double> failureTimes_;
};

TEST_F(RetryTest, FailedPreparationsInARowWaitLongerEachTimeUpTo204800Milliseconds) {
  mediation_->prepareScript = PrepareScript::Fails;
  RecordFailureTimes();
  Frames(1);
  RunFor(820);
  const std::vector<int> expected = {100,   200,   400,   800,    1600,   3200,   6400,
                                     12800, 25600, 51200, 102400, 204800, 204800, 204800};
  const std::vector<int> waits = LoggedWaits();
  ASSERT_GE(waits.size(), expected.size());
  EXPECT_EQ(std::vector<int>(waits.begin(), waits.begin() + static_cast<long>(expected.size())), expected);
  // Each failure comes the logged wait after the one before.
  ASSERT_GE(failureTimes_.size(), 8u);
  for (std::size_t i = 0; i + 1 < 8; ++i) {
    EXPECT_NEAR(failureTimes_[i + 1] - failureTimes_[i], expected[i] / 1000.0, 0.051) << "wait " << i;
  }
  EXPECT_EQ(controller_->RetryDelayInterval(), 204800);
  EXPECT_EQ(controller_->RetryDelayIntervalRange(), (std::array<int, 2>{100, 240000}));
}

TEST_F(RetryTest, EveryReadyStartsTheWaitsAgainAtTheMinimum) {
  mediation_->prepareScript = PrepareScript::Fails;
  Frames(1);
  RunFor(0.75);  // failures after 100, 200 and 400 ms
  EXPECT_EQ(controller_->RetryDelayInterval(), 800);
  mediation_->prepareScript = PrepareScript::ReadyAtOnce;
  RunFor(0.85);
  ASSERT_TRUE(controller_->IsReady());
  EXPECT_EQ(controller_->RetryDelayInterval(), 100);
  // The next failure waits 100 ms again.
  log_.Clear();
  controller_->Show();
  mediation_->prepareScript = PrepareScript::Fails;
  mediation_->Report(AdState::Finished);  // re-preparation after the show: 100 ms, fails
  RunFor(0.55);
  EXPECT_EQ(LoggedWaits(), (std::vector<int>{100, 200}));
}

TEST_F(RetryTest, APassWithoutProvidersOrAfterDeinitializeSchedulesNoRetry) {
  mediation_->prepareScript = PrepareScript::Fails;
  controller_->Deinitialize();
  Frames(1);
  RunFor(5);
  EXPECT_TRUE(LoggedWaits().empty());
  EXPECT_EQ(mediation_->prepareCalls, 0);
}

class RetryWithoutAutoPrepareTest : public RewardedFixture {
 protected:
  void BeforeInitialize() override { host_->autoPrepare = false; }
};

TEST_F(RetryWithoutAutoPrepareTest, AFailureIsNotRetriedAndAShowIsNotFollowedByAPreparation) {
  mediation_->prepareScript = PrepareScript::Fails;
  controller_->Prepare();
  RunFor(2);
  EXPECT_EQ(mediation_->prepareCalls, 1);
  mediation_->prepareScript = PrepareScript::ReadyAtOnce;
  controller_->Show();
  mediation_->Report(AdState::Finished);
  RunFor(2);
  EXPECT_EQ(mediation_->prepareCalls, 2);  // the show's own selection only
  EXPECT_FALSE(log_.Contains(::Engine::LogType::Log,
                             "[Advertisements:RewardedController] Retrying prepare after 100 ms."));
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
