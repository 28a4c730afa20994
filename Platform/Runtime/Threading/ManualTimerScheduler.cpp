#include "Platform/Runtime/Threading/ManualTimerScheduler.h"

namespace System::Threading {

ITimerScheduler::TimerId ManualTimerScheduler::Schedule(double seconds, Callback callback) {
  return queue_.Schedule(seconds, std::move(callback));
}

bool ManualTimerScheduler::Cancel(TimerId id) { return queue_.Cancel(id); }

void ManualTimerScheduler::Advance(double seconds) {
  // Exact due times and no error handler: a throwing callback ends the step.
  queue_.Step(queue_.Now() + (seconds > 0.0 ? seconds : 0.0));
}

double ManualTimerScheduler::Now() const { return queue_.Now(); }

std::size_t ManualTimerScheduler::PendingCount() const { return queue_.PendingCount(); }

}  // namespace System::Threading
