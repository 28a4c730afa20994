// Remote configuration over the simulated Java wrapper: the Android back end's answers and
// pushes, the main-thread posting before and after the frame host runs, values from a local
// HTTP server, and the core patched from remote values end to end (the start that waits, the
// live nodes, the stored patch at the next start, broken patches and a silent Java side).

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFirebaseRemoteConfig.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/RemoteConfigBehaviourHost.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigTypes.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigWrapper.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseSdkTypes.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "tests/Core/Firebase/FirebaseTestSupport.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "tests/Support/FrameHostStub.h"

namespace Velmarin::Tests::FirebaseTesting {
namespace {

using Android::Java::FirebaseSimulation;
using Firebase::AndroidFetchData;
using Firebase::AndroidFirebaseRemoteConfig;
using Firebase::RemoteConfigBehaviourHostHandler;
using Values = Firebase::IFirebaseRemoteConfigService::RemoteValues;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A plain list of pairs lets a test compare content and order with a literal.
Entries EntriesOf(const Values& values) { return Entries(values.begin(), values.end()); }

// Changes the values alone and writes the other remote settings back as they were, so an endpoint
// or file set earlier stays.
void ServeValues(std::map<std::string, std::string> values) {
  auto remote = FirebaseSimulation::GetRemoteSettings();
  remote.values = std::move(values);
  FirebaseSimulation::SetRemoteSettings(remote);
}

// ---- The Android back end

class AndroidRemoteConfigTest : public FirebaseTest {
 protected:
  // A failed start is recorded as a test failure, but the back end is still returned and the test
  // continues.
  std::shared_ptr<AndroidFirebaseRemoteConfig> StartedBackend() {
    auto backend = std::make_shared<AndroidFirebaseRemoteConfig>();
    backend->Initialize();
    EXPECT_TRUE(RunUntil([&] { return backend->IsRemoteConfigInitialized(); }));
    return backend;
  }
};

TEST_F(AndroidRemoteConfigTest, FetchGoesToJavaOnTheMainThreadAndAnswersCarryTheValues) {
  ServeValues({{"a", "1"}, {"b", "2"}});
  const auto backend = StartedBackend();
  // Starting registers the listener before it initializes, and does not fetch by itself.
  EXPECT_EQ(FirebaseSimulation::RemoteConfigCalls(), (std::vector<std::string>{"setEngineProxyListener", "initialize(3600)"}));
  Entries seen;
  bool onMain = false;
  backend->FetchRemoteConfig(
      [&](const Values& v) {
        seen = EntriesOf(v);
        onMain = Utility::ThreadUtility::IsMainThread();
      },
      nullptr);
  ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, (Entries{{"a", "1"}, {"b", "2"}}));
  EXPECT_TRUE(onMain);
  ASSERT_EQ(FirebaseSimulation::FetchThreads().size(), 1u);
  // The test's own thread plays the main thread, so the fetch must have reached Java on it, just
  // as the callback must run on it.
  EXPECT_EQ(FirebaseSimulation::FetchThreads()[0], std::this_thread::get_id());
}

// One answer from Java and its effect: held is what the back end has before (empty for nothing),
// fetched and delivered are the answer, succeeds is whether the task yields values, and after is
// what the back end keeps.
struct AnswerCase {
  const char* name;
  Entries held;
  bool fetched;
  Entries delivered;
  bool succeeds;
  Entries after;
};

class AndroidAnswerTest : public AndroidRemoteConfigTest, public ::testing::WithParamInterface<AnswerCase> {};

// Feeds answers straight into the back end, which is never initialized, so neither the Java side
// nor its timing takes part.
TEST_P(AndroidAnswerTest, AnswerKeepsOrReplacesTheValues) {
  const AnswerCase& c = GetParam();
  const auto backend = std::make_shared<AndroidFirebaseRemoteConfig>();
  // Held values can only get in through an earlier answer, so a first fetch is completed with
  // them.
  if (!c.held.empty()) {
    auto first = backend->FetchRemoteConfigAsync();
    backend->OnFetchSucceeded(AndroidFetchData{true, c.held, {}, {}});
    ASSERT_FALSE(first.GetResult().empty());
  }
  auto task = backend->FetchRemoteConfigAsync();
  AndroidFetchData data;
  data.Fetched = c.fetched;
  data.ChangedEntries = c.delivered;
  backend->OnFetchSucceeded(data);
  // No round has run since the fetch, so the task must have been completed inside
  // OnFetchSucceeded.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(!task.GetResult().empty(), c.succeeds);
  EXPECT_EQ(EntriesOf(backend->RemoteConfig()), c.after);
  EXPECT_EQ(backend->IsRemoteConfigLoaded(), !c.after.empty());
}

// An answer with fetched false and no entries keeps a=1 and succeeds; with fetched true the
// entries replace the old ones, so a disappears when c arrives, and an empty answer leaves nothing
// and fails. When b is delivered twice, the later value 2 wins.
INSTANTIATE_TEST_SUITE_P(
    Answers, AndroidAnswerTest,
    ::testing::Values(AnswerCase{"NothingNewWhileValuesAreHeld", {{"a", "1"}}, false, {}, true, {{"a", "1"}}},
                      AnswerCase{"FetchedButEmpty", {{"a", "1"}}, true, {}, false, {}},
                      AnswerCase{"NothingNewAndNothingHeld", {}, false, {{"b", "1"}, {"b", "2"}}, true, {{"b", "2"}}},
                      AnswerCase{"FetchedReplacesTheValues", {{"a", "1"}}, true, {{"c", "3"}}, true, {{"c", "3"}}},
                      AnswerCase{"NothingAtAll", {}, true, {}, false, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Covers a push that both changes and removes values, with b in both lists.
TEST_F(AndroidRemoteConfigTest, PushedChangesUpdateTheValuesAndNameEachKeyOnce) {
  ServeValues({{"a", "0"}, {"b", "0"}, {"c", "0"}, {"d", "0"}});
  const auto backend = StartedBackend();
  bool fetched = false;
  // The push is applied to values already held, so all four keys are fetched first.
  backend->FetchRemoteConfig([&](const Values&) { fetched = true; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return fetched; }));

  std::vector<std::string> keys;
  Entries values;
  backend->RemoteConfigUpdated().Add([&](const Values& v, const std::vector<std::string>& k) {
    keys = k;
    values = EntriesOf(v);
  });
  ASSERT_TRUE(FirebaseSimulation::PushUpdate({{"a", "1"}, {"b", "2"}}, std::vector<std::string>{"b", "c"}));
  ASSERT_TRUE(RunUntil([&] { return !keys.empty(); }));
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
  // a takes its new value, d is untouched, c is removed, and b is removed too although the same
  // push gave it 2. The key list above still names b just once.
  EXPECT_EQ(values, (Entries{{"a", "1"}, {"d", "0"}}));
}

// Initialize is not called. The failure callback must come, since a caller would otherwise wait
// for an answer nobody gives, and Java must not see a fetch. The null success callback is
// accepted.
TEST_F(AndroidRemoteConfigTest, FetchWhileTheWrapperIsNotStartedFailsInsteadOfWaiting) {
  const auto backend = std::make_shared<AndroidFirebaseRemoteConfig>();
  bool failed = false;
  backend->FetchRemoteConfig(nullptr, [&] { failed = true; });
  ASSERT_TRUE(RunUntil([&] { return failed; }));
  EXPECT_TRUE(FirebaseSimulation::FetchThreads().empty());
}

TEST_F(AndroidRemoteConfigTest, ValuesComeFromALocalHttpServer) {
  httplib::Server server;
  server.Get("/remote-config", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"CPInterstitialInterval":"2","CORE_CONFIG_DIFF":{"custom":{"x":"remote"}}})", "application/json");
  });
  // Binding happens before the serving thread starts, so the free port the system picked is known
  // when the endpoint is written.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  auto remote = FirebaseSimulation::GetRemoteSettings();
  remote.endpoint = "http://127.0.0.1:" + std::to_string(port) + "/remote-config";
  FirebaseSimulation::SetRemoteSettings(remote);

  const auto backend = StartedBackend();
  Entries seen;
  backend->FetchRemoteConfig([&](const Values& v) { seen = EntriesOf(v); }, nullptr);
  // The result is kept and checked only after the server has stopped and its thread is joined. An
  // ASSERT that returned earlier would destroy a joinable std::thread, which terminates the
  // process.
  const bool answered = RunUntil([&] { return !seen.empty(); });
  server.stop();
  serving.join();
  ASSERT_TRUE(answered);
  // Values arrive as text: the string "2" loses its quotes and the nested object becomes its JSON
  // text. The pairs come sorted by key.
  EXPECT_EQ(seen, (Entries{{"CORE_CONFIG_DIFF", R"({"custom":{"x":"remote"}})"}, {"CPInterstitialInterval", "2"}}));
}

// ---- Posting to the main thread before and after the frame host runs

class FrameHost : public Velmarin::Testing::FrameHostStub<CoreService> {
 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

// The registered name must equal behaviourHostServiceType in the configuration below, which is how
// the core finds this host.
void RegisterFrameHost(System::TypeRegistrar& r) {
  r.Class<FrameHost>("Velmarin.Tests.Firebase.FrameHost")
      .Base<CoreService>()
      .Implements<Velmarin::Engine::IBehaviourHostService>()
      .With<RequiredServicesAttribute>();
}

// Follows posts through three stages: the fallback host alone, the handover when the core's frame
// host starts, and the dispatcher afterwards. The list ran shows that nothing is lost or
// reordered.
TEST_F(AndroidRemoteConfigTest, FallbackHostRunsEarlyAnswersInOrderAndHandsOverWithoutLosingAny) {
  std::vector<std::string> ran;
  std::thread java([&] {
    for (const char* name : {"one", "two"}) {
      RemoteConfigBehaviourHostHandler::InvokeOnMainThread([&ran, name] { ran.push_back(name); }, name);
    }
  });
  // Joining before Prepare makes sure both posts were made while no host existed and fixes their
  // order.
  java.join();
  RemoteConfigBehaviourHostHandler::Prepare();
  EXPECT_TRUE(RemoteConfigBehaviourHostHandler::HasHost());
  // Creating the host does not run the waiting posts; the next frame does.
  EXPECT_TRUE(ran.empty());
  RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));

  // Pending when the frame host starts: run first, then the host goes.
  std::thread late([&] { RemoteConfigBehaviourHostHandler::InvokeOnMainThread([&ran] { ran.push_back("three"); }, "three"); });
  late.join();
  UseModules({{"Velmarin.Tests.Firebase.Host", &RegisterFrameHost}});
  Core::ResetForTests();  // the core read its configuration when the posting looked for the frame host
  UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false,)"
            R"("servicesConfig":{"behaviourHostServiceType":"Velmarin.Tests.Firebase.FrameHost"}}})");
  ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
  // Posted on the main thread with the frame host running, so it runs inside the call: no frame
  // passes before the check. The pending "three" must have run by then, or the order would break.
  RemoteConfigBehaviourHostHandler::InvokeOnMainThread([&ran] { ran.push_back("four"); }, "four");
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three", "four"}));
  // The fallback host is gone after one more frame, and its game object with it.
  RunFrames(1);
  EXPECT_FALSE(RemoteConfigBehaviourHostHandler::HasHost());
  EXPECT_EQ(::Engine::GameObject::Find(RemoteConfigBehaviourHostHandler::HostName), nullptr);

  // From now on posts go through the dispatcher.
  std::thread after([&] { RemoteConfigBehaviourHostHandler::InvokeOnMainThread([&ran] { ran.push_back("five"); }, "five"); });
  after.join();
  // A post from another thread now waits in the main-thread queue until that is emptied, so no
  // frame is needed.
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran.back(), "five");
}

// ---- The core patched from remote values

class DemoAdsNode : public Config::JsonConfigNode {
 public:
  // The defaults equal the demoAds node of PatchConfig. A test that reads 30 therefore sees the
  // unpatched state, and 5 can only come from the patch.
  int interval = 30;
  std::string mode = "local";
  static void VisitFields(System::FieldList<DemoAdsNode>& f) {
    f.Public("interval", &DemoAdsNode::interval);
    f.Public("mode", &DemoAdsNode::mode);
  }
};

// Reads the patched setting when it starts (the services start after the patch when the core waits).
class DemoAdsReader : public TestService<> {
 public:
  // Static because the core creates the service and the test reads the value without holding the
  // instance. 0 means that no reader has started since SetUp, -1 that the node was missing.
  static inline int seen = 0;

 protected:
  void Initialize() override {
    const auto node = Core::Config()->GetConfigNode<DemoAdsNode>("demoAds");
    seen = node ? node->interval : -1;
    TestService<>::Initialize();
  }
};

void RegisterPatchTypes(System::TypeRegistrar& r) {
  r.Class<DemoAdsNode>("Velmarin.Tests.Firebase.DemoAdsNode").Base<Config::JsonConfigNode>();
  r.Class<DemoAdsReader>("Velmarin.Tests.Firebase.DemoAdsReader").Base<CoreService>();
}

// Sets the interval alone, so that mode can show whether a patch is merged into the node or
// replaces it. The stored file is compared with this exact text.
constexpr const char* GoodPatch = R"({"demoAds":{"interval":5}})";

// coreDiffKey names the remote value that holds the patch, so it must match the key the tests
// serve. wait decides whether services start before or after the patch, and the time limit is in
// seconds.
std::string PatchConfig(bool wait, int timeoutSeconds = 30) {
  return std::string(R"({"servicesFacade":{"initializeCoreAutomatically":false,)") +
         R"("remoteConfigHandlerTypeName":"Velmarin.Firebase.FirebaseRemoteConfigHandler","waitForRemoteConfig":)" +
         (wait ? "true" : "false") + R"(,"waitForRemoteConfigTimeout":)" + std::to_string(timeoutSeconds) +
         R"(},"core_firebaseRemoteConfig":{"coreDiffKey":"CORE_CONFIG_DIFF"},"demoAds":{"interval":30,"mode":"local"}})";
}

// Gives an empty string when no patch has been stored, since a file that cannot be opened adds
// nothing to the stream.
std::string StoredPatch() {
  std::ifstream in(std::filesystem::path(::Engine::Application::PersistentDataPath()) / "lastPatch.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the whole path from a served value to the live configuration and the stored file, over one
// launch or two.
class PatchPathTest : public FirebaseTest {
 protected:
  void SetUp() override {
    FirebaseTest::SetUp();
    UseModules({{Firebase::ModuleName, &Firebase::RegisterTypes},
                {Firebase::RemoteConfigModuleName, &Firebase::RegisterRemoteConfigTypes},
                {"Velmarin.Tests.Firebase", &RegisterConsentDouble},
                {"Velmarin.Tests.Firebase.Patch", &RegisterPatchTypes}});
    // Comes after the base SetUp because that resets the wrappers; Relaunch likewise installs the
    // back ends again after its own resets.
    Firebase::InstallRemoteConfigHandlerBackends();
    DemoAdsReader::seen = 0;
  }

  // A start as the app makes it: the configuration read, the handler made, the services
  // started once the handler reported (or the time limit passed).
  bool Start(const std::string& config) {
    // False both when the start reports failure and when it reports nothing within the rounds of
    // RunUntil.
    UseConfig(config);
    bool result = false;
    bool reported = false;
    Core::Initialize([&](bool r) {
      result = r;
      reported = true;
    });
    return RunUntil([&] { return reported; }) && result;
  }

  // What the next launch of the app starts from: new back ends, the configuration read again.
  void Relaunch() {
    // The core stops first, then two frames and the Java thread finish what is still under way,
    // and only then is the static state reset. The simulated server's settings and the stored
    // patch file are left alone, as they outlive an app launch.
    Core::Deinitialize();
    RunFrames(2);
    Android::JavaThread::WaitIdle();
    Core::ResetForTests();
    Config::ConfigTools::ResetConfigCache();
    Firebase::FirebaseWrapper::ResetForTests();
    Firebase::FirebaseRemoteConfigWrapper::ResetForTests();
    RemoteConfigBehaviourHostHandler::ResetForTests();
    Firebase::InstallRemoteConfigHandlerBackends();
  }

  // Looks the node up anew at each call and needs a configuration that contains demoAds.
  static int LiveInterval() { return Core::Config()->GetConfigNode<DemoAdsNode>("demoAds")->interval; }
};

TEST_F(PatchPathTest, WaitingStartAppliesTheRemotePatchBeforeServicesAndTheStoredPatchReturnsNextLaunch) {
  ServeValues({{"CORE_CONFIG_DIFF", GoodPatch}});
  UseConfig(PatchConfig(true));
  Core::Initialize();
  // Initialize has returned, yet no service may run before the handler reports; the device has not
  // been given a round so far.
  EXPECT_TRUE(Core::CoreInitializer().IsWaitingForRemoteConfig());
  EXPECT_TRUE(Started().empty());
  ASSERT_TRUE(RunUntil([] { return Core::IsInitialized(); }));
  // The reader took its value while starting, so 5 proves that the patch came before the services.
  EXPECT_EQ(DemoAdsReader::seen, 5);
  EXPECT_EQ(LiveInterval(), 5);
  EXPECT_EQ(StoredPatch(), GoodPatch);
  const auto infos = Infos();
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Core Config patched with remote diff from Firebase Remote Config."), infos.end());

  // Next launch: the server cannot be reached; the stored patch is in force from the start.
  Relaunch();
  auto remote = FirebaseSimulation::GetRemoteSettings();
  // A values file that does not exist makes the fetch fail, which leaves the stored patch as the
  // only source of 5.
  remote.valuesFile = std::filesystem::path(::Engine::Application::PersistentDataPath()) / "missing.json";
  FirebaseSimulation::SetRemoteSettings(remote);
  // Read before the core is started again: loading the configuration is enough to apply the stored
  // patch.
  EXPECT_EQ(Core::Config()->GetConfigNode<DemoAdsNode>("demoAds")->interval, 5);
  ASSERT_TRUE(Start(PatchConfig(true)));
  EXPECT_EQ(DemoAdsReader::seen, 5);
  const auto errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Downloading Firebase Remote Config failed."), errors.end());
}

TEST_F(PatchPathTest, PatchArrivingAfterTheStartUpdatesTheLiveNodes) {
  ServeValues({{"CORE_CONFIG_DIFF", GoodPatch}});
  ASSERT_TRUE(Start(PatchConfig(false)));
  // Without waiting, the services start on the local value 30 and the patch follows later.
  EXPECT_EQ(DemoAdsReader::seen, 30);
  const auto node = Core::Config()->GetConfigNode<DemoAdsNode>("demoAds");
  // The node was obtained before the patch arrived, so the patch must change the existing object;
  // a replaced node would leave this pointer at 30.
  ASSERT_TRUE(RunUntil([&] { return node->interval == 5; }));
  EXPECT_EQ(node->mode, "local");
  EXPECT_EQ(StoredPatch(), GoodPatch);
}

// The first launch stores a good patch and the second is served JSON that breaks off in the
// middle. The start still succeeds, and the 5 comes from the stored patch.
TEST_F(PatchPathTest, BrokenPatchIsRefusedAndTheStoredOneStays) {
  ServeValues({{"CORE_CONFIG_DIFF", GoodPatch}});
  ASSERT_TRUE(Start(PatchConfig(true)));
  Relaunch();
  ServeValues({{"CORE_CONFIG_DIFF", R"({"demoAds":{"interval":)"}});
  ASSERT_TRUE(Start(PatchConfig(true)));
  EXPECT_EQ(DemoAdsReader::seen, 5);
  EXPECT_EQ(LiveInterval(), 5);
  EXPECT_EQ(StoredPatch(), GoodPatch);
  const auto errors = Errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.starts_with("Unable to apply patch. Invalid json format."); }))
      << ::testing::PrintToString(errors);
}

// Java never answers initialize, so the handler cannot report. The start must still succeed, on
// the local value 30, although a good patch is being served.
TEST_F(PatchPathTest, SilentJavaSideDelaysTheStartOnlyUntilTheTimeLimit) {
  auto settings = FirebaseSimulation::GetSettings();
  settings.answerInitialize = false;
  FirebaseSimulation::SetSettings(settings);
  ServeValues({{"CORE_CONFIG_DIFF", GoodPatch}});
  // Two seconds instead of the default 30, so the limit passes within RunUntil, whose sleeping
  // rounds add up to about four seconds.
  ASSERT_TRUE(Start(PatchConfig(true, 2)));
  EXPECT_EQ(DemoAdsReader::seen, 30);
  const auto warnings = Warnings();
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("did not report within") != std::string::npos; }));
}

// The patch names a registered service where a remote configuration handler is expected. It takes
// effect on the second launch, because the first has already made its handler when the patch
// arrives.
TEST_F(PatchPathTest, PatchCannotMakeTheCoreCreateATypeOfTheWrongContract) {
  ServeValues({{"CORE_CONFIG_DIFF",
                R"({"servicesFacade":{"remoteConfigHandlerTypeName":"Velmarin.Tests.Firebase.DemoAdsReader"}})"}});
  ASSERT_TRUE(Start(PatchConfig(true)));
  Relaunch();
  ASSERT_TRUE(Start(PatchConfig(true)));
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
  // The one running reader is the ordinary service; the refused handler did not become a second
  // one.
  EXPECT_EQ(Running("DemoAdsReader"), 1);
  const auto errors = Errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.starts_with("Cannot create an instance of 'Velmarin.Tests.Firebase.DemoAdsReader"); }))
      << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace Velmarin::Tests::FirebaseTesting
