#pragma once
// The states of a task, with the runtime's numbers (the C# `TaskStatus` values that occur here).

#include <cstdint>

namespace System::Threading::Tasks {

enum class TaskStatus : std::int32_t {
  // Not completed yet (a running coroutine, a source not yet completed, a pending delay).
  WaitingForActivation = 1,
  RanToCompletion = 5,
  Canceled = 6,
  Faulted = 7,
};

}  // namespace System::Threading::Tasks
