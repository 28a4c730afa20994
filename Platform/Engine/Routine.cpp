/*
 * Connects the routine promise to the scheduler: each function passes its arguments straight to
 * the one World, so the promise code in Routine.h sets waits and starts nested routines without
 * calling World itself.
 */
#include "Platform/Engine/Routine.h"

#include "Platform/Engine/World.h"

namespace Engine::Detail {

void SetWait(RoutineState& state, RoutineWait wait, double seconds) { World::Get().SetWait(state, wait, seconds); }

void SetPredicateWait(RoutineState& state, RoutineWait wait, std::function<bool()> predicate) {
  World::Get().SetPredicateWait(state, wait, std::move(predicate));
}

void AwaitRoutine(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
  World::Get().AwaitRoutine(waiter, target);
}

std::shared_ptr<RoutineState> StartNested(RoutineState& parent, Routine child) {
  return World::Get().StartNested(parent, child);
}

}  // namespace Engine::Detail
