#pragma once
// The simulated Android runtime's own thread: where the simulated Java libraries deliver their
// listener callbacks, as a device delivers them on a Java thread that is not the engine's.
//
//   Android::JavaThread::Post([listener] { listener->Invoke("ResponseReceived", {json}); });
//   Android::JavaThread::WaitIdle();   // tests: every posted callback has run
//
// - One thread, started at the first `Post`; work runs in posting order, one item at a time.
// - A callback that throws is caught and written to standard error; the thread goes on (an
//   uncaught Java exception in a listener does not take the runtime down here).
// - `PostDelayed` runs the work after a wall-clock delay (a simulated network round trip).
// - `WaitIdle` returns once nothing is queued or running (delayed work counts once its time
//   came); it must not be called from the Java thread itself.
// - `IsJavaThread` tells the code that runs there.
// - The thread is stopped and joined at process exit; work still queued then is dropped.

#include <chrono>
#include <functional>

namespace Android {

class JavaThread {
 public:
  static void Post(std::function<void()> work);
  static void PostDelayed(std::chrono::milliseconds delay, std::function<void()> work);
  // Waits until every item posted so far (and every delayed item that is due by the time it
  // returns) has run; returns false when `timeout` passed first.
  static bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  static bool IsJavaThread();
  // Items posted and not run yet, delayed ones included.
  static std::size_t Pending();
};

}  // namespace Android
