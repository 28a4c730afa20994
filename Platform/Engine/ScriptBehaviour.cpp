/*
 * Hands the starting and stopping of routines to World with this component as the owner; both
 * StopCoroutine overloads first reduce their argument to a raw state pointer.
 */
#include "Platform/Engine/ScriptBehaviour.h"

#include "Platform/Engine/World.h"

namespace Engine {

Coroutine ScriptBehaviour::StartCoroutine(Routine routine) { return World::Get().StartRoutine(*this, routine); }

void ScriptBehaviour::StopCoroutine(const Coroutine& handle) {
  World::Get().StopRoutine(*this, Detail::StateOf(handle).get());
}

void ScriptBehaviour::StopCoroutine(const Routine& routine) {
  World::Get().StopRoutine(*this, routine.state_.get());
}

void ScriptBehaviour::StopAllCoroutines() { World::Get().StopAllRoutines(*this); }

}  // namespace Engine
