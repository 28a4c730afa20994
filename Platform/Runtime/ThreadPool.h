#pragma once
// The runtime's thread pool (the C# `ThreadPool.QueueUserWorkItem`).
//
//   System::Threading::ThreadPool::QueueUserWorkItem([] { DownloadOneFile(); });
//
// - Work items run in the order queued, each on some pool thread. A work item may block for
//   as long as it needs (a download keeps its thread for the whole transfer): when every
//   pool thread is busy, queueing starts another thread, up to `MaximumThreads`, so blocked
//   items never starve the ones queued after them. Threads left idle for a while beyond the
//   minimum end by themselves.
// - Pool threads are background threads: they never keep the process alive and are not
//   joined at exit, as in the C# runtime.
// - An exception that escapes a work item is caught at the root of the pool thread, which
//   survives it; it is raised through `UnhandledException` (the engine connects its console
//   there). With no handler connected, the exception's text goes to standard error.

#include <cstddef>
#include <functional>
#include <memory>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Object.h"

namespace System::Threading {

class ThreadPool {
 public:
  using WorkItem = std::function<void()>;
  using WaitCallback = std::function<void(const std::shared_ptr<System::Object>& state)>;

  static constexpr std::size_t MaximumThreads = 256;

  // Queues a work item. False only for an empty work item.
  static bool QueueUserWorkItem(WorkItem work);
  // Queues `callback(state)`.
  static bool QueueUserWorkItem(WaitCallback callback, std::shared_ptr<System::Object> state);

  // Whether the calling thread is one of the pool's threads.
  static bool IsThreadPoolThread();
  // Threads the pool currently has (busy and idle).
  static std::size_t ThreadCount();
  // Work items queued and not yet taken by a thread.
  static std::size_t PendingWorkItemCount();

  // Raised on the pool thread with the exception that escaped a work item.
  static Event<const Exception&>& UnhandledException();
};

}  // namespace System::Threading
