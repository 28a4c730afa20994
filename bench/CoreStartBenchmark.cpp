// The cost of a complete core start and stop: discovery through the type registry, slot
// resolution, the dependency sort with its required-service checks, creation, the
// sequential start of every service, and the stop in reverse. 25 services (20 started
// directly, half of them asynchronous, and 5 slots), declared like the program's: each
// requires one or two others, some only follow others. A start must fit far inside one
// 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Resources.h"

namespace {

using namespace Velmarin;

constexpr int DirectServices = 20;
constexpr int Slots = 5;

template <int N>
class IBenchService : public virtual ICoreService {};

template <int N>
class SyncBenchService : public CoreService, public virtual IBenchService<N> {
 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

template <int N>
class AsyncBenchService : public AsyncCoreService, public virtual IBenchService<N> {
 protected:
  void Initialize(InitializeCallback callback) override { callback(true); }
  void Deinitialize(DeinitializeCallback callback) override { callback(); }
};

template <int N>
using BenchService = std::conditional_t<N % 2 == 0, AsyncBenchService<N>, SyncBenchService<N>>;

std::string ContractName(int n) { return "Velmarin.Bench.IService" + std::to_string(n); }
std::string ServiceName(int n) { return "Velmarin.Bench.Service" + std::to_string(n); }

template <int N>
void RegisterOne(System::TypeRegistrar& r) {
  using Base = std::conditional_t<N % 2 == 0, AsyncCoreService, CoreService>;
  if constexpr (N >= DirectServices) {
    r.Interface<IBenchService<N>>(ContractName(N))
        .template Extends<ICoreService>()
        .template With<ServiceTypeKeyAttribute>("servicesFacade/servicesConfig/benchSlot" + std::to_string(N), ServiceName(N));
    r.Class<BenchService<N>>(ServiceName(N)).template Base<Base>().template Implements<IBenchService<N>>().template With<RequiredServicesAttribute>();
  } else {
    r.Interface<IBenchService<N>>(ContractName(N))
        .template Extends<ICoreService>()
        .template With<Initialization::ServiceIdentifyingTypeAttribute>();
    auto service = r.Class<BenchService<N>>(ServiceName(N)).template Base<Base>().template Implements<IBenchService<N>>();
    if constexpr (N == 0) {
      service.template With<RequiredServicesAttribute>();
    } else if constexpr (N % 5 == 4) {
      // Declares nothing: follows every slot.
    } else {
      std::vector<std::string> required{ContractName(N - 1)};
      if (N / 2 != N - 1) required.push_back(ContractName(N / 2));
      service.template With<RequiredServicesAttribute>(std::move(required));
      if (N > 3) service.template With<InitializeAfterServicesAttribute>(std::vector<std::string>{ContractName(N - 3)});
    }
  }
}

template <int... N>
void RegisterAll(System::TypeRegistrar& r, std::integer_sequence<int, N...>) {
  (RegisterOne<N>(r), ...);
}

void RegisterBenchServices(System::TypeRegistrar& r) {
  RegisterAll(r, std::make_integer_sequence<int, DirectServices + Slots>{});
}

class CoreBench {
 public:
  CoreBench() {
    ::Engine::Player::Reset();
    ::Engine::Debug::SetLineCapacity(0);
    Utility::ThreadUtility::ResetForTests();
    Utility::ThreadUtility::SetMainThreadId();
    ::Engine::Resources::RegisterText("Core/config",
                                    R"({"servicesFacade":{"initializeCoreAutomatically":false},"diagnostics":{"throwExceptions":"false"}})");
    Config::ConfigTools::ResetConfigCache();
    Core::ResetForTests();
    Utility::ReflectionUtility::UseRegistry(registry_);
  }
  ~CoreBench() {
    Core::ResetForTests();
    Utility::ReflectionUtility::UseProgramRegistry();
    ::Engine::Resources::UnregisterAll();
    ::Engine::Player::Reset();
  }

 private:
  static inline const System::ModuleDefinition modules_[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
      {"Velmarin.EngineToolkit", &EngineToolkit::RegisterTypes},
      {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
      {"Velmarin.Bench", &RegisterBenchServices},
  };
  System::TypeRegistry registry_{modules_};
};

// A start and a stop of a core whose configuration is loaded.
void BM_CoreStartAndStop(benchmark::State& state) {
  CoreBench bench;
  Core::Initialize();
  Core::Deinitialize();
  for (auto _ : state) {
    Core::Initialize();
    if (!Core::IsInitialized()) state.SkipWithError("the core did not start");
    Core::Deinitialize();
  }
  state.SetItemsProcessed(state.iterations() * (DirectServices + Slots));
}
BENCHMARK(BM_CoreStartAndStop)->Unit(benchmark::kMicrosecond);

// The start alone (the stop runs outside the timing).
void BM_CoreStart(benchmark::State& state) {
  CoreBench bench;
  for (auto _ : state) {
    Core::Initialize();
    state.PauseTiming();
    Core::Deinitialize();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CoreStart)->Unit(benchmark::kMicrosecond);

// The first use of the locator as at program start: the configuration text parsed, the
// node read, then the start; and the stop.
void BM_CoreFirstUseWithConfigurationLoad(benchmark::State& state) {
  CoreBench bench;
  for (auto _ : state) {
    Config::ConfigTools::ResetConfigCache();
    Core::ResetForTests();
    Core::Initialize();
    Core::Deinitialize();
  }
}
BENCHMARK(BM_CoreFirstUseWithConfigurationLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
