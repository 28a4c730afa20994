/*
 * Forwards a token's queries and registrations to the state shared with its source, treating a
 * token without state as never cancelled.
 */
#include "Platform/Runtime/Threading/CancellationToken.h"

#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Threading/CancellationState.h"

namespace System::Threading {

bool CancellationToken::IsCancellationRequested() const noexcept { return state_ && state_->IsCancellationRequested(); }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException("The operation was canceled.");
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  const auto id = state_->Register(std::move(callback));
  // Id 0 means the callback has already run inside Register, so there is nothing left to
  // unregister.
  if (id == 0) return {};
  return CancellationTokenRegistration(state_, id);
}

}  // namespace System::Threading
