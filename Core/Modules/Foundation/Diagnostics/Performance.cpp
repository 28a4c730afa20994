/*
 * Times named stretches of code with stopwatches kept in one process-wide map. StartExecution sets
 * a key's stopwatch running, EndExecution halts it and reports the result, and the TryGet methods
 * read it whether running or halted. Entries are not erased, so the map grows with the number of
 * distinct keys. Times go to the engine console until the logger exists, while warnings about
 * unknown keys are dropped until then.
 */
#include "Core/Modules/Foundation/Diagnostics/Performance.h"

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Diagnostics {

namespace {

constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t TicksPerMillisecond = 10'000;

class Stopwatch {
 public:
  using Clock = std::chrono::steady_clock;
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;

  void Restart() {
    elapsed_ = Clock::duration::zero();
    started_ = Clock::now();
    running_ = true;
  }
  void Stop() {
    // Without this check a second Stop would add the span since started_ again; ending a key twice
    // reports the same ticks.
    if (!running_) return;
    elapsed_ += Clock::now() - started_;
    running_ = false;
  }
  std::int64_t ElapsedTicks() const {
    auto elapsed = elapsed_;
    // Works on a copy, so reading a running stopwatch does not disturb it.
    if (running_) elapsed += Clock::now() - started_;
    return std::chrono::duration_cast<Ticks>(elapsed).count();
  }

 private:
  Clock::time_point started_{};
  Clock::duration elapsed_{};
  bool running_ = false;
};

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The registered executions, by key.
std::unordered_map<std::string, Stopwatch, KeyHash, std::equal_to<>>& RegisteredExecutions() {
  static std::unordered_map<std::string, Stopwatch, KeyHash, std::equal_to<>> executions;
  return executions;
}

Stopwatch* Find(std::string_view key) {
  auto& executions = RegisteredExecutions();
  auto it = executions.find(key);
  return it == executions.end() ? nullptr : &it->second;
}

}  // namespace

void Performance::StartExecution(std::string_view key) {
  auto& executions = RegisteredExecutions();
  auto it = executions.find(key);
  // The map owns a copy of the key, so the caller's text may go away.
  if (it == executions.end()) it = executions.emplace(std::string(key), Stopwatch{}).first;
  it->second.Restart();
}

void Performance::EndExecution(std::string_view key) {
  Stopwatch* stopwatch = Find(key);
  if (!stopwatch) {
    if (Log::IsCreated()) Log::WarningFormat("{0} The key \"{1}\" not being currently measured. ignoring", Preamble, key);
    return;
  }
  stopwatch->Stop();
  const std::int64_t ticks = stopwatch->ElapsedTicks();
  // Integer division drops the fraction: 19,999 ticks give 1 ms.
  const std::int64_t milliseconds = ticks / TicksPerMillisecond;
  constexpr std::string_view format = "{0} Execution of \"{1}\" took {2} ms ({3} ticks)";
  if (Log::IsCreated()) {
    Log::InfoFormat(format, Preamble, key, milliseconds, ticks);
  } else {
    Engine::Debug::Log(System::Format(format, Preamble, key, milliseconds, ticks));
  }
}

bool Performance::TryGetExecutionTimeTicks(std::string_view key, std::int64_t& ticks) {
  const Stopwatch* stopwatch = Find(key);
  if (!stopwatch) {
    if (Log::IsCreated()) Log::WarningFormat("{0} The key \"{1}\" has not been measured", Preamble, key);
    ticks = 0;
    return false;
  }
  ticks = stopwatch->ElapsedTicks();
  return true;
}

bool Performance::TryGetExecutionTimeSeconds(std::string_view key, double& seconds) {
  std::int64_t ticks = 0;
  const bool found = TryGetExecutionTimeTicks(key, ticks);
  // An unknown key left ticks at 0, giving 0.0 seconds; 25,000,000 ticks give 2.5.
  seconds = static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
  return found;
}

void Performance::BeginProfilerSample(std::string_view) {}

void Performance::EndProfilerSample() {}

}  // namespace Velmarin::Diagnostics
