#pragma once
// A task that completes when the first of several tasks completes (the C# `Task.WhenAny`),
// with the index of that task.
//
//   auto prepared = PrepareAsync(provider, token);
//   auto timeout = Delay(10s, token);
//   if (co_await WhenAny(prepared, timeout) == 0) { ... prepared.GetResult() ... }
//
// - The result is the position of the first task to complete, in argument order; when some
//   have completed already, the first of those.
// - It never fails: a winner that faulted or was cancelled still wins (inspect it).
// - The other tasks go on; WhenAny does not cancel them.
// - No tasks, or a null task among them, throws ArgumentException.

#include <cstddef>
#include <span>
#include <vector>

#include "Platform/Runtime/Tasks/Task.h"

namespace System::Threading::Tasks {

namespace Detail {
Task<std::size_t> WhenAnyOf(std::span<const TaskHandle* const> tasks);
}  // namespace Detail

template <class... T>
  requires(sizeof...(T) > 0)
Task<std::size_t> WhenAny(const Task<T>&... tasks) {
  const Detail::TaskHandle* handles[] = {&tasks...};
  return Detail::WhenAnyOf(handles);
}

template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
  std::vector<const Detail::TaskHandle*> handles;
  handles.reserve(tasks.size());
  for (const auto& task : tasks) handles.push_back(&task);
  return Detail::WhenAnyOf(handles);
}

}  // namespace System::Threading::Tasks
