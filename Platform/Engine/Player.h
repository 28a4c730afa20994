#pragma once
// The engine player: boots the engine, runs frames, delivers pause, focus and quit.
//
// Boot (`Boot()`), in this order:
//   1. load-time hooks SubsystemRegistration, AfterAssembliesLoaded, BeforeSplashScreen;
//   2. the first scene of the build list (index 0) is made and its builder runs;
//   3. load-time hooks BeforeSceneLoad (the scene's objects exist, not yet awake);
//   4. Awake and OnEnable of the scene's objects, then `SceneManager::SceneLoaded`;
//   5. load-time hooks AfterSceneLoad.
// Frames then follow, one per `Tick()`. Booting is optional: tests may make objects and
// tick without it.
//
// One frame (`Tick()`), in this order:
//   1. time: the frame count and the frame times advance (see Time);
//   2. scene loads asked for since the previous frame (see SceneManager);
//   3. frame hooks of the Input stage (the input stand-in samples here);
//   4. Start of the components enabled since (in the order they were enabled), repeated
//      until no Start is pending;
//   5. Update of every started, enabled component of an active object, in awake order;
//   6. routines whose wait is over, in the order they were started;
//   7. frame hooks of the AfterRoutines stage (tweens and other per-frame stand-ins);
//   8. LateUpdate, as Update;
//   9. routines waiting for the end of the frame;
//  10. destructions: `Destroy` calls of the frame and delayed ones now due, in the order
//      asked (OnDisable and OnDestroy run here; the objects' handles then read as none);
//  11. frame hooks of the PostFrame stage (dispatcher pumps, timers);
//  12. the quit, when one was asked for during the frame.
// Components added during Update get Start in the next frame, and their first Update
// after it. Components destroyed during the frame still take part in the rest of it.
//
// Frame hooks run in the order added; one that throws is reported as an exception line and
// the rest run. Everything here runs on the main thread.

#include <cstdint>
#include <functional>

namespace Engine {

enum class FrameStage : std::int32_t { Input = 0, AfterRoutines = 1, PostFrame = 2 };

class Player {
 public:
  static void Boot();
  static bool IsBooted();

  // Runs one frame. Calling it from inside a frame, or after the quit, does nothing.
  static void Tick();
  static void RunFrames(std::int32_t count);
  // Runs frames until `seconds` of unscaled time have passed (at least one frame when
  // seconds > 0).
  static void RunFor(double seconds);
  static bool IsInFrame();

  // Pause and focus notifications (OnApplicationPause/OnApplicationFocus), sent at once
  // when the value changes. The player keeps running frames; the front end decides.
  static void SetPaused(bool paused);
  static bool IsPaused();
  static void SetFocused(bool focused);
  static bool IsFocused();

  // Quits: OnApplicationQuit to every awoken component, then every object is destroyed
  // (OnDisable, OnDestroy). Asked during a frame, it happens after the frame.
  static void Quit();
  static bool HasQuit();

  // Returns a token for RemoveFrameHook.
  static std::uint64_t AddFrameHook(FrameStage stage, std::function<void()> hook);
  static bool RemoveFrameHook(std::uint64_t token);

  // A fresh engine for the next test: no objects, scenes, build list, routines, hooks or
  // frame hooks; time and the random generator back at their start; the engine's own tags
  // and layer names only; no loaded prefabs, content types from the program's registry;
  // not booted, not quit. Objects are dropped without callbacks.
  static void Reset();
};

}  // namespace Engine
