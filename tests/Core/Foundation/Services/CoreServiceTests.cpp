/*
 * Drives a service through the contract the core uses and checks the start and stop rules: the
 * work runs once per start, a throwing start leaves the service not started, and a call in the
 * wrong state only logs a warning. The hooks of the test services are protected, so the tests go
 * through Contract() or a legacy interface reference, and the counters show whether a call reached
 * the hook. The captured log is compared with whole messages, so the wording and the registered
 * type names are part of what is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/CoreModule.h"
#include "Core/Modules/Foundation/Services/ICoreModule.h"
#include "Core/Modules/Foundation/Services/ICoreModuleBase.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using Velmarin::CoreService;
using Velmarin::ICoreServiceBase;

class CountingService : public CoreService {
 public:
  int initializeCalls = 0;
  int deinitializeCalls = 0;
  bool throwOnInitialize = false;

 protected:
  void Initialize() override {
    ++initializeCalls;
    // The counter has already gone up here, so a failed attempt counts too. The retry test relies
    // on this: one failed and one successful start give 2.
    if (throwOnInitialize) throw std::runtime_error("start failed");
  }
  void Deinitialize() override { ++deinitializeCalls; }
};

// A legacy service: still a CoreService under its old base name.
class LegacyService : public Velmarin::CoreModule, public virtual Velmarin::ICoreModule {
 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

// Checked while compiling: code that takes the service contracts must also accept a class that
// knows only the legacy names.
static_assert(std::is_base_of_v<Velmarin::ICoreService, Velmarin::ICoreModule>);
static_assert(std::is_base_of_v<Velmarin::ICoreServiceBase, Velmarin::ICoreModuleBase>);

class CoreServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The expected warnings spell these names, so they have to be registered before the first test
    // runs.
    System::Type::Register<CountingService>("Velmarin.Tests.CountingService", "Tests");
    System::Type::Register<LegacyService>("Velmarin.Tests.LegacyService", "Tests");
  }

  // The service as the core sees it.
  ICoreServiceBase& Contract() { return service; }

  CountingService service;
  Velmarin::Testing::LogCapture log;
};

TEST_F(CoreServiceTest, StartAndStopRunTheServiceWorkOnce) {
  EXPECT_FALSE(service.IsInitialized());
  Contract().Initialize();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.initializeCalls, 1);

  Contract().Deinitialize();
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(service.deinitializeCalls, 1);
  // A regular start and stop logs nothing at all, not merely no warnings.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(CoreServiceTest, ThrowingStartStaysNotStartedAndRetries) {
  service.throwOnInitialize = true;
  EXPECT_THROW(Contract().Initialize(), std::runtime_error);
  EXPECT_FALSE(service.IsInitialized());

  service.throwOnInitialize = false;
  Contract().Initialize();
  EXPECT_EQ(service.initializeCalls, 2);
  EXPECT_TRUE(service.IsInitialized());
}

TEST_F(CoreServiceTest, SecondStartWarnsWithTheFullTypeNameAndDoesNothing) {
  Contract().Initialize();
  Contract().Initialize();
  EXPECT_EQ(service.initializeCalls, 1);
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{
                "Cannot initialize service of type 'Velmarin.Tests.CountingService'. It's already initialized."});
}

TEST_F(CoreServiceTest, StopOfANotStartedServiceOnlyWarns) {
  Contract().Deinitialize();
  EXPECT_EQ(service.deinitializeCalls, 0);
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{
                "Cannot deinitialize service of type 'Velmarin.Tests.CountingService'. It is not initialized."});
}

TEST_F(CoreServiceTest, WarningNamesTheConcreteClassOfALegacyService) {
  LegacyService legacy;
  Velmarin::ICoreModule& contract = legacy;
  // The call is made through the legacy interface, yet the warning must name the most derived
  // class.
  contract.Deinitialize();
  EXPECT_TRUE(log.Contains(LogType::Warning,
                           "Cannot deinitialize service of type 'Velmarin.Tests.LegacyService'. It is not initialized."));
}

}  // namespace
