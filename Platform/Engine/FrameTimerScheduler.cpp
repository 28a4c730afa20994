#include "Platform/Engine/FrameTimerScheduler.h"

#include <exception>

#include "Platform/Engine/Debug.h"

namespace Engine {

namespace {

// Times that agree within a nanosecond count as reached (the engine's waits do the same).
constexpr double TimeTolerance = 1e-9;

void ReportException(std::exception_ptr error) { Debug::LogException(error); }

}  // namespace

FrameTimerScheduler::FrameTimerScheduler(double now) : queue_(now) {}

System::Threading::ITimerScheduler::TimerId FrameTimerScheduler::Schedule(double seconds, Callback callback) {
  return queue_.Schedule(seconds, std::move(callback));
}

bool FrameTimerScheduler::Cancel(TimerId id) { return queue_.Cancel(id); }

void FrameTimerScheduler::Step(double now) {
  // A throwing callback is written to the console and the step goes on.
  static const System::Threading::TimerQueue::ErrorHandler report = &ReportException;
  queue_.Step(now, TimeTolerance, report);
}

double FrameTimerScheduler::Now() const { return queue_.Now(); }

std::size_t FrameTimerScheduler::PendingCount() const { return queue_.PendingCount(); }

}  // namespace Engine
