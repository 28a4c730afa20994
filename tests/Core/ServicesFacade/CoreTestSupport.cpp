#include "tests/Core/ServicesFacade/CoreTestSupport.h"

#include <utility>

#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"

namespace Velmarin::Tests {

namespace {

struct ServiceRecord {
  ServiceBehaviour behaviour;
  int live = 0;
  int created = 0;
  int running = 0;
  std::function<void(bool)> keptStart;
  std::function<void()> keptStop;
};

std::map<std::string, ServiceRecord>& Records() {
  static std::map<std::string, ServiceRecord> records;
  return records;
}

std::string NameOf(const System::Object& service) { return std::string(service.GetType().Name()); }

constexpr std::string_view DefaultConfig = R"({"servicesFacade":{"initializeCoreAutomatically":false}})";

}  // namespace

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> JournalOf(std::string_view prefix) {
  std::vector<std::string> entries;
  for (const std::string& entry : Journal()) {
    if (entry.starts_with(prefix)) entries.push_back(entry.substr(prefix.size()));
  }
  return entries;
}

ServiceBehaviour& Behaviour(const std::string& shortName) { return Records()[shortName].behaviour; }

bool CompleteStart(const std::string& shortName, bool result) {
  auto report = std::exchange(Records()[shortName].keptStart, nullptr);
  if (!report) return false;
  report(result);
  return true;
}

bool CompleteStop(const std::string& shortName) {
  auto report = std::exchange(Records()[shortName].keptStop, nullptr);
  if (!report) return false;
  report();
  return true;
}

int LiveInstances(const std::string& shortName) { return Records()[shortName].live; }
int CreatedInstances(const std::string& shortName) { return Records()[shortName].created; }
int Running(const std::string& shortName) { return Records()[shortName].running; }

void ResetTestServices() {
  Journal().clear();
  // Live counts belong to objects that may still exist; keep them, reset the rest.
  for (auto& [name, record] : Records()) {
    record.behaviour = {};
    record.created = 0;
    record.running = 0;
    record.keptStart = nullptr;
    record.keptStop = nullptr;
  }
}

namespace Detail {

std::string NoteCreated(const System::Object& service) {
  std::string name = NameOf(service);
  ServiceRecord& record = Records()[name];
  ++record.live;
  ++record.created;
  return name;
}

void NoteDestroyed(const std::string& name) {
  if (name.empty()) return;
  auto it = Records().find(name);
  if (it != Records().end() && it->second.live > 0) --it->second.live;
}

void NoteStart(const System::Object& service) {
  ++Records()[NameOf(service)].running;
  Journal().push_back("start " + NameOf(service));
}

void NoteStop(const System::Object& service) {
  --Records()[NameOf(service)].running;
  Journal().push_back("stop " + NameOf(service));
}

const ServiceBehaviour& BehaviourOf(const System::Object& service) { return Records()[NameOf(service)].behaviour; }

void KeepStart(const System::Object& service, std::function<void(bool)> report) {
  Records()[NameOf(service)].keptStart = std::move(report);
}

void KeepStop(const System::Object& service, std::function<void()> report) {
  Records()[NameOf(service)].keptStop = std::move(report);
}

}  // namespace Detail

std::vector<System::ModuleDefinition> SdkModules() {
  return {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
      {"Velmarin.EngineToolkit", &EngineToolkit::RegisterTypes},
      {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
  };
}

void CoreTest::SetUp() {
  ::Engine::Player::Reset();
  ::Engine::EngineTimers::Install();
  Utility::ThreadUtility::ResetForTests();
  Utility::ThreadUtility::SetMainThreadId();
  directory_ = std::make_unique<Velmarin::Testing::TempDirectory>();
  ::Engine::Application::SetPersistentDataPath(directory_->Path().string());
  Velmarin::Engine::Application::SetPersistentDataPath(directory_->Path().string());
  ::Engine::PlayerPrefs::Close();
  ::Engine::Resources::UnregisterAll();
  ::Engine::Resources::RegisterText("Core/config", DefaultConfig);
  Config::ConfigTools::ResetConfigCache();
  Firebase::FirebaseRemoteConfigHandler::SetBackendsLookup(nullptr);
  Core::ResetForTests();
  ResetTestServices();
  modules_ = SdkModules();
  registry_ = std::make_unique<System::TypeRegistry>(modules_);
  Utility::ReflectionUtility::UseRegistry(*registry_);
}

void CoreTest::TearDown() {
  Core::ResetForTests();
  Config::ConfigTools::ResetConfigCache();
  Exceptions::Deinitialize();
  Firebase::FirebaseRemoteConfigHandler::SetBackendsLookup(nullptr);
  ::Engine::Resources::UnregisterAll();
  ::Engine::EngineTimers::Uninstall();
  ::Engine::Player::Reset();
  Utility::ThreadUtility::ResetForTests();
  Utility::ReflectionUtility::UseProgramRegistry();
  registry_.reset();
  ResetTestServices();
  directory_.reset();
}

void CoreTest::UseModules(std::initializer_list<System::ModuleDefinition> modules) {
  modules_ = SdkModules();
  modules_.insert(modules_.end(), modules.begin(), modules.end());
  auto registry = std::make_unique<System::TypeRegistry>(modules_);
  Utility::ReflectionUtility::UseRegistry(*registry);
  registry_ = std::move(registry);
}

void CoreTest::UseConfig(std::string_view json) {
  ::Engine::Resources::RegisterText("Core/config", json);
  Config::ConfigTools::ResetConfigCache();
}

std::vector<std::string> CoreTest::Warnings() const {
  std::vector<std::string> warnings = log.Messages(::Engine::LogType::Warning);
  std::erase_if(warnings, [](const std::string& line) { return line.starts_with("The build has no configuration digest"); });
  return warnings;
}

void CoreTest::JournalCoreEvents() {
  Core::WillInitialize.Add([] { Journal().push_back("Core.WillInitialize"); });
  Core::InitializationSucceeded.Add([] { Journal().push_back("Core.InitializationSucceeded"); });
  Core::InitializationFailed.Add([] { Journal().push_back("Core.InitializationFailed"); });
  Core::WillDeinitialize.Add([] { Journal().push_back("Core.WillDeinitialize"); });
  Core::Deinitialized.Add([] { Journal().push_back("Core.Deinitialized"); });
}

}  // namespace Velmarin::Tests
