/*
 * Raises OnPlayerDead before playerState becomes Dead, so a handler that reads IsDead during the
 * event still gets false.
 */
#include "Game/Game/Level/Character/DeadPlayerState.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Platform/Engine/Debug.h"

void DeadPlayerState::EnterState(PlayerController& player) {
  if (ActionManager::OnPlayerDead.HasHandlers()) ActionManager::OnPlayerDead();
  player.playerState = PlayerState::Dead;
  Engine::Debug::Log("Player dead");
}
