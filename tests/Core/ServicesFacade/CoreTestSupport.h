#pragma once
// Test services registered like the real ones, and a fixture that gives every test a fresh
// engine, dispatcher, configuration and locator over a type registry of its own modules.
//
// Test services write what happens to them into one journal ("start Consent", "stop
// Consent"; short type names) and behave as `Behaviour(name)` says: fail (asynchronous
// ones report false), throw in their start or stop, or keep their report for the test to
// give (`CompleteStart`, `CompleteStop`).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/FrameHostStub.h"
#include "tests/Support/Journal.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests {

// ---- Journal and behaviours

using Velmarin::Testing::Journal;
using Velmarin::Testing::JournalOf;

struct ServiceBehaviour {
  // Asynchronous services report false; synchronous ones count as not started afterwards.
  bool failStart = false;
  bool throwOnStart = false;
  bool throwOnStop = false;
  // Asynchronous services keep their report until CompleteStart / CompleteStop.
  bool deferStart = false;
  bool deferStop = false;
  // Run inside the service's start, before it reports.
  std::function<void()> onStart;
};
ServiceBehaviour& Behaviour(const std::string& shortName);

// Gives a kept report; false when the service keeps none.
bool CompleteStart(const std::string& shortName, bool result);
bool CompleteStop(const std::string& shortName);
// Instances of that name alive now / made so far (counted from their first start).
int LiveInstances(const std::string& shortName);
int CreatedInstances(const std::string& shortName);
// Started and not stopped, per name.
int Running(const std::string& shortName);

void ResetTestServices();

namespace Detail {
// Counts an instance (at its first start) and gives its name.
std::string NoteCreated(const System::Object& service);
void NoteDestroyed(const std::string& name);
void NoteStart(const System::Object& service);
void NoteStop(const System::Object& service);
const ServiceBehaviour& BehaviourOf(const System::Object& service);
void KeepStart(const System::Object& service, std::function<void(bool)> report);
void KeepStop(const System::Object& service, std::function<void()> report);
}  // namespace Detail

// A synchronous test service implementing the given contracts.
template <class... Contracts>
class TestService : public CoreService, public virtual Contracts... {
 public:
  TestService() = default;
  ~TestService() override { Detail::NoteDestroyed(name_); }
  bool IsInitialized() const override { return CoreService::IsInitialized() && !failed_; }

 protected:
  void Initialize() override {
    if (name_.empty()) name_ = Detail::NoteCreated(*this);
    const ServiceBehaviour& behaviour = Detail::BehaviourOf(*this);
    if (behaviour.onStart) behaviour.onStart();
    if (behaviour.throwOnStart) throw System::InvalidOperationException("start failed");
    failed_ = behaviour.failStart;
    if (!failed_) Detail::NoteStart(*this);
  }
  void Deinitialize() override {
    if (Detail::BehaviourOf(*this).throwOnStop) throw System::InvalidOperationException("stop failed");
    Detail::NoteStop(*this);
  }

 private:
  std::string name_;  // known from the first start on
  bool failed_ = false;
};

// An asynchronous test service implementing the given contracts.
template <class... Contracts>
class TestAsyncService : public AsyncCoreService, public virtual Contracts... {
 public:
  TestAsyncService() = default;
  ~TestAsyncService() override { Detail::NoteDestroyed(name_); }

 protected:
  void Initialize(InitializeCallback callback) override {
    if (name_.empty()) name_ = Detail::NoteCreated(*this);
    const ServiceBehaviour& behaviour = Detail::BehaviourOf(*this);
    if (behaviour.onStart) behaviour.onStart();
    if (behaviour.throwOnStart) throw System::InvalidOperationException("start failed");
    auto report = [this, callback](bool result) {
      if (result) Detail::NoteStart(*this);
      callback(result);
    };
    if (behaviour.deferStart) {
      Detail::KeepStart(*this, report);
      return;
    }
    report(!behaviour.failStart);
  }
  void Deinitialize(DeinitializeCallback callback) override {
    const ServiceBehaviour& behaviour = Detail::BehaviourOf(*this);
    if (behaviour.throwOnStop) throw System::InvalidOperationException("stop failed");
    auto report = [this, callback] {
      Detail::NoteStop(*this);
      callback();
    };
    if (behaviour.deferStop) {
      Detail::KeepStop(*this, report);
      return;
    }
    report();
  }

 private:
  std::string name_;  // known from the first start on
};

// A frame host double (the real slot contract): records nothing but its start and stop.
class FrameHostDouble : public Velmarin::Testing::FrameHostStub<TestService<Engine::IBehaviourHostService>> {};

// ---- Fixture

// The SDK modules every test registry starts with: the runtime, the service model, the
// engine toolkit and the services facade.
std::vector<System::ModuleDefinition> SdkModules();

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Discovery answers from the SDK's modules followed by these (call before the core is used).
  void UseModules(std::initializer_list<System::ModuleDefinition> modules);
  void UseModules(const std::vector<System::ModuleDefinition>& modules);
  // The text of the resource "Core/config" (call before the core is used). The default
  // configuration does not start the core on its first use.
  void UseConfig(std::string_view json);
  // The names of the services started so far, in order.
  static std::vector<std::string> Started() { return JournalOf("start "); }
  static std::vector<std::string> Stopped() { return JournalOf("stop "); }
  // Records the core's five events in the journal ("Core.WillInitialize", ...).
  static void JournalCoreEvents();
  // The engine console's lines (Log writes there) of one type.
  std::vector<std::string> Errors() const { return log.Messages(::Engine::LogType::Error); }
  // Without the build's configuration digest, which test registries do not carry.
  std::vector<std::string> Warnings() const { return Velmarin::Testing::WarningsBesidesDigest(log); }
  std::vector<std::string> Infos() const { return log.Messages(::Engine::LogType::Log); }

  Velmarin::Testing::LogCapture log;

 private:
  Velmarin::Testing::CoreEnvironment core_;
};

}  // namespace Velmarin::Tests
