#pragma once
// The game's load-time hooks, registered with the engine before the player boots:
//
//   GameLoadHooks::Register();
//   Engine::Player::Boot();
//
// - before any scene (the earliest phase, SubsystemRegistration):
//   "GameEventManager.StaticsReset", the in-memory event log starts empty;
// - before the first scene loads (BeforeSceneLoad): "HapticAndroid.Initialize", the
//   vibration bridge probes the Android vibrator (the vibrator classes must be registered
//   with the Java runtime by then: Android::Java::RegisterVibratorClasses).

class GameLoadHooks {
 public:
  GameLoadHooks() = delete;
  static void Register();
};
