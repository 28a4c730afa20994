/*
 * Checks how StateEventBase stores a state and tells its listeners. SetState writes the state
 * first and then raises StateChanged, so the new state stays even when a listener throws. An
 * InvalidOperationException from a listener ends the round and is logged, while other exceptions
 * pass on to the caller of SetState.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Advertisements::Tests {

// The using declaration makes SetState public, so the tests can report states from outside. The
// class name also matters, as it appears in the expected log line.
class SampleStateProvider : public StateEventBase {
 public:
  using StateEventBase::SetState;
};

TEST(StateEventBaseTest, StartsBeforeInitialization) {
  EXPECT_EQ(SampleStateProvider().State(), AdState::PreInitialization);
}

TEST(StateEventBaseTest, EveryReportNotifiesWithTheStoredState) {
  SampleStateProvider provider;
  std::vector<AdState> seen;
  provider.StateChanged().Add([&](AdState state) {
    EXPECT_EQ(provider.State(), state);  // stored before listeners run
    seen.push_back(state);
  });
  provider.SetState(AdState::Preparing);
  provider.SetState(AdState::Ready);
  provider.SetState(AdState::Ready);  // an unchanged state is reported again
  EXPECT_EQ(seen, (std::vector<AdState>{AdState::Preparing, AdState::Ready, AdState::Ready}));
  EXPECT_EQ(provider.State(), AdState::Ready);
}

TEST(StateEventBaseTest, InvalidOperationFromAListenerIsLoggedAndStopsThere) {
  Velmarin::Testing::LogCapture log;
  SampleStateProvider provider;
  int laterListenerCalls = 0;
  // Added before the counting listener, so the throw comes first and the count stays 0.
  provider.StateChanged().Add([](AdState) { throw System::InvalidOperationException("listener refused"); });
  provider.StateChanged().Add([&](AdState) { ++laterListenerCalls; });

  EXPECT_NO_THROW(provider.SetState(AdState::Showing));
  EXPECT_EQ(provider.State(), AdState::Showing);
  EXPECT_EQ(laterListenerCalls, 0);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Error,
                           "[Advertisements:SampleStateProvider]: exception captured listener refused"));
}

TEST(StateEventBaseTest, OtherListenerFailuresReachTheReporter) {
  SampleStateProvider provider;
  provider.StateChanged().Add([](AdState) { throw System::ArgumentException("bad"); });
  provider.StateChanged().Add([](AdState) {});
  // The same call with a different exception type is not swallowed.
  EXPECT_THROW(provider.SetState(AdState::Finished), System::ArgumentException);
  EXPECT_EQ(provider.State(), AdState::Finished);

  SampleStateProvider other;
  // A standard exception from outside the System types takes the same way out.
  other.StateChanged().Add([](AdState) { throw std::runtime_error("foreign"); });
  EXPECT_THROW(other.SetState(AdState::Clicked), std::runtime_error);
}

}  // namespace Velmarin::Advertisements::Tests
