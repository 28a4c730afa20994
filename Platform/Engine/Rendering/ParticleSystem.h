#pragma once
// A particle effect. The stand-in spawns no particles; it keeps the play state on the
// engine's clock and a log of what was asked (plays with the pose they started from,
// stops, emissions), which is what a test of an effect checks.
//
// - Timing follows the main module: a system plays for `duration` seconds (emitting), and
//   without `loop` stops playing `startLifetime` seconds later, when its last particles
//   would die. Time runs on scaled time (unscaled with `useUnscaledTime`) times
//   `simulationSpeed`; it is computed from the clock when asked, so nothing runs per frame.
// - `playOnAwake` (on by default) plays the system whenever its component is enabled on an
//   active object, as adding it or activating a spawned effect does. Deactivating the
//   object (or disabling the component) stops and clears it.
// - `Play()` on a playing system does nothing; on a paused one it resumes; otherwise it
//   starts from time 0 and logs a play with the transform's world position and rotation.
//   `withChildren` (the default) does the same for the systems of the children.
// - `Stop()` stops emitting; `StopEmittingAndClear` also drops the live particles. A stopped
//   system is not playing; it is alive until its particles would have died.
// - `Emit(n)` logs an emission of n particles (the system need not be playing).

#include <cstdint>
#include <vector>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

enum class ParticleSystemStopBehavior : std::int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleSystemMainModule {
  float duration = 5.0f;
  bool loop = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  std::int32_t maxParticles = 1000;

  static void VisitFields(System::FieldList<ParticleSystemMainModule>& f) {
    f.Public("duration", &ParticleSystemMainModule::duration);
    f.Public("loop", &ParticleSystemMainModule::loop);
    f.Public("startLifetime", &ParticleSystemMainModule::startLifetime);
    f.Public("startSpeed", &ParticleSystemMainModule::startSpeed);
    f.Public("startSize", &ParticleSystemMainModule::startSize);
    f.Public("simulationSpeed", &ParticleSystemMainModule::simulationSpeed);
    f.Public("useUnscaledTime", &ParticleSystemMainModule::useUnscaledTime);
    f.Public("playOnAwake", &ParticleSystemMainModule::playOnAwake);
    f.Public("maxParticles", &ParticleSystemMainModule::maxParticles);
  }
};

enum class ParticleEventKind : std::int32_t { Play = 0, Stop = 1, Pause = 2, Clear = 3, Emit = 4 };

struct ParticleEvent {
  ParticleEventKind kind;
  std::int32_t frame;  // Time::FrameCount()
  double time;         // the system's clock (scaled or unscaled time)
  Vector3 position;    // the transform's world pose at the call
  Quaternion rotation;
  std::int32_t count;  // Emit: particles emitted
};

class ParticleSystem final : public ScriptBehaviour {
 public:
  ParticleSystem() = default;
  // Copies take the main module; they start stopped with an empty log.
  ParticleSystem(const ParticleSystem& other) : ScriptBehaviour(other), main_(other.main_) {}
  ParticleSystem& operator=(const ParticleSystem& other) {
    ScriptBehaviour::operator=(other);
    main_ = other.main_;
    return *this;
  }

  ParticleSystemMainModule& Main() { return main_; }
  const ParticleSystemMainModule& Main() const { return main_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(std::int32_t count);

  bool IsPlaying() const;
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return !IsPlaying() && !IsPaused(); }
  bool IsEmitting() const;
  // Playing, paused, or stopped with particles that would still be alive.
  bool IsAlive() const;
  // Seconds since the last start (within the cycle for a looping system).
  float Time() const;

  const std::vector<ParticleEvent>& Events() const { return events_; }
  std::int32_t PlayCount() const { return playCount_; }
  std::int32_t EmittedCount() const { return emitted_; }

  static void VisitFields(System::FieldList<ParticleSystem>& f) { f.NonPublic("main", &ParticleSystem::main_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  double Clock() const;
  double Elapsed() const;
  void Log(ParticleEventKind kind, std::int32_t count);
  template <class F>
  void ForChildren(bool withChildren, F&& f);

  ParticleSystemMainModule main_;
  State state_ = State::Stopped;
  double startClock_ = 0.0;   // clock when the current run (or resume) began
  double accumulated_ = 0.0;  // simulated seconds before startClock_
  double stoppedAt_ = -1.0;   // simulated seconds at Stop (particles live on); -1 cleared
  double stoppedClock_ = 0.0;
  std::vector<ParticleEvent> events_;
  std::int32_t playCount_ = 0;
  std::int32_t emitted_ = 0;
};

}  // namespace Engine
