#pragma once
// Load-time hooks: functions the player runs while it boots, in fixed phases.
//
// Registration is explicit: the program's start-up list calls `Register` for each hook
// before `Player::Boot()`; nothing registers itself. Within a phase the hooks run in the
// order they were registered. A hook that throws is reported as an exception line and the
// next hook runs. Hooks registered after the player booted never run.
//
// The phases, in the order the player runs them (see Player):
// - SubsystemRegistration, AfterAssembliesLoaded, BeforeSplashScreen: before any scene
//   exists;
// - BeforeSceneLoad: the first scene's objects exist (its builder ran), before their Awake;
// - AfterSceneLoad: after the first scene's Awake and OnEnable, before the first frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class LoadPhase : std::int32_t {
  SubsystemRegistration = 0,
  AfterAssembliesLoaded = 1,
  BeforeSplashScreen = 2,
  BeforeSceneLoad = 3,
  AfterSceneLoad = 4,
};

class LoadHooks {
 public:
  static void Register(LoadPhase phase, std::string name, std::function<void()> hook);
  // Runs the hooks of one phase (the player's boot calls it).
  static void Run(LoadPhase phase);
  // The names of a phase's hooks, in order.
  static std::vector<std::string> Names(LoadPhase phase);
  static void Clear();
};

}  // namespace Engine
