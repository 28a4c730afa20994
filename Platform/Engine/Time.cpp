/*
 * Keeps the frame clock in one shared state that BeginFrame advances and the getters only read, so
 * the deltas and summed times stay the same throughout a frame. The exception is the real-time
 * getter, which on the real clock measures afresh at each call. Setters change what the next
 * BeginFrame uses, not the values of the current frame.
 */
#include "Platform/Engine/Time.h"

#include <chrono>

#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

struct TimeState {
  bool virtualClock = true;
  double frameStep = 1.0 / 60.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  std::int32_t frameCount = 0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  Clock::time_point start = Clock::now();
  // Copies start, so it must stay declared after it: members are initialized in declaration order.
  Clock::time_point lastFrame = start;
};

TimeState& State() {
  static TimeState state;
  return state;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::ScaledTime() { return static_cast<float>(State().scaledTime); }
double Time::ScaledTimeAsDouble() { return State().scaledTime; }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::UnscaledTimeAsDouble() { return State().unscaledTime; }
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }

double Time::RealtimeSinceStartupAsDouble() {
  const TimeState& s = State();
  // The real branch counts from when the state was created or last reset, not from the switch to
  // the real clock.
  return s.virtualClock ? s.unscaledTime : Seconds(Clock::now() - s.start);
}

std::int32_t Time::FrameCount() { return State().frameCount; }

float Time::TimeScale() { return State().timeScale; }

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is refused along with negative values. Zero is
  // allowed and stops scaled time while unscaled time runs on.
  if (!(scale >= 0.0f)) {
    Debug::LogError(System::Format("The time scale cannot be {0}; it stays {1}.", scale, State().timeScale));
    return;
  }
  State().timeScale = scale;
}

float Time::FixedDeltaTime() { return State().fixedDeltaTime; }

void Time::SetFixedDeltaTime(float step) {
  if (!(step > 0.0f)) throw System::ArgumentOutOfRangeException("step", "The physics step must be positive.");
  State().fixedDeltaTime = step;
}

void Time::UseVirtualClock(double frameStep) {
  if (!(frameStep > 0.0)) throw System::ArgumentOutOfRangeException("frameStep", "The frame step must be positive.");
  State().virtualClock = true;
  State().frameStep = frameStep;
}

void Time::UseRealClock() {
  TimeState& s = State();
  s.virtualClock = false;
  // Without this the first real frame would also include all the time spent on the virtual clock.
  s.lastFrame = Clock::now();
}

bool Time::IsVirtualClock() { return State().virtualClock; }
double Time::FrameStep() { return State().frameStep; }

void Time::BeginFrame() {
  TimeState& s = State();
  double step = s.frameStep;
  if (!s.virtualClock) {
    const auto now = Clock::now();
    step = Seconds(now - s.lastFrame);
    s.lastFrame = now;
  }
  ++s.frameCount;
  // With a step of 1/60 s and a scale of 0.5, the unscaled delta is about 0.0167 and the scaled
  // one about 0.0083.
  const double scaled = step * static_cast<double>(s.timeScale);
  s.unscaledDeltaTime = static_cast<float>(step);
  s.deltaTime = static_cast<float>(scaled);
  // The sums add the double values, not the float deltas, so rounding to float does not pile up
  // over a long run.
  s.unscaledTime += step;
  s.scaledTime += scaled;
}

// The fresh state reads the steady clock again, so real time restarts from zero as well.
void Time::Reset() { State() = TimeState{}; }

}  // namespace Engine
