#pragma once
// Asynchronous operations as coroutines: the C# `Task` and `Task<T>`.
//
//   Task<int> CountAsync(CancellationToken token) {
//     co_await Delay(2s, token);                  // resumes on the main thread
//     co_return co_await LoadAsync();             // results and exceptions come through
//   }
//   Task<void> RunAsync() { int n = co_await CountAsync({}); ... }
//   RunAsync().Forget();                          // detached: failures are reported, not lost
//
// - A function returning `Task<T>` whose body uses co_await or co_return is a task coroutine.
//   It starts at once, like a C# async method: the body runs inside the call until its first
//   wait on something that has not completed, and the caller gets the task back then (or
//   completed, when the body never had to wait). One exception keeps deep recursion of tasks
//   that complete at once from exhausting the stack: a body that would start with much of the
//   stack already used by bodies started inside one another starts instead as soon as the
//   current body waits (which the caller's co_await of it does).
// - A task is a shared handle (copying it is cheap; every copy names the same operation, as a
//   C# reference does), may be awaited any number of times and by several coroutines, and is
//   compared by identity. A default-constructed task is the null task; awaiting it throws
//   NullReferenceException.
// - Awaiting a task gives its result or throws its exception: the one the body threw (for a
//   task cancelled by an OperationCanceledException, that exception), or TaskCanceledException
//   for a cancelled completion source or delay. The result is copied out, or moved when the
//   awaited task was the last handle of it.
// - Waiters resume on the completing thread when that thread may run them, otherwise on the
//   main thread through `SynchronizationContext::Main()` (see TaskState.h).
// - Dropping every handle of a running task does not stop it: its coroutine keeps its own
//   reference until it ends. A task nobody awaits should be detached with `Forget()`, so
//   that an exception it ends with is reported (DetachedTask.h). Functions returning tasks
//   are [[nodiscard]] for that reason.

#include <coroutine>
#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/TaskState.h"
#include "Platform/Runtime/Tasks/TaskStatus.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenRegistration.h"

namespace System::Threading::Tasks {

template <class T = void>
class Task;

namespace Detail {

// The part of every task that does not depend on its result type.
class TaskHandle {
 public:
  TaskHandle() noexcept = default;
  // Takes over one reference of `state`.
  explicit TaskHandle(TaskStateBase* state) noexcept : state_(state) {}
  TaskHandle(const TaskHandle& other) noexcept : state_(other.state_) {
    if (state_) state_->AddRef();
  }
  TaskHandle(TaskHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  TaskHandle& operator=(const TaskHandle& other) noexcept {
    TaskHandle(other).Swap(*this);
    return *this;
  }
  TaskHandle& operator=(TaskHandle&& other) noexcept {
    TaskHandle(std::move(other)).Swap(*this);
    return *this;
  }
  ~TaskHandle() {
    if (state_) state_->Release();
  }

  explicit operator bool() const noexcept { return state_ != nullptr; }

  bool IsCompleted() const noexcept { return state_ && state_->IsCompleted(); }
  bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
  TaskStatus Status() const noexcept { return state_ ? state_->Status() : TaskStatus::WaitingForActivation; }
  // The exception of a faulted or cancelled task; null while running and after success.
  std::exception_ptr Exception() const noexcept {
    return state_ && state_->IsCompleted() ? state_->Failure() : std::exception_ptr();
  }

  // Blocks the calling thread until the task has completed; does not throw its failure.
  // For worker threads only: on the main thread it waits forever for a continuation that
  // would have to run there.
  void Wait() const;

  // Detaches the task: nobody will await it. A failure that ends it is reported through
  // DetachedTask::UnhandledException (cancellation is not).
  void Forget() const;

  bool operator==(const TaskHandle& other) const noexcept { return state_ == other.state_; }

  // The shared state (for the task machinery).
  TaskStateBase* GetState() const noexcept { return state_; }

 protected:
  void Swap(TaskHandle& other) noexcept { std::swap(state_, other.state_); }
  // Completed tasks only.
  void ThrowIfNotCompleted() const;

  TaskStateBase* state_ = nullptr;
};

// Reaching the end of a task coroutine: publish the outcome and resume the waiters.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> coroutine) const noexcept {
    coroutine.promise().PublishFromCoroutine();
  }
  void await_resume() const noexcept {}
};

// The start of a task coroutine: the body runs at once (see StartBody for the two cases in
// which it runs inside a resumption loop instead of directly inside the call).
struct InitialAwaiter {
  Continuation& start;
  bool await_ready() const noexcept { return MayStartInline(); }
  void await_suspend(std::coroutine_handle<> body) const noexcept { StartBody(body, start); }
  void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase : public TaskState<T> {
 public:
  InitialAwaiter initial_suspend() noexcept { return {start_}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { this->SetFailureFromCoroutine(std::current_exception()); }

 protected:
  // Two references: the task handed to the caller and the running body.
  explicit TaskPromiseBase(TaskStateBase::DestroyFunction destroy) noexcept : TaskState<T>(destroy, 2) {}
  ~TaskPromiseBase() = default;

 private:
  // Queues the body's start on a resumption loop when it may not run inline.
  Continuation start_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  TaskPromise() noexcept : TaskPromiseBase<T>(&DestroyFrame) {}
  Task<T> get_return_object() noexcept;
  template <class U = T>
    requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) {
    this->SetValue(std::forward<U>(value));
  }

 private:
  static void DestroyFrame(TaskStateBase* state) noexcept {
    std::coroutine_handle<TaskPromise>::from_promise(static_cast<TaskPromise&>(*state)).destroy();
  }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  TaskPromise() noexcept : TaskPromiseBase<void>(&DestroyFrame) {}
  Task<void> get_return_object() noexcept;
  void return_void() noexcept { SetValue(); }

 private:
  static void DestroyFrame(TaskStateBase* state) noexcept {
    std::coroutine_handle<TaskPromise>::from_promise(static_cast<TaskPromise&>(*state)).destroy();
  }
};

template <class T>
class TaskAwaiter;

}  // namespace Detail

template <class T>
class [[nodiscard]] Task : public Detail::TaskHandle {
  static_assert(!std::is_reference_v<T>, "a task's result is a value; use a pointer or a shared_ptr");

 public:
  using promise_type = Detail::TaskPromise<T>;
  using ResultType = T;

  Task() noexcept = default;
  // Takes over one reference of `state`.
  explicit Task(Detail::TaskState<T>* state) noexcept : TaskHandle(state) {}

  // The result of a completed task, or its exception thrown. Throws InvalidOperationException
  // while the task is running (this never blocks).
  T GetResult() const {
    ThrowIfNotCompleted();
    State()->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return State()->Value();
  }

  // A task that completes like this one, or is cancelled when `token` is cancelled first
  // (TaskCanceledException). This task goes on regardless.
  Task WaitAsync(CancellationToken token) const;

  Detail::TaskAwaiter<T> operator co_await() const& noexcept;
  Detail::TaskAwaiter<T> operator co_await() && noexcept;

  Detail::TaskState<T>* State() const noexcept { return static_cast<Detail::TaskState<T>*>(state_); }
};

namespace Detail {

template <class T>
class TaskAwaiter : private Continuation {
 public:
  explicit TaskAwaiter(Task<T> task) noexcept : task_(std::move(task)) {}

  bool await_ready() const {
    if (!task_) throw NullReferenceException("Object reference not set to an instance of an object.");
    return task_.IsCompleted();
  }
  bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle = awaiting;
    return task_.GetState()->AddContinuation(this);
  }
  T await_resume() {
    TaskState<T>* state = task_.State();
    state->RethrowIfFailed();
    if constexpr (std::is_void_v<T>) {
      return;
    } else if constexpr (std::is_copy_constructible_v<T>) {
      if (state->IsUniquelyReferenced()) return state->TakeValue();
      return state->Value();
    } else {
      if (!state->IsUniquelyReferenced())
        throw InvalidOperationException("The result of this task cannot be copied and has other holders.");
      return state->TakeValue();
    }
  }

 private:
  Task<T> task_;
};

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(this);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept { return Task<void>(this); }

// The state of `task.WaitAsync(token)`: a waiter of the original task that copies its outcome,
// and a registration that cancels first.
template <class T>
class WaitAsyncState final : public TaskState<T>, private Continuation {
 public:
  static Task<T> Start(const Task<T>& source, const CancellationToken& token) {
    // References: the returned task and the waiter on the source.
    auto* state = new WaitAsyncState(source);
    Task<T> result(state);
    if (!source.GetState()->AddContinuation(state)) {
      OnSourceCompleted(state);
      return result;
    }
    auto registration = token.Register([cancel = result] { static_cast<WaitAsyncState*>(cancel.State())->Cancel(); });
    {
      std::lock_guard lock(state->mutex_);
      if (!state->IsClaimed()) {
        state->registration_ = std::move(registration);
        return result;
      }
    }
    return result;  // completed meanwhile: the registration goes here
  }

 private:
  explicit WaitAsyncState(Task<T> source) noexcept : TaskState<T>(&Delete, 2), source_(std::move(source)) {
    callback = &OnSourceCompleted;
  }
  ~WaitAsyncState() = default;
  static void Delete(TaskStateBase* state) noexcept { delete static_cast<WaitAsyncState*>(state); }

  static void OnSourceCompleted(Continuation* node) noexcept {
    auto* self = static_cast<WaitAsyncState*>(node);
    if (self->TryClaim()) {
      const TaskState<T>& source = *self->source_.State();
      if (source.Status() != TaskStatus::RanToCompletion) {
        self->SetFailureLike(source);
      } else {
        try {
          if constexpr (std::is_void_v<T>) {
            self->SetValue();
          } else {
            self->SetValue(source.Value());
          }
        } catch (...) {
          self->SetFaulted(std::current_exception());
        }
      }
      self->Publish();
      self->DropRegistration();
    }
    self->Release();
  }

  void Cancel() noexcept {
    if (this->TrySetCanceled(NewTaskCanceled())) DropRegistration();
  }

  void DropRegistration() noexcept {
    CancellationTokenRegistration registration;
    {
      std::lock_guard lock(mutex_);
      registration = std::move(registration_);
    }
  }

  Task<T> source_;
  std::mutex mutex_;
  CancellationTokenRegistration registration_;
};

}  // namespace Detail

template <class T>
Task<T> Task<T>::WaitAsync(CancellationToken token) const {
  if (!state_) throw NullReferenceException("Object reference not set to an instance of an object.");
  if (IsCompleted() || !token.CanBeCanceled()) return *this;
  if (token.IsCancellationRequested()) {
    auto* canceled = Detail::CompletionState<T>::Create();
    canceled->TrySetCanceled(Detail::NewTaskCanceled());
    return Task<T>(canceled);
  }
  return Detail::WaitAsyncState<T>::Start(*this, token);
}

template <class T>
Detail::TaskAwaiter<T> Task<T>::operator co_await() const& noexcept {
  return Detail::TaskAwaiter<T>(*this);
}

template <class T>
Detail::TaskAwaiter<T> Task<T>::operator co_await() && noexcept {
  return Detail::TaskAwaiter<T>(std::move(*this));
}

// A task that has completed successfully (one shared instance).
Task<void> CompletedTask();

// A task that has completed with `value`.
template <class U>
Task<std::decay_t<U>> FromResult(U&& value) {
  auto* state = Detail::CompletionState<std::decay_t<U>>::Create();
  state->TrySetResult(std::forward<U>(value));
  return Task<std::decay_t<U>>(state);
}

// A task that has faulted with `failure`.
template <class T = void>
Task<T> FromException(std::exception_ptr failure) {
  auto* state = Detail::CompletionState<T>::Create();
  state->TrySetFaulted(std::move(failure));
  return Task<T>(state);
}

// A task that has been cancelled (TaskCanceledException).
template <class T = void>
Task<T> FromCanceled() {
  auto* state = Detail::CompletionState<T>::Create();
  state->TrySetCanceled(Detail::NewTaskCanceled());
  return Task<T>(state);
}

}  // namespace System::Threading::Tasks
