/*
 * Ties a callback's place in the cancellation state to a movable handle, whose id drops to 0 once
 * it is moved from or unregistered.
 */
#include "Platform/Runtime/Threading/CancellationTokenRegistration.h"

#include <utility>

#include "Platform/Runtime/Threading/CancellationState.h"

namespace System::Threading {

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
  if (this != &other) {
    Unregister();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool CancellationTokenRegistration::Unregister() noexcept {
  // Id and state are cleared first, so a repeat call returns false; the locked pointer keeps the
  // state alive during a wait.
  const auto id = std::exchange(id_, 0);
  auto state = state_.lock();
  state_.reset();
  if (!state || id == 0) return false;
  return state->Unregister(id);
}

}  // namespace System::Threading
