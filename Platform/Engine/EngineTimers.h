#pragma once
// The engine's task timers: the two `ITimerScheduler`s that delays and cancel-after run on
// (`System::Threading::Timers`), over the engine's scaled time (`Time::ScaledTimeAsDouble`)
// and unscaled time (`Time::UnscaledTimeAsDouble`), stepped once per frame.
//
//   Engine::EngineTimers::Install();          // the player, before Boot; tests, after Player::Reset
//   co_await Delay(1s);                       // unscaled: 60 frames at 60 frames per second
//   co_await Delay(1s, TimeBase::Scaled);     // game time: 120 frames at a time scale of 0.5
//   Engine::EngineTimers::Uninstall();
//
// - `Install()` makes two fresh schedulers at the engine's current times, installs them with
//   `Timers::Set` and adds a frame hook of the Input stage that steps them (scaled, then
//   unscaled) at the start of every frame, so timers fire on the main thread before the
//   frame's Starts and Updates, in the first frame whose time reaches their due time. Read
//   from any thread, "now" is the time of the frame in progress (or of the last frame).
// - `Install()` is also the timers' reset: the schedulers it replaces are dropped with their
//   pending timers (pending delays are cancelled). `Engine::Player::Reset()` removes every
//   frame hook, this one included, so whoever resets the engine installs the timers again
//   (the engine's tests do it in their set-up).
// - `Uninstall()` removes the frame hook and takes the schedulers out of `Timers` (when they
//   are still the installed ones); pending timers are dropped.
// - Main thread only (installing and stepping); scheduling and cancelling may come from any
//   thread.

#include <memory>

#include "Platform/Engine/FrameTimerScheduler.h"

namespace Engine {

class EngineTimers {
 public:
  EngineTimers() = delete;

  static void Install();
  static void Uninstall();
  static bool IsInstalled();

  // The installed schedulers (null when not installed).
  static std::shared_ptr<FrameTimerScheduler> Scaled();
  static std::shared_ptr<FrameTimerScheduler> Realtime();
};

}  // namespace Engine
