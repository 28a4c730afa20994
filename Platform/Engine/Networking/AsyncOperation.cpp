/*
 * Ends an operation once and calls its handlers. The mutex makes checking `done_` and queuing a
 * handler one step, so a handler is either taken by Finish or sees the end.
 */
#include "Platform/Engine/Networking/AsyncOperation.h"

namespace Engine {

void AsyncOperation::AddCompleted(Handler handler) {
  {
    std::lock_guard lock(mutex_);
    if (!done_.load()) {
      handlers_.push_back(std::move(handler));
      return;
    }
  }
  // Called outside the lock, so the handler may use this operation again.
  handler(*this);
}

bool AsyncOperation::TryAddCompleted(Handler handler) {
  std::lock_guard lock(mutex_);
  if (done_.load()) return false;
  handlers_.push_back(std::move(handler));
  return true;
}

void AsyncOperation::Finish() {
  std::vector<Handler> handlers;
  {
    std::lock_guard lock(mutex_);
    if (done_.load()) return;
    done_.store(true);
    handlers.swap(handlers_);
  }
  for (auto& handler : handlers) handler(*this);
}

}  // namespace Engine
