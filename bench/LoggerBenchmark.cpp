// The filtered logger next to spdlog, in the same run.
//
// Rejected path: the release settings (one engine-console record with mask Warning|Error)
// and an Info format call with two or three arguments, against spdlog's call at a disabled
// level with the same arguments. Accepted path: a record that lets Info through into an
// output that discards the text, against spdlog at an enabled level into a null sink.

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/null_sink.h>

#include <memory>
#include <string>

#include "Core/Modules/Logger/ILoggerOutput.h"
#include "Core/Modules/Logger/ILoggerOutputConfig.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/Logger/LoggerOutputFactory.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"

namespace {

using Velmarin::Log;
using Velmarin::FilteredLogger::ILoggerOutput;
using Velmarin::FilteredLogger::ILoggerOutputConfig;
using Velmarin::FilteredLogger::Severity;

// Times one logging call per iteration, pairing each Log benchmark with a spdlog one that takes
// the same arguments. The records added to Log outlive a single benchmark: UseReleaseSettings adds
// one that stays, while the accepted-path benchmark adds a second and removes it after its loop.
// BenchConfig describes both records, and DiscardOutput is the output of the second. Each spdlog
// benchmark builds its own logger, so those share no settings.
class DiscardOutput : public ILoggerOutput {
 public:
  void Log(const System::Boxed& message, std::uint32_t, Severity, const Engine::ObjectRef&) override {
    // Passing the address makes the compiler treat the message as used, without the cost of
    // reading its text.
    benchmark::DoNotOptimize(&message);
  }
  void Log(const System::Boxed& message, std::uint32_t, Severity) override { benchmark::DoNotOptimize(&message); }
};

class BenchConfig : public ILoggerOutputConfig {
 public:
  // Keeps only the address of the output type, so that Type object must outlive the config.
  BenchConfig(Severity mask, const System::Type& output, bool replacesBuiltIn)
      : mask_(mask), output_(&output), replacesBuiltIn_(replacesBuiltIn) {}
  // No category list, so TypeFilter's mask is the only severity rule this record supplies.
  const std::vector<Velmarin::FilteredLogger::Config::CategoryConfig>* Categories() override { return nullptr; }
  Severity TypeFilter() const override { return mask_; }
  const System::Type* OutputProviderType() const override { return output_; }
  bool DisableBuiltInOutput() const override { return replacesBuiltIn_; }

 private:
  Severity mask_;
  const System::Type* output_;
  bool replacesBuiltIn_;
};

// The release set-up: the engine-console record replaced by one with mask Warning|Error.
void UseReleaseSettings() {
  // The static initializer runs on the first call only. Several benchmarks call this, and the
  // library may run each more than once, so without it every call would add another record.
  static const bool done = [] {
    Velmarin::FilteredLogger::LoggerOutputFactory::Register<DiscardOutput>();
    Log::AddConfig(std::make_shared<BenchConfig>(Severity::Warning | Severity::Error,
                                                 System::Type::Of<Velmarin::FilteredLogger::Output::EngineOutput>(),
                                                 true));
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

// The level decides which path is measured: at warn, info() returns before formatting, while at
// info the text is formatted and handed to the null sink, which drops it.
std::shared_ptr<spdlog::logger> SpdLogger(spdlog::level::level_enum level) {
  auto logger = std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>());
  logger->set_level(level);
  return logger;
}

// Built once as a std::string, so the loops don't construct it from a literal on each call.
const std::string kName = "Content/Core/config";
const int kCount = 42;
const double kMilliseconds = 12.75;

void Velmarin_RejectedInfoFormat_2Args(benchmark::State& state) {
  // Comes before the loop, so the one-time set-up is not timed.
  UseReleaseSettings();
  for (auto _ : state) Log::InfoFormat("Loaded {0} assets from {1}", kCount, kName);
}
BENCHMARK(Velmarin_RejectedInfoFormat_2Args);

void Spdlog_DisabledInfo_2Args(benchmark::State& state) {
  auto logger = SpdLogger(spdlog::level::warn);
  for (auto _ : state) logger->info("Loaded {} assets from {}", kCount, kName);
}
BENCHMARK(Spdlog_DisabledInfo_2Args);

void Velmarin_RejectedInfoFormat_3Args(benchmark::State& state) {
  UseReleaseSettings();
  for (auto _ : state) Log::InfoFormat("Loaded {0} assets in {1} ms from {2}", kCount, kMilliseconds, kName);
}
BENCHMARK(Velmarin_RejectedInfoFormat_3Args);

void Spdlog_DisabledInfo_3Args(benchmark::State& state) {
  auto logger = SpdLogger(spdlog::level::warn);
  for (auto _ : state) logger->info("Loaded {} assets in {} ms from {}", kCount, kMilliseconds, kName);
}
BENCHMARK(Spdlog_DisabledInfo_3Args);

// A fixed text with no arguments, which shows the cost of a rejected call without any argument
// passing.
void Velmarin_RejectedInfoMessage(benchmark::State& state) {
  UseReleaseSettings();
  for (auto _ : state) Log::Info("Loaded the configuration");
}
BENCHMARK(Velmarin_RejectedInfoMessage);

void Spdlog_DisabledInfoMessage(benchmark::State& state) {
  auto logger = SpdLogger(spdlog::level::warn);
  for (auto _ : state) logger->info("Loaded the configuration");
}
BENCHMARK(Spdlog_DisabledInfoMessage);

void Velmarin_AcceptedInfoFormat_3Args_Discarded(benchmark::State& state) {
  UseReleaseSettings();
  // The release record stays registered, but its mask lacks Info, so it is Severity::All here that
  // lets the message through.
  auto discard = std::make_shared<BenchConfig>(Severity::All, System::Type::Of<DiscardOutput>(), false);
  Log::AddConfig(discard);
  for (auto _ : state) Log::InfoFormat("Loaded {0} assets in {1} ms from {2}", kCount, kMilliseconds, kName);
  // Without this, rejected-path benchmarks running later would find Info accepted, and repeated
  // runs of this one would pile up records.
  Log::RemoveConfig(discard);
}
BENCHMARK(Velmarin_AcceptedInfoFormat_3Args_Discarded);

void Spdlog_EnabledInfo_3Args_NullSink(benchmark::State& state) {
  // The threshold is inclusive, so info messages pass at level info.
  auto logger = SpdLogger(spdlog::level::info);
  for (auto _ : state) logger->info("Loaded {} assets in {} ms from {}", kCount, kMilliseconds, kName);
}
BENCHMARK(Spdlog_EnabledInfo_3Args_NullSink);

}  // namespace

BENCHMARK_MAIN();
