/*
 * Prepares and drives the environment in which the Firebase tests run a core against the simulated
 * Java library. Setup clears the process-wide state, registers the Java classes and selects the
 * modules; a test then sets consent statuses and remote values, starts the core, and turns the
 * device by hand, since nothing on the main thread advances by itself. The consent statuses live
 * in one static map that the consent double reads at each query, so a test can change them before
 * or after the start. Recorded Java calls come back as text for easy comparison.
 */
#include "tests/Core/Firebase/FirebaseTestSupport.h"

#include <chrono>
#include <thread>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/FirebaseCrashlytics/FirebaseCrashlyticsTypes.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/RemoteConfigBehaviourHost.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigTypes.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigWrapper.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseSdkTypes.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Engine/Player.h"

namespace Velmarin::Tests::FirebaseTesting {

namespace {

// The Java thread is drained first, so that work still queued there cannot write into state that
// has just been reset.
void ResetProcessState() {
  Android::JavaThread::WaitIdle();
  Android::Java::FirebaseSimulation::Reset();
  Firebase::FirebaseWrapper::ResetForTests();
  Firebase::FirebaseRemoteConfigWrapper::ResetForTests();
  Firebase::RemoteConfigBehaviourHostHandler::ResetForTests();
  ConsentStatuses().clear();
}

// A method logEvent with the arguments "a" and {} becomes logEvent("a",{}); the comma is put
// before each argument but the first.
std::string CallText(const Android::Java::FirebaseCall& call) {
  std::string text = call.method + "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) text += (i ? "," : "") + call.arguments[i];
  return text + ")";
}

}  // namespace

// Registered under the interface for the code under test, and reachable by its own class for
// Consent().
void RegisterConsentDouble(System::TypeRegistrar& r) {
  r.Class<ConsentDouble>("Velmarin.Tests.Firebase.ConsentDouble").Base<CoreService>().Implements<Privacy::IConsentService>();
}

std::map<std::string, ConsentStatus>& ConsentStatuses() {
  static std::map<std::string, ConsentStatus> statuses;
  return statuses;
}

ConsentStatus ConsentDouble::GetConsentStatus(const std::string& serviceId) const {
  const auto it = ConsentStatuses().find(serviceId);
  return it == ConsentStatuses().end() ? ConsentStatus::Unknown : it->second;
}

void FirebaseTest::SetUp() {
  CoreTest::SetUp();
  ResetProcessState();
  Android::Java::RegisterFirebaseClasses(Android::JavaClassRegistry::Instance());
  UseFirebaseModules();
}

// The services stop before the wrappers they use are reset. The check lets a test finish that
// never started the core.
void FirebaseTest::TearDown() {
  if (Core::IsInitialized()) Core::Deinitialize();
  ResetProcessState();
  CoreTest::TearDown();
}

void FirebaseTest::UseFirebaseModules(bool withConsent) {
  if (withConsent) {
    UseModules({{Firebase::ModuleName, &Firebase::RegisterTypes},
                {Firebase::RemoteConfigModuleName, &Firebase::RegisterRemoteConfigTypes},
                {Firebase::CrashlyticsModuleName, &Firebase::RegisterCrashlyticsTypes},
                {"Velmarin.Tests.Firebase", &RegisterConsentDouble}});
  } else {
    UseModules({{Firebase::ModuleName, &Firebase::RegisterTypes},
                {Firebase::RemoteConfigModuleName, &Firebase::RegisterRemoteConfigTypes},
                {Firebase::CrashlyticsModuleName, &Firebase::RegisterCrashlyticsTypes}});
  }
}

// True only if the callback has reported success by the time Initialize returns. A start that
// waits for remote configuration needs a loop such as PatchPathTest::Start instead.
bool FirebaseTest::StartCore(const std::string& nodes) {
  UseConfig(Velmarin::Testing::ConfigWithNodes(nodes));
  bool succeeded = false;
  Core::Initialize([&](bool result) { succeeded = result; });
  return succeeded;
}

std::shared_ptr<ConsentDouble> FirebaseTest::Consent() { return Core::GetService<ConsentDouble>(); }

// Does nothing when the consent double is not registered or not running.
void FirebaseTest::RaiseConsentChanged(ConsentType type) {
  if (const auto consent = Consent()) consent->ConsentChanged().Invoke(type);
}

std::vector<std::string> FirebaseTest::AnalyticsCalls() {
  std::vector<std::string> calls;
  for (const auto& call : Android::Java::FirebaseSimulation::AnalyticsCalls()) calls.push_back(CallText(call));
  return calls;
}

std::vector<std::string> FirebaseTest::CrashlyticsCalls() {
  std::vector<std::string> calls;
  for (const auto& call : Android::Java::FirebaseSimulation::CrashlyticsCalls()) calls.push_back(CallText(call));
  return calls;
}

// Each round drains the Java thread, runs a frame, then runs the callbacks queued for the main
// thread, so an answer can pass from Java to the main thread in one round. The first 21 rounds do
// not sleep; with the default 4000 the rest sleep about four seconds in all.
bool FirebaseTest::RunUntil(const std::function<bool()>& done, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    if (done()) return true;
    Android::JavaThread::WaitIdle();
    ::Engine::Player::Tick();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    // The thread pool works on its own threads; give it a moment between rounds.
    if (round > 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The last round may have fulfilled the condition, so it is checked once more.
  return done();
}

// The same steps as RunUntil for a fixed count and without sleeping, so work on the thread pool
// gets no time of its own here.
void FirebaseTest::RunFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    Android::JavaThread::WaitIdle();
    ::Engine::Player::Tick();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
  }
}

}  // namespace Velmarin::Tests::FirebaseTesting
