/*
 * Report rethrows the failure to turn it into an Exception object, offers that to the event and,
 * unless the handlers ran without throwing, prints it.
 */
#include "Platform/Runtime/Tasks/DetachedTask.h"

#include <cstdio>
#include <string>

namespace System::Threading::Tasks {

Event<const Exception&>& DetachedTask::UnhandledException() {
  static Event<const Exception&> unhandled;
  return unhandled;
}

void DetachedTask::Report(const std::exception_ptr& failure) noexcept {
  if (!failure) return;
  // Report is noexcept, so this outer try also has to catch a failing conversion or ToString; its
  // fallback line needs no string to be built.
  try {
    std::shared_ptr<const Exception> exception;
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      exception = Exception::FromCurrent();
    }
    auto& unhandled = UnhandledException();
    if (unhandled.HasHandlers()) {
      try {
        unhandled.Invoke(*exception);
        return;
      } catch (...) {
        // A handler that fails falls back to the plain report below.
      }
    }
    const std::string text = exception->ToString();
    std::fprintf(stderr, "Unhandled exception in a detached task: %s\n", text.c_str());
  } catch (...) {
    std::fputs("Unhandled exception in a detached task\n", stderr);
  }
}

}  // namespace System::Threading::Tasks
