#pragma once
// Both engine clocks, moved by hand, installed as the process's timer schedulers while the
// object lives (a test's clock).
//
//   ManualClock clock;            // installs its schedulers in `Timers`
//   clock.SetTimeScale(0.5);
//   clock.Advance(1.0);           // real time +1 s, game time +0.5 s
//
// The destructor puts back the schedulers that were installed before, then destroys its own
// (pending timers are dropped without running).

#include <memory>

#include "Platform/Runtime/Threading/ManualTimerScheduler.h"

namespace System::Threading {

class ManualClock {
 public:
  ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  ~ManualClock();

  // One frame of `realSeconds`: real time moves by it, game time by it times the time scale.
  void Advance(double realSeconds);

  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double timeScale) { timeScale_ = timeScale; }

  ManualTimerScheduler& Realtime() { return *realtime_; }
  ManualTimerScheduler& Scaled() { return *scaled_; }

 private:
  double timeScale_ = 1.0;
  std::shared_ptr<ManualTimerScheduler> realtime_ = std::make_shared<ManualTimerScheduler>();
  std::shared_ptr<ManualTimerScheduler> scaled_ = std::make_shared<ManualTimerScheduler>();
  std::shared_ptr<ITimerScheduler> previousRealtime_;
  std::shared_ptr<ITimerScheduler> previousScaled_;
};

}  // namespace System::Threading
