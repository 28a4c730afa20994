// The locator's start and stop: event and log order, the failure policy, failed starts that
// leave nothing running, re-initialization, GetService over the life cycle, asynchronous
// reports (also from other threads) and the locator properties.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/States/IStateService.h"
#include "Core/Modules/ServicesFacade/UI/IBackRequestHandler.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteConfigHandler.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::Lifecycle {

using Initialization::ServiceIdentifyingTypeAttribute;
using Initialization::ServiceInitializationConfigurationAttribute;
using Names = std::vector<std::string>;
using Utility::ThreadUtility;

// Only services that another one requires need a contract of their own; nothing requires
// LastService, so it has none. Virtual inheritance gives a service with two contracts, such as
// FirstService with IFirst and IShared, one common ICoreService base from them.
class IFirst : public virtual ICoreService {};
class IAsyncSecond : public virtual ICoreService {};
class IThird : public virtual ICoreService {};
class IFlagged : public virtual ICoreService {};
// A contract two services implement, found by GetService in start order.
class IShared : public virtual ICoreService {};

class FirstService : public TestService<IFirst, IShared> {};
class AsyncSecondService : public TestAsyncService<IAsyncSecond> {};
class ThirdService : public TestService<IThird, IShared> {};
class FlaggedService : public TestService<IFlagged> {};
class LastService : public TestService<> {};
class FrameHost : public FrameHostDouble {};

// First <- AsyncSecond <- Third <- Flagged (fails the core) <- Last, and the frame host slot.
void RegisterLifecycleServices(System::TypeRegistrar& r) {
  // The required service lists below refer to contracts by these registered strings, not by C++
  // type, so a renamed string must be changed in both places.
  r.Interface<IFirst>("Velmarin.Tests.Lifecycle.IFirst").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<IAsyncSecond>("Velmarin.Tests.Lifecycle.IAsyncSecond").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<IThird>("Velmarin.Tests.Lifecycle.IThird").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  // The flag set to true makes a failed start of this service fail the whole core. The other
  // contracts leave it out, so a plain failure of theirs is skipped.
  r.Interface<IFlagged>("Velmarin.Tests.Lifecycle.IFlagged")
      .Extends<ICoreService>()
      .With<ServiceIdentifyingTypeAttribute>()
      .With<ServiceInitializationConfigurationAttribute>(true);
  // Registered without the identifying attribute the four contracts above carry: two services
  // implement it, and it serves here only as a lookup key for GetService.
  r.Interface<IShared>("Velmarin.Tests.Lifecycle.IShared").Extends<ICoreService>();
  // Classes are registered in the reverse of the expected start order, LastService first and
  // FrameHost last. The order the tests see must therefore come from the required services, not
  // from the order of registration.
  r.Class<LastService>("Velmarin.Tests.Lifecycle.LastService")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Lifecycle.IFlagged"});
  r.Class<FlaggedService>("Velmarin.Tests.Lifecycle.FlaggedService")
      .Base<CoreService>()
      .Implements<IFlagged>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Lifecycle.IThird"});
  r.Class<ThirdService>("Velmarin.Tests.Lifecycle.ThirdService")
      .Base<CoreService>()
      .Implements<IThird, IShared>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Lifecycle.IAsyncSecond"});
  r.Class<AsyncSecondService>("Velmarin.Tests.Lifecycle.AsyncSecondService")
      .Base<AsyncCoreService>()
      .Implements<IAsyncSecond>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Lifecycle.IFirst"});
  r.Class<FirstService>("Velmarin.Tests.Lifecycle.FirstService")
      .Base<CoreService>()
      .Implements<IFirst, IShared>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Engine.IBehaviourHostService"});
  // Requires nothing, while FirstService requires the contract this class implements. That puts
  // the frame host at the head of the chain.
  r.Class<FrameHost>("Velmarin.Tests.Lifecycle.FrameHost")
      .Base<CoreService>()
      .Implements<Engine::IBehaviourHostService>()
      .With<RequiredServicesAttribute>();
}

// Short type names, as the test records use them, in start order; a full stop runs through them
// backwards. A service added to the registration belongs here too, or the loops over this list
// pass without looking at it.
const std::vector<std::string> AllServices = {"FrameHost",    "FirstService",   "AsyncSecondService",
                                              "ThirdService", "FlaggedService", "LastService"};

// The extra text is pasted inside the servicesFacade object, before servicesConfig, so it must
// consist of whole JSON members and end with a comma. The automatic start stays off so that each
// test decides when the core starts.
std::string Config(const std::string& extraServicesFacade = "") {
  return R"({"servicesFacade":{"initializeCoreAutomatically":false,)" + extraServicesFacade +
         R"("servicesConfig":{"behaviourHostServiceType":"Velmarin.Tests.Lifecycle.FrameHost"}}})";
}

class LifecycleTest : public CoreTest {
 protected:
  // The base fixture installs its own default configuration and a registry without test modules,
  // so both replacements have to come after it or they would be overwritten.
  void SetUp() override {
    CoreTest::SetUp();
    UseModules({{"Velmarin.Tests.Lifecycle", &RegisterLifecycleServices}});
    UseConfig(Config());
  }

  // Starts and gives the callback's result so far (none while it was not called).
  std::optional<bool> Start() {
    // Forgets the result of an earlier call, so a second start in the same test cannot return an
    // old value when its own callback has not run yet.
    outcome_.reset();
    // The callback may run long after this method has returned, when a deferred service reports.
    // It therefore writes to a member, which a test can read again later, and not to a local
    // variable.
    Core::Initialize([this](bool r) { outcome_ = r; });
    return outcome_;
  }
  std::optional<bool> outcome_;
  static void ExpectNothingRunning() {
    for (const std::string& name : AllServices) EXPECT_EQ(Running(name), 0) << name;
  }
};

// ---- Successful start and stop

TEST_F(LifecycleTest, StartRunsEveryServiceInOrderThenReportsSuccess) {
  JournalCoreEvents();
  // Added after the handler that journals the same event, so its entry comes second. The value 1
  // shows that the core already counts as initialized while its success event is being raised.
  Core::InitializationSucceeded.Add([] { Journal().push_back("IsInitialized " + std::to_string(Core::IsInitialized())); });
  EXPECT_EQ(Start(), true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillInitialize", "start FrameHost", "start FirstService",
                                                 "start AsyncSecondService", "start ThirdService", "start FlaggedService",
                                                 "start LastService", "Core.InitializationSucceeded", "IsInitialized 1"}));
  const std::vector<std::string> infos = Infos();
  const std::vector<std::string> expectedOrder = {
      "Will initialize service synchronously: IBehaviourHostService",
      "Initialize service of type 'Velmarin.Tests.Lifecycle.FrameHost'",
      "Will initialize service synchronously: IFirst",
      "Initialize service of type 'Velmarin.Tests.Lifecycle.FirstService'",
      "Will initialize service asynchronously: IAsyncSecond",
      "Initialize service of type 'Velmarin.Tests.Lifecycle.AsyncSecondService'",
      "'Core' initialization finished with success.",
  };
  std::size_t at = 0;
  // Matches a subsequence: the index moves on only when a line equals the next expected one. Other
  // log lines may stand in between, but a missing or misplaced line leaves the index below 7, the
  // number of expected lines.
  for (const std::string& line : infos) {
    if (at < expectedOrder.size() && line == expectedOrder[at]) ++at;
  }
  EXPECT_EQ(at, expectedOrder.size()) << ::testing::PrintToString(infos);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(LifecycleTest, StopRunsEveryServiceInReverseAndClearsTheSceneAndProperties) {
  ASSERT_EQ(Start(), true);
  ::Engine::GameObject& leftover = ::Engine::GameObject::Create("Leftover");
  ::Engine::SceneManager::MoveGameObjectToScene(leftover, Core::Scene());
  // The handle can be asked about the object after its destruction, when the reference may no
  // longer be used.
  const auto handle = leftover.Handle();
  JournalCoreEvents();
  // Drops the entries of the start, so that the comparison below sees the stop alone. The event
  // handlers just added stay in place.
  Journal().clear();
  bool called = false;
  Core::Deinitialize([&] {
    called = true;
    Journal().push_back("callback");
  });
  EXPECT_TRUE(called);
  // The caller's callback comes last, after the Deinitialized event, so code that runs in it finds
  // each service already stopped.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillDeinitialize", "stop LastService", "stop FlaggedService",
                                                 "stop ThirdService", "stop AsyncSecondService", "stop FirstService",
                                                 "stop FrameHost", "Core.Deinitialized", "callback"}));
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_FALSE(Core::IsDeinitializing());
  EXPECT_EQ(Core::GetService<IFirst>(), nullptr);
  EXPECT_EQ(Core::BehaviourHost(), nullptr);
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
  EXPECT_NE(Core::Config(), nullptr);  // kept until the next start loads it again
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "Deinitializing Core class of type 'Core'"));
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "Deinitialize service of type 'Velmarin.Tests.Lifecycle.LastService'"));
  ::Engine::Player::Tick();  // destruction takes effect at the end of the frame
  // Either outcome counts as destroyed: the object is freed, or something still holds it but it is
  // marked. Testing for expiry first keeps the second half from dereferencing an empty pointer.
  EXPECT_TRUE(handle.expired() || handle.lock()->IsDestroyed());
}

// With nothing to stop, the request still completes: the callback runs, so a caller that waits for
// it is not left hanging, and the journal holds the two events with no service entry between them.
TEST_F(LifecycleTest, StopOfACoreThatNeverStartedWarnsAndStillRaisesBothEvents) {
  JournalCoreEvents();
  bool called = false;
  Core::Deinitialize([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillDeinitialize", "Core.Deinitialized"}));
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot start deinitialization process until Core is initialized."});
}

TEST_F(LifecycleTest, ReinitializationMakesNewInstancesAndRunsEachServiceOnce) {
  ASSERT_EQ(Start(), true);
  // Keeping this pointer holds the old instance alive, so the new one cannot be given the same
  // address and the comparison below cannot be misled.
  const auto first = Core::GetService<IFirst>();
  // The new start is requested from inside the stop's callback, so by then the locator must
  // already accept a start. None of the services defers here, so both steps are over when this
  // line returns.
  Core::Deinitialize([] { Core::Initialize(); });
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_NE(Core::GetService<IFirst>(), first);
  for (const std::string& name : AllServices) {
    EXPECT_EQ(Running(name), 1) << name;
    // Records are reset between tests, not between starts, so the count adds up: one instance from
    // the first start and one from the second make 2, while only one is running.
    EXPECT_EQ(CreatedInstances(name), 2) << name;
  }
}

TEST_F(LifecycleTest, ShutDownKeepingInstancesLeavesThemBound) {
  ASSERT_EQ(Start(), true);
  const auto host = Core::BehaviourHost();
  JournalCoreEvents();
  // With false the services are stopped and both events raised, but the locator's properties keep
  // their values: BehaviourHost still gives the old host, although GetService no longer finds
  // anything.
  Core::ShutDown(false);
  EXPECT_EQ(JournalOf("Core."), (std::vector<std::string>{"WillDeinitialize", "Deinitialized"}));
  EXPECT_EQ(Stopped().size(), AllServices.size());
  EXPECT_FALSE(Core::IsShuttingDown());
  EXPECT_EQ(Core::BehaviourHost(), host);
  EXPECT_EQ(Core::GetService<IFirst>(), nullptr);
}

// ---- GetService and properties over the life cycle

TEST_F(LifecycleTest, GetServiceDuringAStartReturnsCreatedServicesAndAfterAStopNone) {
  EXPECT_EQ(Core::GetService<IFirst>(), nullptr);
  // Holds the start in the middle of the chain: FrameHost and FirstService have started, while
  // ThirdService and those after it exist but wait for this report.
  Behaviour("AsyncSecondService").deferStart = true;
  Behaviour("FirstService").onStart = [] {
    // Every instance exists before the first start; the locator is already bound.
    EXPECT_NE(Core::GetService<LastService>(), nullptr);
    EXPECT_NE(Core::BehaviourHost(), nullptr);
    EXPECT_NE(Core::Config(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Initialization::PluginsRemoteConfigHandler>(Core::RemoteConfigHandler()), nullptr);
  };
  EXPECT_EQ(Start(), std::nullopt);
  EXPECT_TRUE(Core::IsInitializing());
  // Kept across the rest of the start, to show that the instance handed out early is the very one
  // that is started later, not a placeholder.
  const auto third = Core::GetService<IThird>();
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->IsInitialized());
  // The first match in start order.
  EXPECT_EQ(Core::GetService<IShared>(), std::dynamic_pointer_cast<IShared>(Core::GetService<IFirst>()));

  // Giving the report continues the start within this call. ThirdService, FlaggedService and
  // LastService start before it returns, so the checks can follow at once.
  ASSERT_TRUE(CompleteStart("AsyncSecondService", true));
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(third->IsInitialized());
  Core::Deinitialize();
  EXPECT_EQ(Core::GetService<IThird>(), nullptr);
}

// Both calls count into the same variable, so a final value of 1 means that the callback of the
// ignored call is dropped, neither run at once nor added to the pending start.
TEST_F(LifecycleTest, InitializeDuringAStartDoesNothing) {
  Behaviour("AsyncSecondService").deferStart = true;
  int outcomes = 0;
  Core::Initialize([&](bool) { ++outcomes; });
  // FrameHost and FirstService have already written their starts, and WillInitialize was raised
  // before the handlers below exist. From here on, an entry can only come from the second call or
  // from the completion.
  Journal().clear();
  JournalCoreEvents();
  Core::Initialize([&](bool) { ++outcomes; });
  EXPECT_TRUE(Journal().empty()) << ::testing::PrintToString(Journal());
  ASSERT_TRUE(CompleteStart("AsyncSecondService", true));
  EXPECT_EQ(outcomes, 1);
  EXPECT_EQ(JournalOf("Core."), std::vector<std::string>{"InitializationSucceeded"});
}

// ---- Failure policy and failed starts

TEST_F(LifecycleTest, FailureWithoutTheFlagIsSkipped) {
  // A service that fails this way writes no start entry and reports itself as not initialized.
  // FlaggedService requires its contract and is started all the same, as the running LastService
  // at the end of the chain shows.
  Behaviour("ThirdService").failStart = true;
  EXPECT_EQ(Start(), true);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Running("ThirdService"), 0);
  EXPECT_EQ(Running("LastService"), 1);
}

TEST_F(LifecycleTest, FlaggedFailureFailsTheStartAndStopsWhatWasStarted) {
  Behaviour("FlaggedService").failStart = true;
  JournalCoreEvents();
  EXPECT_EQ(Start(), false);
  // FlaggedService appears neither as started nor as stopped, because it failed before it counted
  // as running. LastService was not reached. The four started before them are stopped in reverse,
  // and only then is the failure event raised.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillInitialize", "start FrameHost", "start FirstService",
                                                 "start AsyncSecondService", "start ThirdService", "stop ThirdService",
                                                 "stop AsyncSecondService", "stop FirstService", "stop FrameHost",
                                                 "Core.InitializationFailed"}));
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Core initialization failed. Service that failed to initialize is 'Velmarin.Tests.Lifecycle.FlaggedService'"});
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "'Core' initialization finished with failure."));
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_EQ(Core::GetService<IFirst>(), nullptr);
  EXPECT_EQ(Core::BehaviourHost(), nullptr);
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
  ExpectNothingRunning();
}

TEST_F(LifecycleTest, FlaggedFailureOfAnIgnoredTypeIsSkipped) {
  // Must run before the start, which reads the configuration. The ignored type is given by its
  // full registered name, unlike the short name the behaviour below uses.
  UseConfig(Config(R"("ignoredInitializationFailureTypes":["Velmarin.Tests.Lifecycle.FlaggedService"],)"));
  Behaviour("FlaggedService").failStart = true;
  EXPECT_EQ(Start(), true);
  EXPECT_EQ(Running("LastService"), 1);
}

TEST_F(LifecycleTest, ThrowingStartEndsTheStartWithFailure) {
  // ThirdService does not carry the flag, and a plain failure of it would be skipped. An exception
  // is treated more strictly: it ends the start, whichever service throws it.
  Behaviour("ThirdService").throwOnStart = true;
  JournalCoreEvents();
  EXPECT_EQ(Start(), false);
  EXPECT_EQ(JournalOf("Core."), (std::vector<std::string>{"WillInitialize", "InitializationFailed"}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Exception while initializing services:\nSystem.InvalidOperationException: start failed",
                          "Core initialization failed. Service that failed to initialize is 'Velmarin.Tests.Lifecycle.ThirdService'"}));
  EXPECT_FALSE(Core::IsInitializing());
  ExpectNothingRunning();
}

TEST_F(LifecycleTest, RetryAfterAFailedStartRunsEachServiceOnce) {
  Behaviour("FlaggedService").failStart = true;
  ASSERT_EQ(Start(), false);
  // The behaviour belongs to the name and not to the instance, so the change reaches the new
  // instance which the retry creates.
  Behaviour("FlaggedService").failStart = false;
  EXPECT_EQ(Start(), true);
  for (const std::string& name : AllServices) {
    EXPECT_EQ(Running(name), 1) << name;
    // A value of 2 would mean that something still holds an instance of the failed attempt.
    // LastService was not started in that attempt, and instances are counted from their first
    // start, so only its second one appears.
    EXPECT_EQ(LiveInstances(name), 1) << name;
  }
}

TEST_F(LifecycleTest, InitializeFromTheFailureEventStartsAgain) {
  Behaviour("FlaggedService").failStart = true;
  int failures = 0;
  Core::InitializationFailed.Add([&] {
    // Without this guard a retry that failed again would start yet another one from its own
    // failure event.
    if (++failures > 1) return;
    EXPECT_FALSE(Core::IsInitializing());
    Behaviour("FlaggedService").failStart = false;
    Core::Initialize();
  });
  // The nested Initialize passes no callback and cannot touch the stored outcome, so the caller
  // gets the result of the first attempt, false, although the core is running by now.
  EXPECT_EQ(Start(), false);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Running("LastService"), 1);
}

TEST_F(LifecycleTest, FailureWhileAnAsynchronousStopIsPendingWaitsForIt) {
  Behaviour("FlaggedService").failStart = true;
  Behaviour("AsyncSecondService").deferStop = true;
  // No outcome yet: the failed start is being undone, and the undoing waits for AsyncSecondService
  // to report its stop. Until then the core still counts as initializing.
  EXPECT_EQ(Start(), std::nullopt);
  EXPECT_TRUE(Core::IsInitializing());
  // A deferred service writes its stop entry only when its report is given, so AsyncSecondService
  // is absent although its stop has been requested. FirstService and FrameHost have not been asked
  // yet.
  EXPECT_EQ(Stopped(), std::vector<std::string>{"ThirdService"});
  // Resumes the undoing from where it waited: the two remaining services stop, and then the
  // start's callback receives false.
  ASSERT_TRUE(CompleteStop("AsyncSecondService"));
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_EQ(outcome_, false);
  EXPECT_EQ(Stopped(), (std::vector<std::string>{"ThirdService", "AsyncSecondService", "FirstService", "FrameHost"}));
}

// ---- Stop failures

TEST_F(LifecycleTest, ThrowingStopIsLoggedAndTheOthersStillStop) {
  ASSERT_EQ(Start(), true);
  // Set after the start; the behaviour is looked up at the moment of the stop, so it still takes
  // effect.
  Behaviour("ThirdService").throwOnStop = true;
  bool called = false;
  Core::Deinitialize([&] { called = true; });
  EXPECT_TRUE(called);
  // ThirdService is missing because it throws before it writes its entry. The services behind it
  // in the stop order, from AsyncSecondService on, still get their turn.
  EXPECT_EQ(Stopped(), (std::vector<std::string>{"LastService", "FlaggedService", "AsyncSecondService", "FirstService", "FrameHost"}));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Exception while deinitializing service of type 'Velmarin.Tests.Lifecycle.ThirdService':\n"
                                               "System.InvalidOperationException: stop failed"});
}

// ---- Reports from other threads

TEST_F(LifecycleTest, ReportThroughTheDispatcherFromAWorkerContinuesOnTheMainThread) {
  Behaviour("AsyncSecondService").deferStart = true;
  bool thirdOnMainThread = false;
  Behaviour("ThirdService").onStart = [&] { thirdOnMainThread = ThreadUtility::IsMainThread(); };
  EXPECT_EQ(Start(), std::nullopt);
  // The worker only queues the completion. CompleteStart itself runs on the main thread, once the
  // queue is emptied below.
  std::thread worker([] { ThreadUtility::ExecuteOnMainThread([] { CompleteStart("AsyncSecondService", true); }); });
  worker.join();
  // Joining has made sure the work is queued, so this is no race: the start stays open until the
  // main thread runs the waiting callbacks.
  EXPECT_TRUE(Core::IsInitializing());
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(thirdOnMainThread);
}

TEST_F(LifecycleTest, ReportRaisedOnAWorkerIsBroughtToTheMainThread) {
  Behaviour("AsyncSecondService").deferStart = true;
  bool thirdOnMainThread = false;
  Behaviour("ThirdService").onStart = [&] { thirdOnMainThread = ThreadUtility::IsMainThread(); };
  EXPECT_EQ(Start(), std::nullopt);
  // The service breaks its contract and reports on the worker itself.
  std::thread worker([] { CompleteStart("AsyncSecondService", true); });
  // The records and the journal have no lock, and the report writes to both on the worker. The
  // main thread must not look at them before this join.
  worker.join();
  EXPECT_TRUE(Core::IsInitializing());
  // The service has reported, but the next one has not started: the core puts the continuation off
  // to the main thread instead of running it on the worker.
  EXPECT_EQ(Running("ThirdService"), 0);
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(thirdOnMainThread);
}


// ---- The back request

class BackTestWindow : public virtual UI::IUIElement, public virtual UI::IBackRequestHandler {
 public:
  explicit BackTestWindow(std::vector<std::string>& journal) : journal_(journal) {}
  bool IsVisible() const override { return true; }
  bool IsHidden() const override { return false; }
  bool IsShowing() const override { return false; }
  bool IsHiding() const override { return false; }
  bool IsRegisteredInShowQueue() const override { return false; }
  bool IsRegisteredInHideQueue() const override { return false; }
  void Show() override {}
  void Show(Callback, Callback) override {}
  void ShowWithoutTransition(Callback, Callback) override {}
  void Hide() override {}
  void Hide(Callback, Callback) override {}
  void HideWithoutTransition(Callback, Callback) override {}
  void ProcessBackRequest() override { journal_.push_back("window handles back"); }

 private:
  std::vector<std::string>& journal_;
};

// Not registered as a service; the test binds it straight to the locator. The focused member
// decides what the locator finds, and the entry written by the hide call marks the last resort,
// when neither a window nor the state machine took the request.
class BackTestUI : public CoreService, public virtual UI::IUIService {
 public:
  explicit BackTestUI(std::vector<std::string>& journal) : journal_(journal) {}
  std::shared_ptr<UI::IUIElement> focused;
  std::shared_ptr<UI::IUIElement> GetWindow(const std::string&) override { return nullptr; }
  std::shared_ptr<UI::IUIElement> GetCurrentFocusedWindow() override { return focused; }
  void HideCurrentFocusedWindow() override { journal_.push_back("window service hides"); }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<UI::IUIElement> FindWindow(const System::Type&) override { return nullptr; }

 private:
  std::vector<std::string>& journal_;
};

// Reports itself as started and not switching state, so it is ready to take a request. ShutDown
// calls back at once, because a caller would otherwise wait for a stop that has nothing to do.
class BackTestStates : public CoreService, public virtual States::IStateService {
 public:
  explicit BackTestStates(std::vector<std::string>& journal) : journal_(journal) {}
  bool IsStarted() const override { return true; }
  bool IsShuttingDown() const override { return false; }
  bool IsSwitchingState() const override { return false; }
  System::Event<>& StartSucceeded() override { return started_; }
  System::Event<std::shared_ptr<States::IState>, std::shared_ptr<States::IState>>& ActiveStateChanged() override {
    return changed_;
  }
  void EnterState(const std::string&) override {}
  void ExitState(std::shared_ptr<States::IState>) override {}
  void StartUp() override {}
  void ShutDown(std::function<void()> callback) override { callback(); }
  void ProcessBackRequest() override { journal_.push_back("state machine handles back"); }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

 private:
  System::Event<> started_;
  System::Event<std::shared_ptr<States::IState>, std::shared_ptr<States::IState>> changed_;
  std::vector<std::string>& journal_;
};

// Sets a locator property by name without starting the core; null clears it. An unknown name
// changes nothing and raises no failure here. The ASSERT leaves only this helper, so the calling
// test goes on.
void BindCoreProperty(const std::string& name, const std::shared_ptr<System::Object>& value) {
  for (const Initialization::CoreProperty& property : Core::Properties()) {
    if (property.Name() == name) {
      ASSERT_TRUE(property.SetValue(value)) << name;
    }
  }
}

TEST_F(LifecycleTest, ABackRequestGoesToTheFocusedWindowThenTheStateMachineThenTheWindowService) {
  // Declared before the doubles, because each of them keeps a reference to this list.
  std::vector<std::string> calls;
  // Neither service: nothing happens.
  Core::RequestBack();
  EXPECT_TRUE(calls.empty());

  const auto ui = std::make_shared<BackTestUI>(calls);
  const auto states = std::make_shared<BackTestStates>(calls);
  BindCoreProperty("UI", ui);
  struct Case {
    std::shared_ptr<UI::IUIElement> focused;
    bool withStates;
    std::string handledBy;
  };
  // Crosses a focused window with a bound state machine. The first case has both and expects the
  // window to win; the third has no window, so the state machine answers; the last has neither and
  // falls through to the window service.
  const Case cases[] = {
      {std::make_shared<BackTestWindow>(calls), true, "window handles back"},
      {std::make_shared<BackTestWindow>(calls), false, "window handles back"},
      {nullptr, true, "state machine handles back"},
      {nullptr, false, "window service hides"},
  };
  for (const Case& c : cases) {
    ui->focused = c.focused;
    BindCoreProperty("States", c.withStates ? std::static_pointer_cast<System::Object>(states) : nullptr);
    // Leaves only the current case's entry, so the comparison with a one-element list also proves
    // that no second handler was called after the first.
    calls.clear();
    Core::RequestBack();
    EXPECT_EQ(calls, std::vector<std::string>{c.handledBy});
  }
  // Unbinds the doubles before the test ends, since they refer to a local list that ends with it.
  BindCoreProperty("UI", nullptr);
  BindCoreProperty("States", nullptr);
}

}  // namespace Velmarin::Tests::Lifecycle
