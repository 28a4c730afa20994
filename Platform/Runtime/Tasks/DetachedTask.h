#pragma once
// Where the exceptions of detached tasks go.
//
// A task that nobody awaits is detached with `Forget()`. An exception that ends such a task
// would otherwise vanish with it; instead it is caught at the task's root and raised through
// `UnhandledException`, on the thread where the task ended. The SDK connects a handler that
// logs it (the main-thread dispatcher does so when it records the main thread). With no
// handler connected, or when a handler throws, the exception's text goes to standard error.
//
// Cancellation is not a failure: a detached task that ends with an OperationCanceledException
// (its owner cancelled it) is not reported.

#include <exception>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"

namespace System::Threading::Tasks {

class DetachedTask {
 public:
  static Event<const Exception&>& UnhandledException();
  // Reports an exception that reached the root of a detached task.
  static void Report(const std::exception_ptr& failure) noexcept;
};

}  // namespace System::Threading::Tasks
