#pragma once
// The shared state of a task: outcome, waiters and reference count. Internal to the task
// machinery; code uses Task<T>, TaskCompletionSource<T> and the combinators.
//
// - Waiters form a lock-free list: a waiter is added with a compare-and-exchange, and
//   completion takes the whole list with one exchange that also publishes the outcome.
// - A waiter is a suspended coroutine or an internal callback. Callbacks run inline on the
//   completing thread. A coroutine resumes on the completing thread when that thread may run
//   it (no main context installed, or the completing thread is the main context's), else it
//   is posted to the main context.
// - Resumptions on one thread go through a resumption loop instead of nesting: when a
//   coroutine finishes inside the loop, its waiters are queued on it, so a chain of any
//   length of coroutines completing one another uses constant stack. (The compiler's
//   symmetric transfer is a real tail call only in optimised builds without sanitizers.)
//   A completion from outside a coroutine (a completion source, a timer, a cancellation)
//   runs a loop of its own: every coroutine its completion lets go on, on this thread, has
//   run or suspended again before the completing call returns.
// - A state is destroyed when the last reference goes: the tasks that name it, a running
//   coroutine's own reference, and the references that internal waiters hold. A pending
//   state is never destroyed, because whatever will complete it holds a reference.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "Platform/Runtime/Tasks/TaskStatus.h"

namespace System::Threading::Tasks::Detail {

struct Continuation {
  Continuation* next = nullptr;
  // The coroutine to resume, or empty for a callback waiter.
  std::coroutine_handle<> handle{};
  void (*callback)(Continuation* self) noexcept = nullptr;
};

// Resumes `handle` now, on this thread, inside a resumption loop of its own.
void ResumeNow(std::coroutine_handle<> handle) noexcept;

// Whether a task coroutine starting now may run its body inline, inside the call: there is a
// resumption loop on this thread and it has not used much stack yet.
bool MayStartInline() noexcept;
// Starts a task coroutine's body that may not run inline: in a loop of its own when there is
// none on this thread (the body still runs inside the call), or queued on the thread's loop
// when the stack is deep (the body starts as soon as the current coroutine waits).
void StartBody(std::coroutine_handle<> body, Continuation& start) noexcept;

// The first byte's address marks a completed state's waiter list.
inline char completedMarker = 0;

class TaskStateBase {
 public:
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;

  bool IsCompleted() const noexcept { return head_.load(std::memory_order_acquire) == &completedMarker; }
  TaskStatus Status() const noexcept { return IsCompleted() ? status_ : TaskStatus::WaitingForActivation; }
  // The exception of a faulted or cancelled task; null otherwise. Read only once completed.
  const std::exception_ptr& Failure() const noexcept { return failure_; }
  // Completed only: throws the failure of a faulted or cancelled task.
  void RethrowIfFailed() const {
    if (status_ != TaskStatus::RanToCompletion) std::rethrow_exception(failure_);
  }

  // Adds a waiter; false when the state has completed already (the waiter is not added and
  // the caller goes on at once).
  bool AddContinuation(Continuation* node) noexcept {
    void* head = head_.load(std::memory_order_acquire);
    do {
      if (head == &completedMarker) return false;
      node->next = static_cast<Continuation*>(head);
    } while (!head_.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_acquire));
    return true;
  }

  void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy(this);
  }
  bool IsUniquelyReferenced() const noexcept { return refs_.load(std::memory_order_acquire) == 1; }

  // States completed from outside (completion sources, combinators, delays): the first
  // caller wins the right to complete; everybody else gets false.
  bool TryClaim() noexcept { return !claimed_.exchange(true, std::memory_order_acq_rel); }
  bool IsClaimed() const noexcept { return claimed_.load(std::memory_order_acquire); }

  // Outcome setters; the outcome is visible once published.
  void SetFaulted(std::exception_ptr failure) noexcept {
    failure_ = std::move(failure);
    status_ = TaskStatus::Faulted;
  }
  void SetCanceled(std::exception_ptr failure) noexcept {
    failure_ = std::move(failure);
    status_ = TaskStatus::Canceled;
  }
  // An exception that left a coroutine: an OperationCanceledException cancels the task,
  // anything else faults it (as an async method's task).
  void SetFailureFromCoroutine(std::exception_ptr failure) noexcept;
  // Takes over the failure of another completed, failed state.
  void SetFailureLike(const TaskStateBase& other) noexcept {
    failure_ = other.failure_;
    status_ = other.status_;
  }

  // Publishes the outcome set before and resumes or queues the waiters.
  void Publish() noexcept { Dispatch(TakeContinuations(), false); }
  // The final suspension of a coroutine: publishes, lets go of the coroutine's own
  // reference (which may destroy its frame), then resumes the waiters.
  void PublishFromCoroutine() noexcept {
    Continuation* waiters = TakeContinuations();
    Release();
    Dispatch(waiters, true);
  }

 protected:
  using DestroyFunction = void (*)(TaskStateBase*) noexcept;
  TaskStateBase(DestroyFunction destroy, std::uint32_t refs) noexcept : refs_(refs), destroy_(destroy) {}
  ~TaskStateBase() = default;

  TaskStatus status_ = TaskStatus::WaitingForActivation;
  std::exception_ptr failure_;

 private:
  // Marks the state completed and returns its waiters in the order they were added.
  Continuation* TakeContinuations() noexcept {
    void* taken = head_.exchange(&completedMarker, std::memory_order_acq_rel);
    Continuation* ordered = nullptr;
    for (auto* node = static_cast<Continuation*>(taken); node;) {
      Continuation* next = node->next;
      node->next = ordered;
      ordered = node;
      node = next;
    }
    return ordered;
  }
  static void Dispatch(Continuation* waiters, bool fromFinalSuspend) noexcept;
  // Destroys a state whose last reference went. Destroying one state can release the last
  // reference of others (a coroutine frame holding tasks); those are destroyed one after
  // another by the outermost call instead of nesting, so long chains use constant stack.
  static void Destroy(TaskStateBase* state) noexcept;

  std::atomic<void*> head_{nullptr};
  std::atomic<std::uint32_t> refs_;
  std::atomic<bool> claimed_{false};
  DestroyFunction destroy_;
};

// A state with a result of type T (no result for void).
template <class T>
class TaskState : public TaskStateBase {
 public:
  // Completed successfully only.
  const T& Value() const noexcept { return *value_; }
  T TakeValue() { return std::move(*value_); }

  template <class U>
  void SetValue(U&& value) {
    value_.emplace(std::forward<U>(value));
    status_ = TaskStatus::RanToCompletion;
  }

  template <class U>
  bool TrySetResult(U&& value) noexcept {
    if (!TryClaim()) return false;
    try {
      SetValue(std::forward<U>(value));
    } catch (...) {
      SetFaulted(std::current_exception());
    }
    Publish();
    return true;
  }
  bool TrySetFaulted(std::exception_ptr failure) noexcept {
    if (!TryClaim()) return false;
    SetFaulted(std::move(failure));
    Publish();
    return true;
  }
  bool TrySetCanceled(std::exception_ptr failure) noexcept {
    if (!TryClaim()) return false;
    SetCanceled(std::move(failure));
    Publish();
    return true;
  }

 protected:
  using TaskStateBase::TaskStateBase;
  ~TaskState() = default;

  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  void SetValue() noexcept { status_ = TaskStatus::RanToCompletion; }

  bool TrySetResult() noexcept {
    if (!TryClaim()) return false;
    SetValue();
    Publish();
    return true;
  }
  bool TrySetFaulted(std::exception_ptr failure) noexcept {
    if (!TryClaim()) return false;
    SetFaulted(std::move(failure));
    Publish();
    return true;
  }
  bool TrySetCanceled(std::exception_ptr failure) noexcept {
    if (!TryClaim()) return false;
    SetCanceled(std::move(failure));
    Publish();
    return true;
  }

 protected:
  using TaskStateBase::TaskStateBase;
  ~TaskState() = default;
};

// A new TaskCanceledException ("A task was canceled.").
std::exception_ptr NewTaskCanceled();

// A heap state completed from outside. Completion sources count separately from
// references: when the last source goes without completing the state, nothing can complete
// it any more, and it is cancelled so that its waiters do not wait forever.
template <class T>
class CompletionState : public TaskState<T> {
 public:
  // A new state with one reference (taken by the caller) and no source.
  static CompletionState* Create() { return new CompletionState(&Delete); }

  void AddSource() noexcept { sources_.fetch_add(1, std::memory_order_relaxed); }
  void ReleaseSource() noexcept {
    if (sources_.fetch_sub(1, std::memory_order_acq_rel) == 1 && !this->IsClaimed()) abandon_(this);
  }

 protected:
  using AbandonFunction = void (*)(CompletionState*) noexcept;
  explicit CompletionState(TaskStateBase::DestroyFunction destroy, AbandonFunction abandon = &CancelAbandoned) noexcept
      : TaskState<T>(destroy, 1), abandon_(abandon) {}
  ~CompletionState() = default;

  static void CancelAbandoned(CompletionState* state) noexcept { state->TrySetCanceled(NewTaskCanceled()); }

 private:
  static void Delete(TaskStateBase* state) noexcept { delete static_cast<CompletionState*>(state); }

  std::atomic<std::uint32_t> sources_{0};
  AbandonFunction abandon_;
};

}  // namespace System::Threading::Tasks::Detail
