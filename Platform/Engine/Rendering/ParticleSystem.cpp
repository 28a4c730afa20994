/*
 * Works out a particle effect's play state from clock readings, with no update per frame. Play,
 * Pause and Stop change state_ and save the clock or the simulated time so far, and the queries
 * derive their answers from these through Elapsed(). State::Playing can outlast the effect, since
 * nothing resets it when a run without loop ends; IsPlaying() is the real test.
 */
#include "Platform/Engine/Rendering/ParticleSystem.h"

#include <cmath>

#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

// Visits the systems below this one, parents before children, and also looks beneath objects that
// have none. Callers pass false on to each system found, so that it is not reached twice.
template <class F>
void ParticleSystem::ForChildren(bool withChildren, F&& f) {
  if (!withChildren) return;
  auto walk = [&](auto& self, const Transform& t) -> void {
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
      const Transform& child = t.GetChild(i);
      if (ParticleSystem* ps = child.GetGameObject().GetComponent<ParticleSystem>()) f(*ps);
      self(self, child);
    }
  };
  walk(walk, GetTransform());
}

double ParticleSystem::Clock() const {
  return main_.useUnscaledTime ? Engine::Time::UnscaledTimeAsDouble() : Engine::Time::ScaledTimeAsDouble();
}

double ParticleSystem::Elapsed() const {
  // With 2 seconds saved, a resume at clock 10, speed 2 and clock 13 now, this gives 2 + 3 * 2 =
  // 8.
  if (state_ == State::Playing) return accumulated_ + (Clock() - startClock_) * main_.simulationSpeed;
  return accumulated_;
}

void ParticleSystem::Log(ParticleEventKind kind, std::int32_t count) {
  const Transform& t = GetTransform();
  events_.push_back(ParticleEvent{kind, Engine::Time::FrameCount(), Clock(), t.Position(), t.Rotation(), count});
}

bool ParticleSystem::IsPlaying() const {
  if (state_ != State::Playing) return false;
  // With duration 5 and lifetime 5, a run without loop emits until 5 and counts as playing until
  // 10.
  return main_.loop || Elapsed() < static_cast<double>(main_.duration) + main_.startLifetime;
}

bool ParticleSystem::IsEmitting() const {
  if (state_ != State::Playing) return false;
  return main_.loop || Elapsed() < main_.duration;
}

bool ParticleSystem::IsAlive() const {
  if (IsPlaying() || IsPaused()) return true;
  if (stoppedAt_ < 0.0) return false;
  const double since = (Clock() - stoppedClock_) * main_.simulationSpeed;
  return since < main_.startLifetime;
}

float ParticleSystem::Time() const {
  double t = Elapsed();
  // At 12 elapsed seconds with duration 5, a looping system reports 2 and any other stays at 5.
  if (main_.loop && main_.duration > 0.0f)
    t = std::fmod(t, static_cast<double>(main_.duration));
  else if (t > main_.duration)
    t = main_.duration;
  return static_cast<float>(t);
}

void ParticleSystem::Play(bool withChildren) {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    // Only the start clock moves on a resume: the time before the pause is already in
    // accumulated_, and no new play is logged or counted.
    startClock_ = Clock();
  } else if (!IsPlaying()) {
    state_ = State::Playing;
    accumulated_ = 0.0;
    startClock_ = Clock();
    stoppedAt_ = -1.0;
    ++playCount_;
    Log(ParticleEventKind::Play, 0);
  }
  ForChildren(withChildren, [](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (state_ != State::Stopped) {
    // Both values must be read before state_ changes, as Elapsed() and IsPlaying() depend on it.
    const double elapsed = Elapsed();
    const bool stillPlaying = IsPlaying() || state_ == State::Paused;
    state_ = State::Stopped;
    accumulated_ = elapsed;
    if (stillPlaying && behavior == ParticleSystemStopBehavior::StopEmitting) {
      stoppedAt_ = elapsed;
      stoppedClock_ = Clock();
    } else {
      stoppedAt_ = -1.0;
    }
    Log(ParticleEventKind::Stop, 0);
  } else if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    // Already stopped, but particles may linger; clearing ends IsAlive() without logging another
    // stop.
    stoppedAt_ = -1.0;
  }
  ForChildren(withChildren, [behavior](ParticleSystem& ps) { ps.Stop(false, behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
  if (IsPlaying()) {
    // Save the time while still Playing; once Paused, Elapsed() returns only accumulated_.
    accumulated_ = Elapsed();
    state_ = State::Paused;
    Log(ParticleEventKind::Pause, 0);
  }
  ForChildren(withChildren, [](ParticleSystem& ps) { ps.Pause(false); });
}

void ParticleSystem::Clear(bool withChildren) {
  stoppedAt_ = -1.0;
  Log(ParticleEventKind::Clear, 0);
  ForChildren(withChildren, [](ParticleSystem& ps) { ps.Clear(false); });
}

void ParticleSystem::Emit(std::int32_t count) {
  if (count <= 0) return;
  emitted_ += count;
  Log(ParticleEventKind::Emit, count);
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // The second test catches a system stopped earlier whose particles have not been cleared.
  if (state_ != State::Stopped || stoppedAt_ >= 0.0) Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace Engine
