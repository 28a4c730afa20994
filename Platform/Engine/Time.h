#pragma once
// The engine's frame times.
//
// Two clocks can drive the frames:
// - the virtual clock (the default): every frame lasts exactly one frame step (1/60 s
//   unless set), whatever the machine does, so a run repeats exactly and a long wait costs
//   no wall time (tests, the headless player);
// - the real clock: a frame lasts the wall time since the previous frame started.
//
// At frame n (1-based), `FrameCount()` is n; the unscaled delta is the clock's frame
// length and `DeltaTime()` is that times the time scale read when the frame began.
// `ScaledTime()` and `UnscaledTime()` are the sums of the deltas up to and including the
// current frame (0 before the first frame). `RealtimeSinceStartup()` is the unscaled time on
// the virtual clock and the live wall time since start-up on the real one.

#include <cstdint>

namespace Engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float ScaledTime();
  static double ScaledTimeAsDouble();
  static float UnscaledTime();
  static double UnscaledTimeAsDouble();
  static float RealtimeSinceStartup();
  static double RealtimeSinceStartupAsDouble();
  static std::int32_t FrameCount();

  static float TimeScale();
  // From the next frame on; a negative value is refused with an error line.
  static void SetTimeScale(float scale);
  // The physics step, kept for the physics stand-in (0.02 s by default).
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);

  // Frames of exactly `frameStep` seconds (must be positive).
  static void UseVirtualClock(double frameStep = 1.0 / 60.0);
  static void UseRealClock();
  static bool IsVirtualClock();
  static double FrameStep();

 private:
  friend class Player;
  // Starts the next frame: frame count, deltas and times.
  static void BeginFrame();
  // Back to the start: frame 0, zero times, scale 1, the virtual clock at 1/60 s.
  static void Reset();
};

}  // namespace Engine
