// The remote-configuration handler in the core's start: the awaited start and its time
// limit, handlers that throw or answer from another thread, and the two handlers of the
// SDK (the plugins one and the Firebase one over a remote-configuration double).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IConfig.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteConfigHandler.h"
#include "Platform/Engine/Player.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"
#include "tests/Support/RemoteConfigDouble.h"

namespace Velmarin::Tests::RemoteConfig {

using Firebase::FirebaseRemoteConfigHandler;
using Firebase::IFirebaseRemoteConfigService;
using Initialization::IRemoteConfigHandler;
using Utility::ThreadUtility;

// ---- Handlers and services

// Keeps its callback for the test; never answers by itself.
class AwaitableHandler : public virtual IRemoteConfigHandler {
 public:
  // Static because the core creates the handler from its configured type name and the test has no
  // instance of its own to ask. The fixture has to clear it between tests.
  static inline IRemoteConfigHandler::Callback kept;
  static inline bool gotCallback = false;
  bool IsAwaitable() const override { return true; }
  void Initialize(Callback callback) override {
    Journal().push_back("handler initialize");
    // Taken before the move below, since a moved-from std::function is left in an unspecified
    // state and could not be asked afterwards.
    gotCallback = static_cast<bool>(callback);
    kept = std::move(callback);
  }
  void Deinitialize(Callback callback) override {
    Journal().push_back("handler deinitialize");
    // Calling an empty std::function throws std::bad_function_call, so a stop without a callback
    // has to be allowed for.
    if (callback) callback();
  }
};

// Inherits IsAwaitable() returning true, so the exception comes at a moment when the core is
// prepared to wait for this handler.
class ThrowingHandler : public AwaitableHandler {
 public:
  // Throws without keeping or calling the callback, so no report can ever arrive and the core has
  // to go on by itself.
  void Initialize(Callback) override { throw System::InvalidOperationException("handler failed"); }
};

// A Firebase handler whose patch step fails.
class FailingPatchHandler : public FirebaseRemoteConfigHandler {
 public:
  // Replaces just the patch step. Fetching, reading the key and calling back stay those of the
  // real handler, which is what the test needs to exercise.
  void ApplyPatchFromRemoteConfig(const std::string&) override { throw System::InvalidOperationException("patch failed"); }
};

// Reads the setting the patches change, when it starts.
class PatchedReader : public TestService<> {
 public:
  static inline std::string seen;

 protected:
  void Initialize() override {
    // Read during the start and not later: a patch applied after the services have started must
    // leave "local" here, and one applied before must show its own value.
    const auto property = Core::Config() ? Core::Config()->GetProperty("custom/x") : nullptr;
    seen = property ? property->Value() : std::string("<none>");
    TestService<>::Initialize();
  }
};

void RegisterRemoteConfigTypes(System::TypeRegistrar& r) {
  r.Class<AwaitableHandler>("Velmarin.Tests.RemoteConfig.AwaitableHandler").Implements<IRemoteConfigHandler>();
  // Registered with AwaitableHandler as its base, so it counts as a remote-configuration handler
  // without naming the contract again.
  r.Class<ThrowingHandler>("Velmarin.Tests.RemoteConfig.ThrowingHandler").Base<AwaitableHandler>();
  r.Class<FailingPatchHandler>("Velmarin.Tests.RemoteConfig.FailingPatchHandler").Base<FirebaseRemoteConfigHandler>();
  // A resolvable type that is a service and not a handler; one test names it as the handler to see
  // it turned down.
  r.Class<PatchedReader>("Velmarin.Tests.RemoteConfig.PatchedReader").Base<CoreService>().With<RequiredServicesAttribute>();
}

// The remote-configuration back end: answers when the test says so.
using Velmarin::Testing::RemoteConfigDouble;

// ---- Fixture

IFirebaseRemoteConfigService::RemoteValues Values(std::initializer_list<std::pair<std::string, std::string>> entries) {
  IFirebaseRemoteConfigService::RemoteValues values;
  for (const auto& [key, value] : entries) values.Add(key, value);
  return values;
}

// Builds the whole configuration text. The extra part is placed after the "custom" object and
// before the closing brace, so it must begin with a comma, as in
// ,"core_firebaseRemoteConfig":{...}. The time limit of 2 is in seconds.
std::string Config(const std::string& handler, bool wait, const std::string& more = "") {
  return R"({"servicesFacade":{"initializeCoreAutomatically":false,"remoteConfigHandlerTypeName":")" + handler +
         R"(","waitForRemoteConfig":)" + (wait ? "true" : "false") + R"(,"waitForRemoteConfigTimeout":2},"custom":{"x":"local"})" +
         more + "}";
}

constexpr const char* Awaitable = "Velmarin.Tests.RemoteConfig.AwaitableHandler";
constexpr const char* FirebaseHandler = "Velmarin.Firebase.FirebaseRemoteConfigHandler";
// Changes the single setting that Config() writes as "local". Reading custom/x therefore tells
// whether the patch was applied: "remote" if so, "local" if not.
constexpr const char* Patch = R"({"custom":{"x":"remote"}})";

class RemoteConfigTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseModules({{"Velmarin.Tests.RemoteConfig", &RegisterRemoteConfigTypes}});
    // The statics outlive each test, so a callback or value from the previous one would otherwise
    // be taken for this one's.
    AwaitableHandler::kept = nullptr;
    AwaitableHandler::gotCallback = false;
    PatchedReader::seen.clear();
  }
  void TearDown() override {
    // The callback was handed out by the core, so it is let go before the base fixture takes its
    // state down.
    AwaitableHandler::kept = nullptr;
    CoreTest::TearDown();
  }
};

// ---- The awaited start

TEST_F(RemoteConfigTest, AwaitedHandlerHoldsTheServicesUntilItReports) {
  UseConfig(Config(Awaitable, true));
  Core::Initialize();
  // Initialize() returns although the start is not finished; it stays in this state until the
  // handler reports or the time limit passes.
  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_TRUE(Core::CoreInitializer().IsWaitingForRemoteConfig());
  EXPECT_TRUE(Started().empty());
  // The handler object is already available through the core while the start waits, and is of the
  // type the configuration names.
  EXPECT_NE(std::dynamic_pointer_cast<AwaitableHandler>(Core::RemoteConfigHandler()), nullptr);
  ::Engine::Player::RunFrames(10);
  // Ten frames are about 0.17 s at the engine's 60 frames a second, far below the limit of 2 s, so
  // the services are still held back by the handler.
  EXPECT_TRUE(Started().empty());

  // An assertion and not an expectation, because the next line calls the function and an empty one
  // would throw.
  ASSERT_TRUE(AwaitableHandler::kept);
  // Called on the main thread, the report completes the start before it returns; no frame has to
  // run in between.
  AwaitableHandler::kept();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Started(), std::vector<std::string>{"PatchedReader"});
  // A second report changes nothing.
  AwaitableHandler::kept();
  EXPECT_EQ(Running("PatchedReader"), 1);
}

TEST_F(RemoteConfigTest, HandlerThatIsNotAwaitedRunsAlongside) {
  UseConfig(Config(Awaitable, false));
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  // The handler is initialized first and the service starts within the same call, without any
  // report from the handler.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"handler initialize", "start PatchedReader"}));
  // Nobody waits for an answer, so the handler is given an empty callback. A handler must
  // therefore test the callback before calling it.
  EXPECT_FALSE(AwaitableHandler::gotCallback);
}

TEST_F(RemoteConfigTest, HandlerThatNeverAnswersIsGivenUpAfterTheTimeLimit) {
  UseConfig(Config(Awaitable, true));
  Core::Initialize();
  ::Engine::Player::RunFrames(110);  // 1.83 s of the engine's real time
  // 110 frames at 60 a second stay under the limit, so the services must not have started yet.
  EXPECT_TRUE(Started().empty());
  ::Engine::Player::RunFrames(20);  // past 2 s
  // 130 frames in all make about 2.17 s, so the limit of 2 s has passed and the core goes on
  // without the report.
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Started(), std::vector<std::string>{"PatchedReader"});
  // The whole list is compared, so the time limit must give exactly one warning and nothing else
  // may warn during the start.
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Remote config handler 'Velmarin.Tests.RemoteConfig.AwaitableHandler' did not "
                                                 "report within 2 s. Services are initialized without waiting for it."});
  // The callback is still held after the core has given up on it, as a slow handler would hold it.
  ASSERT_TRUE(AwaitableHandler::kept);
  AwaitableHandler::kept();  // too late: ignored
  EXPECT_EQ(Running("PatchedReader"), 1);
}

TEST_F(RemoteConfigTest, HandlerThatThrowsDoesNotHoldTheStart) {
  // Waiting is switched on, yet no frame is run below: the exception itself ends the wait, not the
  // time limit.
  UseConfig(Config("Velmarin.Tests.RemoteConfig.ThrowingHandler", true));
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Exception while initializing the remote config handler "
                                               "'Velmarin.Tests.RemoteConfig.ThrowingHandler':\n"
                                               "System.InvalidOperationException: handler failed"});
}

TEST_F(RemoteConfigTest, ReportFromAWorkerContinuesOnTheMainThread) {
  UseConfig(Config(Awaitable, true));
  bool onMainThread = false;
  // Recorded inside the service's start, since that is the code that has to run on the main thread
  // whichever thread reported.
  Behaviour("PatchedReader").onStart = [&] { onMainThread = ThreadUtility::IsMainThread(); };
  Core::Initialize();
  std::thread worker([] { AwaitableHandler::kept(); });
  // Joined before anything is checked, so the report has certainly been made and the test reads
  // the shared state without a race.
  worker.join();
  // The report from the worker is only queued so far; it does not start services on the thread
  // that made it.
  EXPECT_TRUE(Started().empty());
  // Runs the queued callbacks on the calling thread, here the test's main thread, and so completes
  // the start.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(onMainThread);
}

TEST_F(RemoteConfigTest, HandlerStopsAfterTheServicesAndIsForgotten) {
  UseConfig(Config(Awaitable, false));
  Core::Initialize();
  // Drops the entries of the start so that the comparison below sees those of the stop alone.
  Journal().clear();
  Core::Deinitialize();
  // The stop order is the reverse of the start: the services go first and the handler, initialized
  // before them, goes last.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"stop PatchedReader", "handler deinitialize"}));
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
}

TEST_F(RemoteConfigTest, NamedTypeThatIsNoHandlerIsNotCreated) {
  UseConfig(Config("Velmarin.Tests.RemoteConfig.PatchedReader", true));
  Core::Initialize();
  // Waiting was asked for, but with no handler created there is nothing to wait for and the start
  // completes in the same call.
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
  // PatchedReader is also a regular service, so one instance is expected; a second would mean it
  // had been made as a handler too.
  EXPECT_EQ(CreatedInstances("PatchedReader"), 1);  // only the one the core started
}

// ---- The Firebase handler

class FirebaseHandlerTest : public RemoteConfigTest {
 protected:
  void SetUp() override {
    RemoteConfigTest::SetUp();
    backend = std::make_shared<RemoteConfigDouble>();
    // Hands the handler the double together with two functions that stand for starting analytics
    // and remote configuration. They only count, so a test can tell which starts the handler asked
    // for.
    FirebaseRemoteConfigHandler::SetBackendsLookup([this] {
      return FirebaseRemoteConfigHandler::Backends{backend, [this] { ++analyticsStarts; }, [this] { ++remoteStarts; }};
    });
  }

  std::shared_ptr<RemoteConfigDouble> backend;
  int analyticsStarts = 0;
  int remoteStarts = 0;
};

TEST_F(FirebaseHandlerTest, WaitingStartsTheBackEndsAndStartsTheServicesOnThePatchedConfiguration) {
  UseConfig(Config(FirebaseHandler, true));
  Core::Initialize();
  EXPECT_EQ(analyticsStarts, 1);
  EXPECT_EQ(remoteStarts, 1);
  // Starting the back end does not fetch yet: the handler holds the fetch until the back end
  // reports that it is initialized.
  EXPECT_EQ(backend->fetches, 0);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "Waiting for config."));

  backend->ReportInitialized();
  EXPECT_EQ(backend->fetches, 1);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "Fetching remote config."));
  // The fetch alone does not release the start; the services are still held until the answer has
  // come.
  EXPECT_TRUE(Core::IsInitializing());

  // Answering applies the patch and then calls the core back, all within this call.
  backend->Answer(Values({{"CORE_CONFIG_DIFF", Patch}}));
  EXPECT_TRUE(Core::IsInitialized());
  // The service read "remote" while starting, which proves the patch was in place before the
  // services started and not merely by the end of the test.
  EXPECT_EQ(PatchedReader::seen, "remote");
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "Core Config patched with remote diff from Firebase Remote Config."));
}

TEST_F(FirebaseHandlerTest, BackEndInitializedBeforeIsFetchedAtOnce) {
  // Set before the core starts. The test makes no report, so the handler has to look at the back
  // end's present state and not just wait for its event.
  backend->remoteInitialized = true;
  UseConfig(Config(FirebaseHandler, true));
  Core::Initialize();
  EXPECT_EQ(backend->fetches, 1);
}

// One way the back end can answer, with the log type to look at and the expected text. A null line
// leaves the log text unchecked, as in the EmptyValue case.
struct AnswerCase {
  const char* name;
  std::function<void(RemoteConfigDouble&)> answer;
  ::Engine::LogType type;
  const char* line;  // the answer's only line of that type, or none
};

class FirebaseAnswerTest : public FirebaseHandlerTest, public ::testing::WithParamInterface<AnswerCase> {};

// Whatever the answer, the callback runs once and the services start (unpatched).
TEST_P(FirebaseAnswerTest, EveryAnswerLetsTheWaitingStartGoOn) {
  UseConfig(Config(FirebaseHandler, true));
  Core::Initialize();
  backend->ReportInitialized();
  // Removes what the start and the fetch have logged, so the exact comparison below covers only
  // the lines caused by the answer.
  log.Clear();
  GetParam().answer(*backend);
  EXPECT_TRUE(Core::IsInitialized());
  // No case carries a usable patch under the configured key, so the service must have started on
  // the local value.
  EXPECT_EQ(PatchedReader::seen, "local");
  const std::vector<std::string> lines = log.Messages(GetParam().type);
  if (GetParam().line) {
    EXPECT_EQ(lines, std::vector<std::string>{GetParam().line});
  }
  // The success line must not appear either, so an answer without a patch cannot be reported as
  // one that was applied.
  for (const std::string& line : Infos()) EXPECT_EQ(line.find("patched with remote diff"), std::string::npos) << line;
}

// WithoutTheKey sends a valid patch under the key OTHER, so the "local" result shows that the key
// decides and not the content. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Answers, FirebaseAnswerTest,
    ::testing::Values(
        AnswerCase{"WithoutTheKey", [](RemoteConfigDouble& b) { b.Answer(Values({{"OTHER", Patch}})); }, ::Engine::LogType::Warning,
                   "Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: CORE_CONFIG_DIFF"},
        AnswerCase{"EmptyValue", [](RemoteConfigDouble& b) { b.Answer(Values({{"CORE_CONFIG_DIFF", ""}})); },
                   ::Engine::LogType::Warning, nullptr},
        AnswerCase{"FailedFetch", [](RemoteConfigDouble& b) { b.FailFetch(); }, ::Engine::LogType::Error,
                   "Downloading Firebase Remote Config failed."}),
    [](const ::testing::TestParamInfo<AnswerCase>& test) { return std::string(test.param.name); });

TEST_F(FirebaseHandlerTest, FailingPatchStepStillLetsTheStartGoOn) {
  // The subclass is chosen by name in the configuration, so the real handler's path runs up to the
  // overridden patch step.
  UseConfig(Config("Velmarin.Tests.RemoteConfig.FailingPatchHandler", true));
  Core::Initialize();
  backend->ReportInitialized();
  backend->Answer(Values({{"CORE_CONFIG_DIFF", Patch}}));
  EXPECT_TRUE(Core::IsInitialized());
  // The handler catches the failure itself and logs the exception's message, then still reports to
  // the core, which is why the start completes.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Could not apply the remote diff from Firebase Remote Config:\npatch failed"});
}

TEST_F(FirebaseHandlerTest, WithoutWaitingItFetchesOnceTheCoreHasStarted) {
  UseConfig(Config(FirebaseHandler, false));
  // Starts at -1 so that a start callback that never ran cannot be mistaken for zero fetches.
  int fetchesAtServiceStart = -1;
  Behaviour("PatchedReader").onStart = [&] { fetchesAtServiceStart = backend->fetches; };
  Core::Initialize();
  // No fetch while the service starts and one when Initialize() has returned, so the fetch begins
  // after the services and cannot delay them.
  EXPECT_EQ(fetchesAtServiceStart, 0);
  EXPECT_EQ(backend->fetches, 1);
  // Without waiting, the handler leaves the start of analytics alone; in the waiting case it asks
  // for it once.
  EXPECT_EQ(analyticsStarts, 0);
  // The answer comes when the core is already running, so the patch goes into the live
  // configuration. PatchedReader has long read its value by then.
  backend->Answer(Values({{"CORE_CONFIG_DIFF", Patch}}));
  EXPECT_EQ(Core::Config()->GetProperty("custom/x")->Value(), "remote");
}

TEST_F(FirebaseHandlerTest, EmptyKeyWhileTheCoreWaitsIsASetUpFaultThatDoesNotHoldTheStart) {
  // The added node sets the key the handler looks for to an empty text, so there is nothing it
  // could look up in a remote answer.
  UseConfig(Config(FirebaseHandler, true, R"(,"core_firebaseRemoteConfig":{"coreDiffKey":""})"));
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(backend->fetches, 0);
  // The handler throws here, and the core logs that just as it does for any handler that throws
  // while being initialized.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Exception while initializing the remote config handler "
                                               "'Velmarin.Firebase.FirebaseRemoteConfigHandler':\n"
                                               "System.InvalidOperationException: Core remote config key is empty in Firebase "
                                               "Remote Config Config Node. Cannot download remote diff."});
}

TEST_F(FirebaseHandlerTest, EmptyKeyWithoutWaitingWarnsAndCallsBack) {
  // The core's own handler is the plain test one; it only supplies a running core whose
  // configuration has the empty key. The Firebase handler under test is created below, outside the
  // core.
  UseConfig(Config(Awaitable, false, R"(,"core_firebaseRemoteConfig":{"coreDiffKey":""})"));
  Core::Initialize();
  FirebaseRemoteConfigHandler handler;
  int calls = 0;
  handler.Initialize([&] { ++calls; });
  // The callback must run although nothing is fetched, or a caller that waits for it would be left
  // hanging.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(backend->fetches, 0);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff."));
}

TEST_F(FirebaseHandlerTest, WithoutABackEndItGivesUpAtOnce) {
  // Takes away the lookup the fixture installed, so the handler finds no back end at all.
  FirebaseRemoteConfigHandler::SetBackendsLookup(nullptr);
  UseConfig(Config(FirebaseHandler, true));
  Core::Initialize();
  // The start completes without running frames, so the missing back end ends the wait at once and
  // not through the time limit.
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Errors(), std::vector<std::string>{"No Firebase Remote Config implementation found."});
}

TEST_F(FirebaseHandlerTest, AnswerAfterTheStopChangesNothing) {
  UseConfig(Config(FirebaseHandler, false));
  Core::Initialize();
  // The fetch must be under way before the stop, otherwise the answer below would prove nothing.
  ASSERT_EQ(backend->fetches, 1);
  Core::Deinitialize();
  backend->Answer(Values({{"CORE_CONFIG_DIFF", Patch}}));
  // The configuration can still be read after the stop, and the late answer has not changed it.
  EXPECT_EQ(Core::Config()->GetProperty("custom/x")->Value(), "local");
}

// ---- The plugins handler

class PluginsConfigDouble : public virtual Plugins::IConfig {
 public:
  // The configuration counts as downloaded from the beginning, so NewConfigDownloaded() never
  // needs to be raised.
  bool IsConfigDownloaded() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}
  System::Event<>& NewConfigDownloaded() override { return downloaded_; }
  bool IsInReview() const override { return false; }
  std::string GetParameter(const std::string& key, const std::string& defaultValue) const override {
    // Gives the patch for the handler's default key and the caller's default for other keys, as a
    // parameter that is not set remotely would.
    return key == "CORE_CONFIG_DIFF" ? R"({"custom":{"x":"plugins"}})" : defaultValue;
  }

 private:
  System::Event<> downloaded_;
};

class PluginsDouble : public TestService<Plugins::IPluginsService> {
 public:
  // Static because the core creates the service itself; a test must set it before
  // Core::Initialize() to make the service look unfinished.
  static inline bool ready = true;
  // Both conditions must hold: the test's switch and the base's own state. With the switch off,
  // the service has been started but still says it is not initialized.
  bool IsInitialized() const override { return ready && TestService<Plugins::IPluginsService>::IsInitialized(); }
  ::Velmarin::Plugins::GameState GameState() const override { return {}; }
  std::shared_ptr<Plugins::IAds> Ads() const override { return nullptr; }
  std::shared_ptr<Plugins::IStoreNative> Store() const override { return nullptr; }
  std::shared_ptr<Plugins::ISocial> Social() const override { return nullptr; }
  std::shared_ptr<Plugins::ISystem> System() const override { return nullptr; }
  std::shared_ptr<Plugins::IPushNotification> PushNotification() const override { return nullptr; }
  std::shared_ptr<Plugins::ILocalNotification> LocalNotification() const override { return nullptr; }
  std::shared_ptr<Plugins::ITracking> Tracking() const override { return nullptr; }
  std::shared_ptr<Plugins::IConfig> Config() const override { return config_; }
  std::shared_ptr<Plugins::IGameServices> GameServices() const override { return nullptr; }
  std::shared_ptr<Plugins::Privacy::IPrivacy> Privacy() const override { return nullptr; }
  void SetGameState(::Velmarin::Plugins::GameState) override {}
  ::System::Event<>& Initialized() override { return initialized_; }
  ::System::Event<>& ResetInapps() override { return resetInapps_; }

  // Lets a test deliver the service's own event later than the core's start.
  void RaiseInitialized() { initialized_.Invoke(); }

 private:
  // One object for the life of the service, so Config() is never null and returns the same
  // instance on each call.
  std::shared_ptr<PluginsConfigDouble> config_ = std::make_shared<PluginsConfigDouble>();
  ::System::Event<> initialized_;
  ::System::Event<> resetInapps_;
};

void RegisterPluginsDouble(System::TypeRegistrar& r) {
  r.Class<PluginsDouble>("Velmarin.Tests.RemoteConfig.PluginsDouble")
      .Base<CoreService>()
      .Implements<Plugins::IPluginsService>()
      .With<RequiredServicesAttribute>();
}

class PluginsHandlerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseModules({{"Velmarin.Tests.RemoteConfig.Plugins", &RegisterPluginsDouble}});
    PluginsDouble::ready = true;
  }
  // Fills the plugins slot with the double and names no remote-configuration handler, so the
  // core's default one is used. As in Config(), the added text must begin with a comma.
  void UsePlugins(const std::string& more = "") {
    UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{"pluginsServiceType":)"
              R"("Velmarin.Tests.RemoteConfig.PluginsDouble"}},"custom":{"x":"local"})" +
              more + "}");
  }
  // Follows the property without a null check, so it may be used only after UsePlugins(), whose
  // configuration contains custom/x.
  static std::string Setting() { return Core::Config()->GetProperty("custom/x")->Value(); }
};

TEST_F(PluginsHandlerTest, ParameterOfTheInitializedPluginsServiceIsAppliedOnceTheCoreHasStarted) {
  UsePlugins();
  Core::Initialize();
  // The configuration named no handler, so this shows that the plugins one is the default.
  EXPECT_NE(std::dynamic_pointer_cast<Initialization::PluginsRemoteConfigHandler>(Core::RemoteConfigHandler()), nullptr);
  EXPECT_NE(Core::Plugins(), nullptr);
  // The patch is already in place when Initialize() returns, with no frame run and no event
  // raised.
  EXPECT_EQ(Setting(), "plugins");
}

TEST_F(PluginsHandlerTest, PluginsServiceNotYetInitializedIsWaitedFor) {
  UsePlugins();
  // Has to come before the start, because the service must already look unfinished when the
  // handler first asks.
  PluginsDouble::ready = false;
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());  // a failed plugins start is tolerated
  EXPECT_EQ(Setting(), "local");
  PluginsDouble::ready = true;
  // The switch is turned on before the event is raised, so a handler that checks the service again
  // in its reaction finds it initialized.
  std::dynamic_pointer_cast<PluginsDouble>(Core::Plugins())->RaiseInitialized();
  EXPECT_EQ(Setting(), "plugins");
}

TEST_F(PluginsHandlerTest, EmptyKeyDoesNothing) {
  // The plugins service is ready here, so the empty key alone keeps the setting at its local
  // value.
  UsePlugins(R"(,"PluginsRemoteHandlerConfig":{"coreDiffKey":""})");
  Core::Initialize();
  EXPECT_EQ(Setting(), "local");
}

TEST_F(PluginsHandlerTest, CallbackRunsAtOnceAndStopCallsBackWithoutSubscriptions) {
  // No plugins service is configured, so the handler below has nothing to subscribe to and its
  // stop has nothing to undo.
  UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false},"PluginsRemoteHandlerConfig":{"coreDiffKey":""}})");
  Core::Initialize();
  Initialization::PluginsRemoteConfigHandler handler;
  EXPECT_FALSE(handler.IsAwaitable());
  int calls = 0;
  handler.Initialize([&] { ++calls; });
  // The callback comes before Initialize() returns; this handler cannot be awaited and leaves
  // nothing outstanding for its caller.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handler.CoreDiffKey(), "");
  handler.Deinitialize([&] { ++calls; });
  // The stop calls back as well, so the count goes from 1 to 2 even though the start had made no
  // subscription.
  EXPECT_EQ(calls, 2);
}

TEST_F(PluginsHandlerTest, StoppedHandlerNoLongerReactsToThePluginsService) {
  UsePlugins();
  PluginsDouble::ready = false;
  Core::Initialize();
  // Kept by the test so that the service object is still there to raise its event after the core
  // has stopped.
  const auto plugins = std::dynamic_pointer_cast<PluginsDouble>(Core::Plugins());
  ASSERT_NE(plugins, nullptr);
  Core::Deinitialize();
  PluginsDouble::ready = true;
  plugins->RaiseInitialized();
  // The event was raised with the service ready, just as in the test where the patch is applied.
  // Only the stop in between makes the difference.
  EXPECT_EQ(Setting(), "local");
}

}  // namespace Velmarin::Tests::RemoteConfig
