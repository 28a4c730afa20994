#pragma once
// A task that completes when all of several tasks have completed (the C# `Task.WhenAll`).
//
//   co_await WhenAll(LoadConfigAsync(), WarmUpAsync());              // Task<void>
//   std::vector<int> sizes = co_await WhenAll(std::vector{a, b, c});  // results in order
//
// - It always waits for every task, also after one has failed.
// - Outcome: when any task faulted, the exception of the first faulted task (in argument
//   order); otherwise, when any was cancelled, TaskCanceledException; otherwise success,
//   with the results in argument order for a list of tasks with results.
// - No tasks: a completed task (an empty list of results). A null task throws
//   ArgumentException.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace System::Threading::Tasks {

namespace Detail {

// Collects the outcome once the last task has completed. R is void or std::vector<E>.
template <class R>
class WhenAllState final : public TaskState<R> {
 public:
  static Task<R> Start(std::vector<TaskHandle> tasks) {
    const auto count = tasks.size();
    // References: the returned task and one per waiter.
    auto* state = new WhenAllState(std::move(tasks), static_cast<std::uint32_t>(count + 1));
    Task<R> result(state);
    for (std::size_t i = 0; i < count; ++i) {
      Waiter& waiter = state->waiters_[i];
      waiter.owner = state;
      waiter.callback = &Waiter::Complete;
      if (!state->tasks_[i].GetState()->AddContinuation(&waiter)) Waiter::Complete(&waiter);
    }
    return result;
  }

 private:
  struct Waiter : Continuation {
    WhenAllState* owner = nullptr;

    static void Complete(Continuation* node) noexcept {
      WhenAllState* owner = static_cast<Waiter*>(node)->owner;
      if (owner->remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) owner->Finish();
      owner->Release();
    }
  };

  WhenAllState(std::vector<TaskHandle> tasks, std::uint32_t refs)
      : TaskState<R>(&Delete, refs),
        tasks_(std::move(tasks)),
        waiters_(tasks_.size()),
        remaining_(static_cast<std::uint32_t>(tasks_.size())) {}
  ~WhenAllState() = default;
  static void Delete(TaskStateBase* state) noexcept { delete static_cast<WhenAllState*>(state); }

  void Finish() noexcept {
    if (!this->TryClaim()) return;
    const TaskHandle* canceled = nullptr;
    for (const auto& task : tasks_) {
      if (task.IsFaulted()) {
        this->SetFaulted(task.Exception());
        this->Publish();
        return;
      }
      if (task.IsCanceled() && !canceled) canceled = &task;
    }
    if (canceled) {
      this->SetCanceled(NewTaskCanceled());
    } else if constexpr (std::is_void_v<R>) {
      this->SetValue();
    } else {
      using E = typename R::value_type;
      try {
        R values;
        values.reserve(tasks_.size());
        for (const auto& task : tasks_) values.push_back(static_cast<TaskState<E>*>(task.GetState())->Value());
        this->SetValue(std::move(values));
      } catch (...) {
        this->SetFaulted(std::current_exception());
      }
    }
    this->Publish();
  }

  std::vector<TaskHandle> tasks_;
  std::vector<Waiter> waiters_;
  std::atomic<std::uint32_t> remaining_;
};

inline void RequireTasks(std::span<const TaskHandle> tasks) {
  for (const auto& task : tasks) {
    if (!task) throw ArgumentException("The tasks argument included a null value.", "tasks");
  }
}

}  // namespace Detail

template <class... T>
  requires(sizeof...(T) > 0)
Task<void> WhenAll(const Task<T>&... tasks) {
  std::vector<Detail::TaskHandle> handles{tasks...};
  Detail::RequireTasks(handles);
  return Detail::WhenAllState<void>::Start(std::move(handles));
}

template <class T>
auto WhenAll(const std::vector<Task<T>>& tasks) {
  using R = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
  std::vector<Detail::TaskHandle> handles(tasks.begin(), tasks.end());
  Detail::RequireTasks(handles);
  if (handles.empty()) {
    if constexpr (std::is_void_v<T>) {
      return CompletedTask();
    } else {
      return FromResult(std::vector<T>());
    }
  }
  return Detail::WhenAllState<R>::Start(std::move(handles));
}

}  // namespace System::Threading::Tasks
