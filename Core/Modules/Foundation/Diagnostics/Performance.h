#pragma once
// Named stopwatches for ad-hoc measurements:
//
//   Performance::StartExecution("level load");
//   ...
//   Performance::EndExecution("level load");   // "Performance: Execution of "level load" took 12 ms (120345 ticks)"
//
// Ticks are 100-nanosecond units of a monotonic real-time clock. A stopwatch stays
// registered after it ended and can be read or restarted. Process-wide state without
// locks: for the main thread.

#include <cstdint>
#include <string_view>

namespace Velmarin::Diagnostics {

class Performance {
 public:
  Performance() = delete;

  static constexpr std::string_view Preamble = "Performance:";

  // Restarts the stopwatch of `key`, or creates, starts and registers one.
  static void StartExecution(std::string_view key);
  // Stops the stopwatch of `key` and logs the time it measured.
  static void EndExecution(std::string_view key);
  // The elapsed ticks of the stopwatch of `key`; false and 0 when it was never started.
  static bool TryGetExecutionTimeTicks(std::string_view key, std::int64_t& ticks);
  // The same time in seconds.
  static bool TryGetExecutionTimeSeconds(std::string_view key, double& seconds);

  // Profiler samples: the engine has no profiler, so these do nothing.
  static void BeginProfilerSample(std::string_view sampleName);
  static void EndProfilerSample();
};

}  // namespace Velmarin::Diagnostics
