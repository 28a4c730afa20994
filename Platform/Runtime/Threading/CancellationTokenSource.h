#pragma once
// The owner's side of cancellation (the C# `System.Threading.CancellationTokenSource`).
//
//   CancellationTokenSource lifetime;                 // a member of a service or component
//   WatchAsync(lifetime.Token()).Forget();
//   ...
//   lifetime.Cancel();                                // in Stop / the destructor, first thing
//
//   CancellationTokenSource timeout(10s);             // cancels itself after 10 s of real time
//   auto linked = CancellationTokenSource::CreateLinkedTokenSource({lifetime.Token(), timeout.Token()});
//
// - `Cancel` runs the tokens' registered callbacks on the calling thread before it returns;
//   waits on the token end with TaskCanceledException.
// - A source is move-only: it is the one owner of the right to cancel. A moved-from source
//   hands out `None()` tokens.
// - Destroying a source does not cancel its tokens; it drops its pending cancel-after timer
//   and leaves the tokens it is linked to.
// - Cancel-after runs on the clocks of `Timers` (real time unless told otherwise).

#include <chrono>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenRegistration.h"
#include "Platform/Runtime/Threading/Timers.h"

namespace System::Threading {

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source that cancels itself after `delay` (see CancelAfter).
  explicit CancellationTokenSource(std::chrono::duration<double> delay, TimeBase timeBase = TimeBase::Realtime);
  CancellationTokenSource(CancellationTokenSource&& other) noexcept;
  CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
  ~CancellationTokenSource();

  CancellationToken Token() const noexcept { return CancellationToken(state_); }
  bool IsCancellationRequested() const noexcept;

  // Requests cancellation. Every registered callback runs, in registration order; the first
  // exception one of them throws is rethrown afterwards. Later calls do nothing.
  void Cancel();
  // Requests cancellation after `delay` of the clock's time, replacing an earlier request of
  // this kind; a delay of zero or less cancels at once. Throws InvalidOperationException
  // when no scheduler is installed for the clock.
  void CancelAfter(std::chrono::duration<double> delay, TimeBase timeBase = TimeBase::Realtime);

  // A source that is cancelled when any of `tokens` is (at once when one already is).
  static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
  static CancellationTokenSource CreateLinkedTokenSource(std::span<const CancellationToken> tokens);

 private:
  void Release() noexcept;

  std::shared_ptr<Detail::CancellationState> state_;
  std::vector<CancellationTokenRegistration> links_;
};

}  // namespace System::Threading
