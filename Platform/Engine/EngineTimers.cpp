#include "Platform/Engine/EngineTimers.h"

#include <cstdint>
#include <utility>

#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Threading/Timers.h"

namespace Engine {

namespace {

using System::Threading::TimeBase;
using System::Threading::Timers;

struct TimersState {
  std::shared_ptr<FrameTimerScheduler> scaled;
  std::shared_ptr<FrameTimerScheduler> realtime;
  std::uint64_t hook = 0;
};

TimersState& State() {
  static TimersState state;
  return state;
}

void StepTimers() {
  // Copies: a timer callback may install fresh timers, which drops these from the state.
  auto scaled = State().scaled;
  auto realtime = State().realtime;
  if (scaled) scaled->Step(Time::ScaledTimeAsDouble());
  if (realtime) realtime->Step(Time::UnscaledTimeAsDouble());
}

// Takes `mine` out of the clock's slot unless someone else installed a scheduler since.
void TakeOut(TimeBase timeBase, const std::shared_ptr<FrameTimerScheduler>& mine) {
  if (mine && Timers::Get(timeBase) == mine) Timers::Set(timeBase, nullptr);
}

}  // namespace

void EngineTimers::Install() {
  TimersState& s = State();
  if (s.hook != 0) Player::RemoveFrameHook(s.hook);  // false after an engine reset: already gone
  // The replaced schedulers go after the new ones are in place; their pending timers are
  // dropped when the last copy goes.
  auto oldScaled = std::exchange(s.scaled, std::make_shared<FrameTimerScheduler>(Time::ScaledTimeAsDouble()));
  auto oldRealtime = std::exchange(s.realtime, std::make_shared<FrameTimerScheduler>(Time::UnscaledTimeAsDouble()));
  Timers::Set(TimeBase::Scaled, s.scaled);
  Timers::Set(TimeBase::Realtime, s.realtime);
  s.hook = Player::AddFrameHook(FrameStage::Input, &StepTimers);
}

void EngineTimers::Uninstall() {
  TimersState& s = State();
  if (s.hook != 0) Player::RemoveFrameHook(s.hook);
  s.hook = 0;
  auto scaled = std::move(s.scaled);
  auto realtime = std::move(s.realtime);
  s.scaled = nullptr;
  s.realtime = nullptr;
  TakeOut(TimeBase::Scaled, scaled);
  TakeOut(TimeBase::Realtime, realtime);
}

bool EngineTimers::IsInstalled() { return State().scaled != nullptr; }

std::shared_ptr<FrameTimerScheduler> EngineTimers::Scaled() { return State().scaled; }

std::shared_ptr<FrameTimerScheduler> EngineTimers::Realtime() { return State().realtime; }

}  // namespace Engine
