#pragma once
// The character is dead: the level hears OnPlayerDead.

#include "Game/Game/Level/Character/IPlayerState.h"

class DeadPlayerState final : public IPlayerState {
 public:
  void EnterState(PlayerController& player) override;
  void ExitState(PlayerController& player) override { (void)player; }
  void UpdateState(PlayerController& player) override { (void)player; }
  void HandleInput(PlayerController& player) override { (void)player; }
};
