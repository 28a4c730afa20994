#pragma once
// Gives up the main thread once: `co_await Yield();` continues in a later pump of the main
// context (the next frame), never inline. With no main context installed it does not wait.

#include <coroutine>

#include "Platform/Runtime/Tasks/TaskState.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"

namespace System::Threading::Tasks {

class YieldAwaitable {
 public:
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> awaiting) const {
    SynchronizationContext* main = SynchronizationContext::Main();
    if (!main) return false;
    main->Post([awaiting] { Detail::ResumeNow(awaiting); });
    return true;
  }
  void await_resume() const noexcept {}
};

[[nodiscard]] inline YieldAwaitable Yield() noexcept { return {}; }

}  // namespace System::Threading::Tasks
