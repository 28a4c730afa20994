/*
 * Puts the character into its playable condition on entry. Setting playerState has effects beyond
 * this class: PlayerController's Aiming and TakeDamage return early unless it reads Gameplay.
 */
#include "Game/Game/Level/Character/GameplayPlayerState.h"

#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/RagdollController.h"
#include "Platform/Engine/Rendering/LineRenderer.h"

void GameplayPlayerState::EnterState(PlayerController& player) {
  player.playerState = PlayerState::Gameplay;
  if (player.ragdollController) player.ragdollController->TurnOn(false, Engine::Vector3::Zero());
  player.ResetAnimationTriggers();
  if (player.lineRenderer) player.lineRenderer->SetEnabled(false);
  if (player.lineRendererShadow) player.lineRendererShadow->SetEnabled(false);
}
