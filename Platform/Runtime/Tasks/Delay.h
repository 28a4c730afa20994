#pragma once
// A task that completes after a time (the C# `Task.Delay`), on one of the engine's clocks.
//
//   co_await Delay(10s, token);                          // real time, like Task.Delay
//   co_await Delay(1.5s, TimeBase::Scaled);              // game time: follows the time scale
//
// - The delay completes in the first step of the clock's timer scheduler (Timers.h) at which
//   the time has passed; the waiter then resumes on the main thread.
// - Cancelling `token` cancels the delay at once (TaskCanceledException for the waiter) and
//   drops its timer. A token cancelled before the call gives a cancelled task.
// - A zero delay gives a completed task. A negative delay (or not a number) throws
//   ArgumentOutOfRangeException; with no scheduler installed for the clock the task faults
//   with InvalidOperationException.
// - When the scheduler is destroyed with the timer still pending, the delay is cancelled.

#include <chrono>

#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/Timers.h"

namespace System::Threading::Tasks {

Task<void> Delay(std::chrono::duration<double> delay, CancellationToken token = {},
                 TimeBase timeBase = TimeBase::Realtime);
Task<void> Delay(std::chrono::duration<double> delay, TimeBase timeBase, CancellationToken token = {});

}  // namespace System::Threading::Tasks
