/*
 * Validates a set of task handles and yields the index of the first to complete. A task that is
 * already done is answered at once; otherwise a shared heap state hangs one callback waiter on
 * each task, and whichever callback claims the state first publishes its index.
 */
#include "Platform/Runtime/Tasks/WhenAny.h"

#include <memory>

#include "Platform/Runtime/Exception.h"

namespace System::Threading::Tasks::Detail {

namespace {

// The race. Each waiter holds a reference, so the state lives until the last of the
// tasks has completed (or forever with a task that never does, like the task itself).
class WhenAnyState final : public TaskState<std::size_t> {
 public:
  static Task<std::size_t> Start(std::span<const TaskHandle* const> tasks) {
    const auto count = static_cast<std::uint32_t>(tasks.size());
    // One reference per waiter plus one for the returned task: three tasks give 4. The returned
    // task's share keeps the state alive through the loop even if every waiter completes during
    // it.
    auto* state = new WhenAnyState(tasks.size(), count + 1);
    Task<std::size_t> result(state);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      Waiter& waiter = state->waiters_[i];
      waiter.owner = state;
      waiter.index = i;
      waiter.callback = &Waiter::Complete;
      // A task can complete after the caller's check; its waiter is then not added, so the
      // callback runs here to report the index and drop its reference.
      if (!tasks[i]->GetState()->AddContinuation(&waiter)) Waiter::Complete(&waiter);
    }
    return result;
  }

 private:
  struct Waiter : Continuation {
    WhenAnyState* owner = nullptr;
    std::size_t index = 0;

    static void Complete(Continuation* node) noexcept {
      auto* self = static_cast<Waiter*>(node);
      WhenAnyState* owner = self->owner;
      owner->TrySetResult(self->index);
      // Losers release too. This comes last because it may delete the state, and the waiter with
      // it.
      owner->Release();
    }
  };

  WhenAnyState(std::size_t count, std::uint32_t refs)
      : TaskState<std::size_t>(&Delete, refs), waiters_(std::make_unique<Waiter[]>(count)) {}
  ~WhenAnyState() = default;
  static void Delete(TaskStateBase* state) noexcept { delete static_cast<WhenAnyState*>(state); }

  std::unique_ptr<Waiter[]> waiters_;
};

}  // namespace

Task<std::size_t> WhenAnyOf(std::span<const TaskHandle* const> tasks) {
  if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
  for (const TaskHandle* task : tasks) {
    if (!*task) throw ArgumentException("The tasks argument included a null value.", "tasks");
  }
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i]->IsCompleted()) return FromResult(i);
  }
  return WhenAnyState::Start(tasks);
}

}  // namespace System::Threading::Tasks::Detail
