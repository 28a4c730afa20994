#pragma once
// A task completed by hand (the C# `TaskCompletionSource<T>`): the bridge from callbacks,
// other threads and engine events to code that awaits.
//
//   TaskCompletionSource<std::string> answer;
//   ThreadPool::QueueUserWorkItem([answer] { answer.SetResult(Download()); });
//   std::string text = co_await answer.GetTask();   // resumes on the main thread
//
// - Any thread may complete it, once: the first completion wins; the Set forms throw
//   InvalidOperationException after that, the Try forms return false.
// - A source is a shared handle: copies (captured by callbacks) complete the same task, and
//   completing does not change the handle (a lambda may capture it by value).
// - When the last copy goes without completing the task, nothing can complete it any more;
//   the task is then cancelled, so that whoever awaits it goes on (with
//   TaskCanceledException) instead of waiting forever.

#include <exception>
#include <type_traits>
#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskState.h"

namespace System::Threading::Tasks {

template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(Detail::CompletionState<T>::Create()) { state_->AddSource(); }
  TaskCompletionSource(const TaskCompletionSource& other) noexcept : state_(other.state_) {
    state_->AddRef();
    state_->AddSource();
  }
  TaskCompletionSource& operator=(const TaskCompletionSource& other) noexcept {
    TaskCompletionSource copy(other);
    std::swap(state_, copy.state_);
    return *this;
  }
  ~TaskCompletionSource() {
    state_->ReleaseSource();
    state_->Release();
  }

  Task<T> GetTask() const noexcept {
    state_->AddRef();
    return Task<T>(state_);
  }

  template <class U = T>
    requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
  bool TrySetResult(U&& value) const noexcept {
    return state_->TrySetResult(std::forward<U>(value));
  }
  bool TrySetResult() const noexcept
    requires std::is_void_v<T>
  {
    return state_->TrySetResult();
  }
  template <class U = T>
    requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
  void SetResult(U&& value) const {
    if (!TrySetResult(std::forward<U>(value))) ThrowCompleted();
  }
  void SetResult() const
    requires std::is_void_v<T>
  {
    if (!TrySetResult()) ThrowCompleted();
  }

  // Faults the task with `failure` (also an OperationCanceledException: use SetCanceled to
  // cancel).
  bool TrySetException(std::exception_ptr failure) const noexcept {
    if (!failure) return false;
    return state_->TrySetFaulted(std::move(failure));
  }
  // The runtime's exceptions keep their dynamic type.
  bool TrySetException(const Exception& failure) const noexcept { return TrySetException(Capture(failure)); }
  void SetException(std::exception_ptr failure) const {
    if (!failure) throw ArgumentNullException("exception");
    if (!TrySetException(std::move(failure))) ThrowCompleted();
  }
  void SetException(const Exception& failure) const { SetException(Capture(failure)); }

  // Cancels the task: awaiting it throws TaskCanceledException.
  bool TrySetCanceled() const noexcept { return state_->TrySetCanceled(Detail::NewTaskCanceled()); }
  void SetCanceled() const {
    if (!TrySetCanceled()) ThrowCompleted();
  }

 private:
  [[noreturn]] static void ThrowCompleted() {
    throw InvalidOperationException(
        "An attempt was made to transition a task to a final state when it had already completed.");
  }
  static std::exception_ptr Capture(const Exception& failure) noexcept {
    std::exception_ptr captured;
    try {
      failure.Raise();
    } catch (...) {
      captured = std::current_exception();
    }
    return captured;
  }

  Detail::CompletionState<T>* state_;
};

}  // namespace System::Threading::Tasks
