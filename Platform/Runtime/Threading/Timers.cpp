/*
 * Holds one atomic shared pointer per clock in function-local statics, so a slot is constructed at
 * its first use, and one thread can load a scheduler while another swaps it without a lock here.
 */
#include "Platform/Runtime/Threading/Timers.h"

#include <atomic>
#include <utility>

namespace System::Threading {

namespace {

std::atomic<std::shared_ptr<ITimerScheduler>>& Slot(TimeBase timeBase) {
  static std::atomic<std::shared_ptr<ITimerScheduler>> realtime;
  static std::atomic<std::shared_ptr<ITimerScheduler>> scaled;
  return timeBase == TimeBase::Scaled ? scaled : realtime;
}

}  // namespace

std::shared_ptr<ITimerScheduler> Timers::Get(TimeBase timeBase) { return Slot(timeBase).load(std::memory_order_acquire); }

std::shared_ptr<ITimerScheduler> Timers::Set(TimeBase timeBase, std::shared_ptr<ITimerScheduler> scheduler) {
  return Slot(timeBase).exchange(std::move(scheduler), std::memory_order_acq_rel);
}

}  // namespace System::Threading
