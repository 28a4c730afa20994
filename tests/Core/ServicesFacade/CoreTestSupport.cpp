/*
 * Keeps one record per short service name, holding the behaviour a test asks for, the counters and
 * a postponed report. Tests set behaviours by name, the test services look up their own record
 * while they start and stop, and they write the outcome back to it and to the shared journal. The
 * fixture puts a registry and a configuration in place before the core is used and resets the
 * records around each test.
 */
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

#include <utility>

#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"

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

// Looking up an unknown name creates a default record, so it counts 0 and behaves normally. Map
// references stay valid when other names are added, so a service may hold its behaviour while a
// hook touches other records.
std::map<std::string, ServiceRecord>& Records() {
  static std::map<std::string, ServiceRecord> records;
  return records;
}

std::string NameOf(const System::Object& service) { return std::string(service.GetType().Name()); }

constexpr std::string_view DefaultConfig = R"({"servicesFacade":{"initializeCoreAutomatically":false}})";

}  // namespace

ServiceBehaviour& Behaviour(const std::string& shortName) { return Records()[shortName].behaviour; }

bool CompleteStart(const std::string& shortName, bool result) {
  // Taken out before it is called: running it may continue the life cycle and store a new report,
  // which clearing afterwards would lose. A second call finds nothing and gives false.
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
  // An empty name belongs to an instance that was not started and therefore not counted.
  if (name.empty()) return;
  auto it = Records().find(name);
  if (it != Records().end() && it->second.live > 0) --it->second.live;
}

void NoteStart(const System::Object& service) {
  ++Records()[NameOf(service)].running;
  Journal().push_back("start " + NameOf(service));
}

void NoteStop(const System::Object& service) {
  // Balances the increment made at the start, so a name that was started twice and stopped once
  // still shows 1.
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

std::vector<System::ModuleDefinition> SdkModules() { return Velmarin::Testing::SdkModules(); }

void CoreTest::SetUp() {
  core_.SetUp();
  UseConfig(DefaultConfig);
  Firebase::FirebaseRemoteConfigHandler::SetBackendsLookup(nullptr);
  ResetTestServices();
  core_.UseRegistry(Velmarin::Testing::SdkModules());
}

void CoreTest::TearDown() {
  // Comes before the reset, so that whatever the services write while the core is torn down is
  // cleared too.
  core_.TearDown();
  Firebase::FirebaseRemoteConfigHandler::SetBackendsLookup(nullptr);
  ResetTestServices();
}

void CoreTest::UseModules(std::initializer_list<System::ModuleDefinition> modules) {
  core_.UseRegistry(Velmarin::Testing::SdkModules(modules));
}

void CoreTest::UseModules(const std::vector<System::ModuleDefinition>& modules) {
  // UseRegistry gets the complete list, so the SDK modules go in again, ahead of the test's own.
  std::vector<System::ModuleDefinition> all = Velmarin::Testing::SdkModules();
  all.insert(all.end(), modules.begin(), modules.end());
  core_.UseRegistry(all);
}

void CoreTest::UseConfig(std::string_view json) { Velmarin::Testing::UseConfig(json); }



void CoreTest::JournalCoreEvents() {
  Core::WillInitialize.Add([] { Journal().push_back("Core.WillInitialize"); });
  Core::InitializationSucceeded.Add([] { Journal().push_back("Core.InitializationSucceeded"); });
  Core::InitializationFailed.Add([] { Journal().push_back("Core.InitializationFailed"); });
  Core::WillDeinitialize.Add([] { Journal().push_back("Core.WillDeinitialize"); });
  Core::Deinitialized.Add([] { Journal().push_back("Core.Deinitialized"); });
}

}  // namespace Velmarin::Tests
