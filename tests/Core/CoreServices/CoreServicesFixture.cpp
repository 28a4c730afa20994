/*
 * Implements the doubles the core-service tests steer by hand, and the set-up and start each of
 * those tests goes through. StartCore turns slot entries into a JSON configuration and runs
 * Core::Initialize; the module table lets the type names in those entries resolve to the doubles.
 * After that a test drives the doubles itself: a window in Defer mode keeps its callbacks until
 * Complete or FailPending, and the state double raises its events from FinishStartUp and SwitchTo.
 * SetUp must run before StartCore, because it installs the registry.
 */
#include "tests/Core/CoreServices/CoreServicesFixture.h"

#include <utility>

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CoreServices/CoreServicesTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Logger/LoggerTypes.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorTypes.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Tests {

// ---- Doubles

void TestActivityWindow::Run(const std::string& call, bool show, Callback success, Callback failure) {
  // Recorded before the mode is looked at, so failed and deferred calls are listed too.
  calls.push_back(call);
  switch (mode) {
    case Mode::Succeed:
      // Set before the callback runs, so the callback already sees the final visibility.
      visible = show;
      if (success) success();
      break;
    case Mode::Defer:
      (show ? showing : hiding) = true;
      // There is room for one outcome: a second deferred call replaces the callbacks of the first.
      pendingSuccess_ = std::move(success);
      pendingFailure_ = std::move(failure);
      pendingShow_ = show;
      break;
    case Mode::Fail:
      if (failure) failure();
      break;
  }
}

void TestActivityWindow::Complete() {
  visible = pendingShow_;
  showing = hiding = false;
  // The member is emptied before the call, so a callback that starts another deferred show or hide
  // does not lose the callbacks it has just stored.
  Callback success = std::exchange(pendingSuccess_, nullptr);
  pendingFailure_ = nullptr;
  if (success) success();
}

void TestActivityWindow::FailPending() {
  // The visible flag keeps its value: a failed show leaves the window hidden.
  showing = hiding = false;
  Callback failure = std::exchange(pendingFailure_, nullptr);
  pendingSuccess_ = nullptr;
  if (failure) failure();
}

void TestStateService::FinishStartUp() {
  // Set before the event, so handlers that ask IsStarted get true.
  started = true;
  startSucceeded_.Invoke();
}

void TestStateService::SwitchTo(std::shared_ptr<States::IState> next) {
  // Handlers run with the new state already active. On the first switch the previous state is
  // null.
  auto previous = std::exchange(active, next);
  changed_.Invoke(previous, next);
}

std::string TestLocalizationService::GetString(const std::string& key) {
  calls.push_back("GetString " + key);
  const auto found = texts.find(key);
  return found == texts.end() ? "#" + key : found->second;
}

std::string TestLocalizationService::GetStringFormat(const std::string& key,
                                                     const std::vector<std::string>& parameters) {
  calls.push_back("GetStringFormat " + key);
  const auto found = texts.find(key);
  // An unknown key's "#key" serves as the format itself. With "Score: {0}" and the parameter "42"
  // the result is "Score: 42".
  const std::string format = found == texts.end() ? "#" + key : found->second;
  std::vector<System::Boxed> boxed(parameters.begin(), parameters.end());
  return System::FormatArgs(format, boxed);
}

bool TestLocalizationService::TryGetString(const std::string& key, std::string& value) {
  calls.push_back("TryGetString " + key);
  const auto found = texts.find(key);
  // A miss still writes a value, and its text differs from the "#key" of the other two lookups, so
  // a test can tell which lookup was used.
  value = found == texts.end() ? "missing " + key : found->second;
  return found != texts.end();
}

namespace {

// The names must equal those in the header's slot constants, since the configuration picks a
// double by that string.
void RegisterDoubles(System::TypeRegistrar& r) {
  r.Class<TestUIService>("Velmarin.Tests.TestUIService")
      .Base<CoreService>()
      .Implements<UI::IUIService>()
      .With<RequiredServicesAttribute>();
  r.Class<TestPluginsService>("Velmarin.Tests.TestPluginsService")
      .Base<CoreService>()
      .Implements<Plugins::IPluginsService>()
      .With<RequiredServicesAttribute>();
  r.Class<TestStateService>("Velmarin.Tests.TestStateService")
      .Base<CoreService>()
      .Implements<States::IStateService>()
      .With<RequiredServicesAttribute>();
  r.Class<TestLocalizationService>("Velmarin.Tests.TestLocalizationService")
      .Base<CoreService>()
      .Implements<Localization::ILocalizationService>()
      .With<RequiredServicesAttribute>();
}

const System::ModuleDefinition Modules[] = {
    {"mscorlib", &System::RegisterBuiltInTypes},
    {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
    {EngineToolkit::ModuleName, &EngineToolkit::RegisterTypes},
    {FilteredLogger::ModuleName, &FilteredLogger::RegisterTypes},
    {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
    {FilteredLoggerConfigurator::ModuleName, &FilteredLoggerConfigurator::RegisterTypes},
    {CoreServices::ModuleName, &CoreServices::RegisterTypes},
    {Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
    {"Velmarin.Tests.Doubles", &RegisterDoubles},
};

}  // namespace

void CoreServicesTest::SetUp() {
  core_.SetUp();
  ::Engine::Application::SetIsPlaying(true);
  Velmarin::Testing::UseConfig(ConfigText(""));
  core_.UseRegistry(Modules);
}

// The playing flag is global, and a test may have switched it off; setting it again keeps that
// from reaching the next test.
void CoreServicesTest::TearDown() {
  core_.TearDown();
  ::Engine::Application::SetIsPlaying(true);
}

std::string CoreServicesTest::ConfigText(const std::string& slots, const std::string& nodes, bool throwExceptions) {
  // Empty slots and nodes give
  // {"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{}},"diagnostics":{"throwExceptions":"true"}}.
  // The switch is written as a string, not as a JSON boolean.
  return R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{)" + slots +
         R"(}},"diagnostics":{"throwExceptions":")" + (throwExceptions ? "true" : "false") + "\"}" +
         (nodes.empty() ? "" : "," + nodes) + "}";
}

void CoreServicesTest::StartCore(const std::string& slots, const std::string& nodes, bool throwExceptions) {
  Velmarin::Testing::UseConfig(ConfigText(slots, nodes, throwExceptions));
  // Starts as false, so a callback that has not come by the time Initialize returns also counts as
  // a failed start.
  bool result = false;
  Core::Initialize([&](bool r) { result = r; });
  // A fatal assertion leaves only this function; the calling test goes on.
  ASSERT_TRUE(result) << ::testing::PrintToString(Errors());
  // Drops the messages of the start, so a test's log checks cover only what it does afterwards.
  log.Clear();
}



}  // namespace Velmarin::Tests
