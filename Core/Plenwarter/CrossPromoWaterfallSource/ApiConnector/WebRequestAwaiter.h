#pragma once
// Lets a coroutine wait for the send operation of an engine web request and take the request:
// `auto request = co_await GetAwaiter(operation);` (AsyncExtensionMethods).

#include <coroutine>
#include <functional>
#include <memory>

#include "Platform/Engine/Networking/WebRequest.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class WebRequestAwaiter {
 public:
  explicit WebRequestAwaiter(std::shared_ptr<::Engine::WebRequestAsyncOperation> operation)
      : operation_(std::move(operation)) {}

  bool IsCompleted() const { return operation_->isDone(); }
  void OnCompleted(std::function<void()> continuation) const {
    operation_->AddCompleted([continuation = std::move(continuation)](::Engine::AsyncOperation&) { continuation(); });
  }
  std::shared_ptr<::Engine::WebRequest> GetResult() const { return operation_->webRequest(); }

  bool await_ready() const { return IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> awaiting) const {
    return operation_->TryAddCompleted([awaiting](::Engine::AsyncOperation&) { awaiting.resume(); });
  }
  std::shared_ptr<::Engine::WebRequest> await_resume() const { return GetResult(); }

 private:
  std::shared_ptr<::Engine::WebRequestAsyncOperation> operation_;
};

// The awaiters of engine operations.
struct AsyncExtensionMethods {
  static WebRequestAwaiter GetAwaiter(std::shared_ptr<::Engine::WebRequestAsyncOperation> operation) {
    return WebRequestAwaiter(std::move(operation));
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
