#pragma once
// The engine's asynchronous operation: a piece of work the engine finishes on its own, whose
// end the main thread sees (`isDone`, `completed`).
//
// - `completed` is raised once, when the operation ends; a handler added after the end is
//   called at once (as the engine does).
// - The end is delivered on the main thread: posted to the main context when one is installed
//   (the SDK's dispatcher), inline on the finishing thread otherwise.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Runtime/Event.h"

namespace Engine {

class AsyncOperation {
 public:
  using Handler = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_.load(); }
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }

  // Adds a handler of the end (called at once when the operation has already ended).
  void AddCompleted(Handler handler);
  // Adds a handler of the end unless the operation has already ended (false: not added).
  bool TryAddCompleted(Handler handler);

 protected:
  // Marks the end and calls the handlers, on the calling thread; a second call does nothing.
  void Finish();

 private:
  std::mutex mutex_;
  std::atomic<bool> done_{false};
  std::vector<Handler> handlers_;
};

}  // namespace Engine
