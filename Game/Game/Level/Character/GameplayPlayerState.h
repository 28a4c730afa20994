#pragma once
// The character plays: animated (ragdoll off), triggers cleared, the preview lines off.

#include "Game/Game/Level/Character/IPlayerState.h"

class GameplayPlayerState final : public IPlayerState {
 public:
  void EnterState(PlayerController& player) override;
  void ExitState(PlayerController& player) override { (void)player; }
  void UpdateState(PlayerController& player) override { (void)player; }
  void HandleInput(PlayerController& player) override { (void)player; }
};
