// The configuration on the core's start path and a remote patch at run time:
//   LoadShippedConfig   the shipped "Core/config" (resource read, MD5 against the build
//                       digest, parse, stored-patch check) and a few node reads;
//   LoadLargeConfig     the same for a generated configuration of about 64 KB;
//   ApplyRemotePatch    a permanent patch with its counter-patch written to disk and a live
//                       node updated (two patches in turn, so neither is "identical");
//   ApplyPatchInMemory  the same patch, not kept.
//
//   build-config-rel/bench/bench_config --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "Core/GeneratedCode/ConfigHash.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTypes.h"
#include "Core/Modules/ServicesFacade/Config/DiagnosticsConfig.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace {

using Velmarin::Config::ConfigTools;
using Velmarin::Config::DiagnosticsConfig;

// The program's configuration modules, the generated digest, and a device in a temporary
// directory (the settings store in memory).
class Device {
 public:
  // The module list and the registry are static so that they outlive this constructor; type
  // lookups go on for the whole run.
  Device() {
    static const System::ModuleDefinition modules[] = {
        {"mscorlib", &System::RegisterBuiltInTypes},
        {Velmarin::EngineToolkit::ModuleName, &Velmarin::EngineToolkit::RegisterTypes},
        {"Velmarin.ServicesFacade", &Velmarin::Config::RegisterConfigTypes},
        {"Velmarin.Game", &Velmarin::Data::Config::RegisterConfigHash},
    };
    static const System::TypeRegistry registry(modules);
    Velmarin::Utility::ReflectionUtility::UseRegistry(registry);
    // The process id keeps two runs at the same time out of each other's directory.
    root_ = std::filesystem::temp_directory_path() / ("velmarin-bench-config-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here, and a stored patch among them
    // would change what is measured.
    std::filesystem::remove_all(root_);
    Engine::Application::UseRootDirectory(root_);
    Velmarin::Engine::Application::CacheRuntimeValues();
    // Resources come from the source tree and not from the temporary directory, so the clean-up in
    // the destructor does not touch them.
    Engine::Resources::SetRoot(std::filesystem::path(VELMARIN_SOURCE_DIR) / "Content" / "Resources");
  }
  ~Device() { std::filesystem::remove_all(root_); }

 private:
  std::filesystem::path root_;
};

// Built on the first call and shared by all benchmarks of the process. Each benchmark calls it
// before its loop, which keeps the setup out of the timing; the directory is removed at process
// exit.
Device& TheDevice() {
  static Device device;
  return device;
}

// Runs inside the timed loops, so these reads are part of the reported load time. DoNotOptimize
// keeps the compiler from dropping reads whose results are otherwise unused.
void ReadNodes(benchmark::State& state, const Velmarin::Config::ConfigPtr& config) {
  const auto diagnostics = config->GetConfigNode<DiagnosticsConfig>("diagnostics");
  benchmark::DoNotOptimize(diagnostics);
  benchmark::DoNotOptimize(config->GetProperty("servicesFacade/initializeCoreAutomatically"));
  benchmark::DoNotOptimize(config->GetPropertyTree("servicesFacade/servicesConfig"));
  if (!diagnostics) state.SkipWithError("no diagnostics node");
}

void LoadShippedConfig(benchmark::State& state) {
  TheDevice();
  // Drops any text registered for "Core/config", so that the load reads the shipped file.
  Engine::Resources::UnregisterAll();
  for (auto _ : state) {
    // Without this reset, later iterations could be served from the cache and would not measure a
    // load.
    ConfigTools::ResetConfigCache();
    const auto config = ConfigTools::LoadConfig();
    ReadNodes(state, config);
  }
  // Checked once after the loop, outside the timing. On a mismatch the benchmark reports an error
  // instead of a time that would describe a different file.
  if (!ConfigTools::IsConfigFileUnchanged()) state.SkipWithError("the shipped configuration does not match its digest");
}
BENCHMARK(LoadShippedConfig);

// The size is tested before each module is added, so the result is at least the requested size and
// exceeds it by less than one module and the closing brace. A module takes a little over 100
// characters, so 65536 bytes give about 590 modules. The opening part holds the nodes that
// ReadNodes asks for; without a diagnostics node the benchmark would end in an error.
std::string LargeConfig(std::size_t bytes) {
  std::string text = R"({"servicesFacade":{"initializeCoreAutomatically":true,"servicesConfig":{}},)"
                     R"("diagnostics":{"throwExceptions":false})";
  for (int module = 0; text.size() < bytes; ++module) {
    text += ",\"module" + std::to_string(module) + "\":{\"enabled\":true,\"name\":\"Module number " +
            std::to_string(module) + "\",\"weights\":[1,2,3,4.5],\"limits\":{\"daily\":12,\"hourly\":3}}";
  }
  // Closes the root object opened in the first literal.
  text += '}';
  return text;
}

void LoadLargeConfig(benchmark::State& state) {
  TheDevice();
  const std::string text = LargeConfig(64 * 1024);
  // The generated text stands in for the shipped resource under the same name, and must be
  // unregistered at the end so that later benchmarks do not load it.
  Engine::Resources::RegisterText("Core/config", text);
  for (auto _ : state) {
    ConfigTools::ResetConfigCache();
    const auto config = ConfigTools::LoadConfig();
    ReadNodes(state, config);
  }
  // Total bytes over all iterations, from which the library derives the throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  Engine::Resources::UnregisterAll();
}
BENCHMARK(LoadLargeConfig);

// The load happens once, before the timing, and every iteration patches that same config object.
// The diagnostics node is also fetched beforehand, so it is a live node that the patches have to
// update.
void ApplyPatch(benchmark::State& state, bool permanent) {
  TheDevice();
  Engine::Resources::UnregisterAll();
  ConfigTools::ResetConfigCache();
  const auto config = ConfigTools::LoadConfig();
  const auto diagnostics = config->GetConfigNode<DiagnosticsConfig>("diagnostics");
  // The two patches set throwExceptions to opposite values, so each application changes the node.
  // Each also carries one key that the other lacks.
  const std::string patches[] = {
      R"({"diagnostics":{"throwExceptions":"true"},"servicesFacade":{"waitForRemoteConfig":"true"}})",
      R"({"diagnostics":{"throwExceptions":"false"},"ads":{"interval":"30"}})",
  };
  std::size_t next = 0;
  for (auto _ : state) {
    ConfigTools::ApplyPatch(patches[next], permanent, *config);
    // Switches between 0 and 1, so the patches are applied in the order 0, 1, 0, 1.
    next ^= 1;
  }
  benchmark::DoNotOptimize(diagnostics->throwExceptions);
}
void ApplyRemotePatch(benchmark::State& state) { ApplyPatch(state, true); }
void ApplyPatchInMemory(benchmark::State& state) { ApplyPatch(state, false); }
// Benchmarks run in the order of registration by default, so the load benchmarks finish before a
// permanent patch is kept. Registering this one earlier could put a stored patch into their loads.
BENCHMARK(ApplyRemotePatch);
BENCHMARK(ApplyPatchInMemory);

}  // namespace

BENCHMARK_MAIN();
