#include "Platform/Runtime/Tasks/Task.h"

#include <condition_variable>
#include <mutex>

#include "Platform/Runtime/Tasks/DetachedTask.h"

namespace System::Threading::Tasks {

namespace Detail {

namespace {

// A blocked thread waiting for a task. The lock is held while signalling, so the waiter
// cannot leave (and destroy this record) before the signal is done.
struct BlockingWaiter : Continuation {
  std::mutex mutex;
  std::condition_variable signal;
  bool done = false;

  static void Complete(Continuation* node) noexcept {
    auto* self = static_cast<BlockingWaiter*>(node);
    std::lock_guard lock(self->mutex);
    self->done = true;
    self->signal.notify_all();
  }
};

// The root of a detached task: reports its failure, then frees itself.
struct DetachedRoot : Continuation {
  explicit DetachedRoot(const TaskHandle& detached) : task(detached) {}
  TaskHandle task;

  static void Complete(Continuation* node) noexcept {
    auto* self = static_cast<DetachedRoot*>(node);
    if (self->task.IsFaulted()) DetachedTask::Report(self->task.Exception());
    delete self;
  }
};

}  // namespace

void TaskHandle::Wait() const {
  if (!state_ || state_->IsCompleted()) return;
  BlockingWaiter waiter;
  waiter.callback = &BlockingWaiter::Complete;
  if (!state_->AddContinuation(&waiter)) return;
  std::unique_lock lock(waiter.mutex);
  waiter.signal.wait(lock, [&] { return waiter.done; });
}

void TaskHandle::Forget() const {
  if (!state_) return;
  auto* root = new DetachedRoot(*this);
  root->callback = &DetachedRoot::Complete;
  if (!state_->AddContinuation(root)) DetachedRoot::Complete(root);
}

void TaskHandle::ThrowIfNotCompleted() const {
  if (!state_) throw NullReferenceException("Object reference not set to an instance of an object.");
  if (!state_->IsCompleted()) throw InvalidOperationException("The task has not completed yet.");
}

}  // namespace Detail

Task<void> CompletedTask() {
  // One reference that is never given back keeps the shared instance alive.
  static Detail::CompletionState<void>* const completed = [] {
    auto* state = Detail::CompletionState<void>::Create();
    state->TrySetResult();
    return state;
  }();
  completed->AddRef();
  return Task<void>(completed);
}

}  // namespace System::Threading::Tasks
