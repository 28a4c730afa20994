/*
 * Checks the start and stop protocol of AsyncCoreService with a service whose work finishes only
 * when the test says so. Starting or stopping through the contract raises a "will" event and
 * passes a completion callback to the service, which stores it; calling that callback later
 * settles the state and raises the closing event. The fixture records events in order and captures
 * the log, so a test can look at the state between the two halves. Calls that do not fit the
 * current state warn and never reach the service's own hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using Velmarin::AsyncCoreService;
using Velmarin::IAsyncCoreService;

// A service contract of an asynchronously starting service.
class ITestActivityService : public virtual IAsyncCoreService {};

// Keeps the completion callbacks so that a test decides when and how the work finishes.
class ManualAsyncService : public AsyncCoreService, public virtual ITestActivityService {
 public:
  // Count how often the base class really asked for work, which tells a rejected request from one
  // that was passed on.
  int initializeCalls = 0;
  int deinitializeCalls = 0;
  // Holds the completion of a start in progress; calling it with true or false ends the start as
  // succeeded or failed.
  InitializeCallback pendingStart;
  DeinitializeCallback pendingStop;

 protected:
  void Initialize(InitializeCallback callback) override {
    ++initializeCalls;
    pendingStart = std::move(callback);
  }
  void Deinitialize(DeinitializeCallback callback) override {
    ++deinitializeCalls;
    pendingStop = std::move(callback);
  }
};

class AsyncCoreServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Gives the class the name that the warnings print. It is done once for the suite, not for
    // each test.
    System::Type::Register<ManualAsyncService>("Velmarin.Tests.ManualAsyncService", "Tests");
  }

  void SetUp() override {
    // The events are reached through the contract, as a user of the service would subscribe to
    // them.
    ITestActivityService& s = service;
    s.WillInitialize.Add([this] { events.push_back("WillInitialize"); });
    s.InitializationSucceeded.Add([this] { events.push_back("InitializationSucceeded"); });
    s.InitializationFailed.Add([this] { events.push_back("InitializationFailed"); });
    s.WillDeinitialize.Add([this] { events.push_back("WillDeinitialize"); });
    s.Deinitialized.Add([this] { events.push_back("Deinitialized"); });
  }

  // The service as the core sees it: through its contract.
  ITestActivityService& Contract() { return service; }

  void Start(bool result) {
    // Must go through the contract: the override taking a callback is protected and hides the
    // version without arguments in the concrete class.
    Contract().Initialize();
    ASSERT_TRUE(service.pendingStart);
    // The callback is moved out and the slot cleared before the call, so a start made from inside
    // it could store a new one without destroying the function that is running. The explicit null
    // is needed because a moved-from callback need not be empty.
    auto callback = std::move(service.pendingStart);
    service.pendingStart = nullptr;
    callback(result);
  }

  ManualAsyncService service;
  std::vector<std::string> events;
  Velmarin::Testing::LogCapture log;
};

TEST_F(AsyncCoreServiceTest, StartReportsItsResultThroughTheEvents) {
  struct Case {
    bool result;
    const char* outcome;
  };
  for (const Case& c : {Case{true, "InitializationSucceeded"}, Case{false, "InitializationFailed"}}) {
    SCOPED_TRACE(c.outcome);
    // Each row needs its own service, since the first one ends up initialized and could not be
    // started again.
    ManualAsyncService fresh;
    std::vector<std::string> seen;
    // Begins as true so that the later check for false passes only if the state was really read
    // between start and completion.
    bool initializedWhileStarting = true;
    fresh.WillInitialize.Add([&] { seen.push_back("WillInitialize"); });
    fresh.InitializationSucceeded.Add([&] { seen.push_back("InitializationSucceeded"); });
    fresh.InitializationFailed.Add([&] { seen.push_back("InitializationFailed"); });

    static_cast<IAsyncCoreService&>(fresh).Initialize();
    initializedWhileStarting = fresh.IsInitialized();
    EXPECT_EQ(seen, std::vector<std::string>{"WillInitialize"});
    // Only this call decides the outcome; up to here just "WillInitialize" has been raised.
    fresh.pendingStart(c.result);

    EXPECT_FALSE(initializedWhileStarting);
    EXPECT_EQ(fresh.IsInitialized(), c.result);
    EXPECT_EQ(seen, (std::vector<std::string>{"WillInitialize", c.outcome}));
  }
}

// A failed start leaves the service uninitialized, so the second request is a normal start with
// its own "WillInitialize", not a rejected repeat.
TEST_F(AsyncCoreServiceTest, FailedServiceCanBeStartedAgain) {
  Start(false);
  Start(true);
  EXPECT_EQ(service.initializeCalls, 2);
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(events, (std::vector<std::string>{"WillInitialize", "InitializationFailed", "WillInitialize",
                                              "InitializationSucceeded"}));
}

TEST_F(AsyncCoreServiceTest, SecondStartWarnsAndRaisesNothing) {
  Start(true);
  events.clear();
  // The service is already running, so the request ends in a warning: the count stays at 1 and no
  // event is raised.
  Contract().Initialize();
  EXPECT_EQ(service.initializeCalls, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{
                "Cannot initialize service of type 'Velmarin.Tests.ManualAsyncService'. It's already initialized."});
}

TEST_F(AsyncCoreServiceTest, StopOfAStartedServiceFinishesWhenItReports) {
  Start(true);
  events.clear();
  Contract().Deinitialize();
  EXPECT_EQ(events, std::vector<std::string>{"WillDeinitialize"});
  // The service still counts as initialized while its stop is under way; the state flips only when
  // pendingStop is called.
  EXPECT_TRUE(service.IsInitialized());

  service.pendingStop();
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(events, (std::vector<std::string>{"WillDeinitialize", "Deinitialized"}));
  EXPECT_EQ(log.Count(), 0u);
}

// "Deinitialized" is raised even though nothing was running, so a caller waiting for that event is
// not left hanging. "WillDeinitialize" is absent because no stop takes place.
TEST_F(AsyncCoreServiceTest, StopOfANeverStartedServiceWarnsAndStillReportsDeinitialized) {
  Contract().Deinitialize();
  EXPECT_EQ(service.deinitializeCalls, 0);
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(events, std::vector<std::string>{"Deinitialized"});
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{
                "Cannot deinitialize service of type 'Velmarin.Tests.ManualAsyncService'. It is not initialized."});
}

// A failed start is treated like no start at all: the stop hook is not called, one warning is
// logged and the closing event still arrives.
TEST_F(AsyncCoreServiceTest, StopAfterAFailedStartWarnsAndReportsDeinitialized) {
  Start(false);
  events.clear();
  Contract().Deinitialize();
  EXPECT_EQ(service.deinitializeCalls, 0);
  EXPECT_EQ(events, std::vector<std::string>{"Deinitialized"});
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
}

}  // namespace
