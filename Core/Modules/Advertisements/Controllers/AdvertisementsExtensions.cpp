/*
 * Supplies the non-template helpers behind PrepareAsync: time stamp, time-out and exception
 * logging. LoadTimeoutDelay stores the host's setting in one process-wide atomic, which
 * TimeoutDelay reads back without asking the host.
 */
#include "Core/Modules/Advertisements/Controllers/AdvertisementsExtensions.h"

#include <atomic>

#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Advertisements {

namespace {

std::atomic<int>& Timeout() {
  static std::atomic<int> timeout{AdUnitControllerHost::DefaultTimeoutPrepareAfterMs};
  return timeout;
}

}  // namespace

std::string AdvertisementsExtensions::TimeSinceStartup() {
  return System::Format("(time={0:F2}s)", ::Engine::Time::RealtimeSinceStartupAsDouble());
}

int AdvertisementsExtensions::TimeoutDelay() { return Timeout().load(std::memory_order_relaxed); }

int AdvertisementsExtensions::LoadTimeoutDelay() {
  int timeout = AdUnitControllerHost::DefaultTimeoutPrepareAfterMs;
  if (const auto host = AdUnitControllerHost::Current()) {
    timeout = host->TimeoutPrepareAfterMs();
    // Only negatives are refused: -1 logs an error and becomes 10000, while 0 is kept as a
    // zero-length delay.
    if (timeout < 0) {
      Log::ErrorFormat("[Advertisements:{0}] timeoutPrepareAfterMs is {1}, using {2}", "PrepareAsync", timeout,
                       AdUnitControllerHost::DefaultTimeoutPrepareAfterMs);
      timeout = AdUnitControllerHost::DefaultTimeoutPrepareAfterMs;
    }
  }
  // Overlapping preparations share this slot and the last store wins, so each one waits on its
  // returned value instead.
  Timeout().store(timeout, std::memory_order_relaxed);
  return timeout;
}

// Called from catch blocks, while the exception is still current; without a message only the
// prefix is logged.
void AdvertisementsExtensions::LogException(const char* where) {
  const auto exception = System::Exception::FromCurrent();
  // The runtime keeps no stack traces: the trace part stays empty.
  Log::Error(std::string(where) + (exception ? exception->Message() : std::string()) + ". StackTrace: ");
}

}  // namespace Velmarin::Advertisements
