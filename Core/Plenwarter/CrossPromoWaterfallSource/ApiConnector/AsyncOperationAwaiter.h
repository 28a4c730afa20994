#pragma once
// Lets a coroutine wait for an engine asynchronous operation: `co_await AsyncOperationAwaiter(op)`
// resumes where the operation's end is delivered (the main thread).

#include <coroutine>
#include <memory>

#include "Platform/Engine/Networking/AsyncOperation.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class AsyncOperationAwaiter {
 public:
  explicit AsyncOperationAwaiter(std::shared_ptr<::Engine::AsyncOperation> operation) : operation_(std::move(operation)) {}

  bool IsCompleted() const { return !operation_ || operation_->isDone(); }
  void OnCompleted(std::function<void()> continuation) const {
    operation_->AddCompleted([continuation = std::move(continuation)](::Engine::AsyncOperation&) { continuation(); });
  }
  void GetResult() const {}

  bool await_ready() const { return IsCompleted(); }
  // Suspends unless the operation ended meanwhile.
  bool await_suspend(std::coroutine_handle<> awaiting) const {
    return operation_->TryAddCompleted([awaiting](::Engine::AsyncOperation&) { awaiting.resume(); });
  }
  void await_resume() const {}

 private:
  std::shared_ptr<::Engine::AsyncOperation> operation_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
