/*
 * Owns the cancellation state that its tokens share, and the registrations that link it to other
 * tokens. Cancel and CancelAfter pass through to that state, with the scheduler looked up in
 * Timers for a positive delay. Once moved from, a source has no state: its cancel calls do nothing
 * and it reports no cancellation.
 */
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Threading/CancellationState.h"

namespace System::Threading {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(std::chrono::duration<double> delay, TimeBase timeBase)
    : CancellationTokenSource() {
  // The delegated constructor has finished by now, so if this throws, the destructor still runs
  // and releases the state.
  CancelAfter(delay, timeBase);
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)), links_(std::move(other.links_)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::move(other.state_);
    links_ = std::move(other.links_);
  }
  return *this;
}

CancellationTokenSource::~CancellationTokenSource() { Release(); }

void CancellationTokenSource::Release() noexcept {
  // Unlinking comes first: it waits for a link callback running on another thread. The timer is
  // stopped explicitly because tokens may keep the state alive.
  links_.clear();
  if (state_) state_->StopTimer();
  state_.reset();
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
  return state_ && state_->IsCancellationRequested();
}

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

void CancellationTokenSource::CancelAfter(std::chrono::duration<double> delay, TimeBase timeBase) {
  if (!state_) return;
  if (delay.count() <= 0.0) {
    Cancel();
    return;
  }
  auto scheduler = Timers::Get(timeBase);
  if (!scheduler) {
    throw InvalidOperationException(timeBase == TimeBase::Scaled ? "No timer scheduler is installed for scaled time."
                                                                 : "No timer scheduler is installed for real time.");
  }
  state_->CancelAfter(scheduler, delay.count());
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
  return CreateLinkedTokenSource(std::span<const CancellationToken>(tokens.begin(), tokens.size()));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::span<const CancellationToken> tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<Detail::CancellationState> weak = linked.state_;
  linked.links_.reserve(tokens.size());
  for (const auto& token : tokens) {
    // With tokens A, B and C where B is already cancelled, A is linked, B's Register cancels the
    // new source inline, and the loop ends before C.
    if (linked.IsCancellationRequested()) break;
    auto registration = token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel();
    });
    linked.links_.push_back(std::move(registration));
  }
  return linked;
}

}  // namespace System::Threading
