#pragma once
// The process-wide timer schedulers, one per clock.
//
//   Timers::Set(TimeBase::Scaled, engineGameTimers);
//   Timers::Set(TimeBase::Realtime, engineRealTimers);
//   auto timers = Timers::Get(TimeBase::Realtime);   // null when none is installed
//
// Real time is what a C# `Task.Delay` measures: unaffected by the game's time scale and by
// pauses of game time. Scaled time is game time (the engine's `Time.time`): it slows down,
// speeds up and stops with the time scale.

#include <cstdint>
#include <memory>

#include "Platform/Runtime/Threading/ITimerScheduler.h"

namespace System::Threading {

enum class TimeBase : std::uint8_t {
  // Unscaled time: wall-clock seconds as the frame loop measures them.
  Realtime,
  // Game time, scaled by the time scale.
  Scaled,
};

class Timers {
 public:
  static std::shared_ptr<ITimerScheduler> Get(TimeBase timeBase);
  // Installs (or with null, removes) the scheduler of a clock; returns the one it replaces.
  static std::shared_ptr<ITimerScheduler> Set(TimeBase timeBase, std::shared_ptr<ITimerScheduler> scheduler);
};

}  // namespace System::Threading
