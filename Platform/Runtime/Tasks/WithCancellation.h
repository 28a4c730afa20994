#pragma once
// The lifetime-safe wait of a coroutine that belongs to an object (a service, a component):
//
//   received_ = co_await WithCancellation(client_->FetchAsync(), token);
//
// Waits for the task like `co_await task.WaitAsync(token)`, and in addition checks the token
// again when the coroutine resumes: once the token is cancelled, the wait ends with
// TaskCanceledException even when the task had completed just before (its resumption queued
// for the next pump of the main thread). So nothing after the wait runs once the owner has
// cancelled its token, which it does first thing when it stops or is destroyed.

#include <coroutine>
#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationToken.h"

namespace System::Threading::Tasks {

namespace Detail {

template <class T>
class CancellableAwaiter {
 public:
  CancellableAwaiter(const Task<T>& task, CancellationToken token)
      : inner_(task.WaitAsync(token)), token_(std::move(token)) {}

  bool await_ready() const { return inner_.await_ready(); }
  bool await_suspend(std::coroutine_handle<> awaiting) noexcept { return inner_.await_suspend(awaiting); }
  T await_resume() {
    if (token_.IsCancellationRequested()) throw TaskCanceledException("A task was canceled.");
    return inner_.await_resume();
  }

 private:
  TaskAwaiter<T> inner_;
  CancellationToken token_;
};

}  // namespace Detail

template <class T>
[[nodiscard]] Detail::CancellableAwaiter<T> WithCancellation(const Task<T>& task, CancellationToken token) {
  return Detail::CancellableAwaiter<T>(task, std::move(token));
}

}  // namespace System::Threading::Tasks
