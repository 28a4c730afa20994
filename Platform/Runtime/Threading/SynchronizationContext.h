#pragma once
// Where asynchronous continuations resume (the C# `System.Threading.SynchronizationContext`).
//
// The process has at most one main context: the place that code waiting on a task returns to
// when the task completes on another thread. The SDK installs one over its main-thread
// dispatcher when it records the main thread; the frame loop pumps it once per frame.
//
//   class FrameQueue : public SynchronizationContext { ... };
//   static FrameQueue queue;
//   SynchronizationContext::SetMain(&queue);
//
// - `Post` queues the callback to run later on the context's thread, never inline, even when
//   called on that thread (a task yield relies on it). It may be called from any thread.
// - `CheckAccess` tells whether the calling thread is the context's thread.
// - The context is not owned: whoever installs one keeps it alive until it is replaced or
//   removed (`SetMain(nullptr)`), and removes it only when no other thread can be completing
//   a task at that moment.
// - With no main context installed, continuations resume inline on the completing thread.

#include <functional>

namespace System::Threading {

class SynchronizationContext {
 public:
  using Callback = std::function<void()>;

  virtual ~SynchronizationContext() = default;

  virtual void Post(Callback callback) = 0;
  virtual bool CheckAccess() const = 0;

  // The installed main context, or null.
  static SynchronizationContext* Main() noexcept;
  // Installs (or with null, removes) the main context; returns the one it replaces.
  static SynchronizationContext* SetMain(SynchronizationContext* context) noexcept;
};

}  // namespace System::Threading
