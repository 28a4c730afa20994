#pragma once
// A token that tells an operation that its result is no longer wanted (the C#
// `System.Threading.CancellationToken`). Tokens come from a `CancellationTokenSource`; a
// default-constructed token (`CancellationToken::None()`) is never cancelled.
//
//   Task<void> Poll(CancellationToken token) {
//     while (true) {
//       co_await Delay(1s, token);          // ends with TaskCanceledException once cancelled
//       token.ThrowIfCancellationRequested();
//       ...
//     }
//   }
//
// Tokens are cheap to copy (they share the source's state) and may be used from any thread.

#include <functional>
#include <memory>

#include "Platform/Runtime/Threading/CancellationTokenRegistration.h"

namespace System::Threading {

class CancellationToken {
 public:
  CancellationToken() noexcept = default;
  static CancellationToken None() noexcept { return {}; }

  bool IsCancellationRequested() const noexcept;
  // False for `None()`: nothing can cancel it.
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  // Throws OperationCanceledException ("The operation was canceled.") once cancelled.
  void ThrowIfCancellationRequested() const;

  // Runs `callback` when cancellation is requested, on the thread that requests it; at once,
  // on this thread, when it was requested already. The callback stays registered while the
  // returned registration lives. A token that cannot be cancelled registers nothing.
  [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

  // Tokens of the same source are equal; every `None()` token equals every other.
  bool operator==(const CancellationToken& other) const noexcept { return state_ == other.state_; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) noexcept : state_(std::move(state)) {}

  std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace System::Threading
