/*
 * Swaps two hand-moved schedulers into Timers, keeps the ones they replace, and puts those back at
 * the end.
 */
#include "Platform/Runtime/Threading/ManualClock.h"

#include "Platform/Runtime/Threading/Timers.h"

namespace System::Threading {

ManualClock::ManualClock()
    : previousRealtime_(Timers::Set(TimeBase::Realtime, realtime_)),
      previousScaled_(Timers::Set(TimeBase::Scaled, scaled_)) {}

ManualClock::~ManualClock() {
  // Only the slots that still hold this clock's schedulers are given back.
  auto realtime = Timers::Set(TimeBase::Realtime, previousRealtime_);
  // Set returns what the slot held; a scheduler installed later by someone else is swapped out for
  // a moment, then put back.
  if (realtime != realtime_) Timers::Set(TimeBase::Realtime, realtime);
  auto scaled = Timers::Set(TimeBase::Scaled, previousScaled_);
  if (scaled != scaled_) Timers::Set(TimeBase::Scaled, scaled);
}

void ManualClock::Advance(double realSeconds) {
  realtime_->Advance(realSeconds);
  scaled_->Advance(realSeconds * timeScale_);
}

}  // namespace System::Threading
