#pragma once
// A player state that does nothing; states derive from it and override what they need.

#include "Game/Game/Level/Character/IPlayerState.h"

class BasePlayerState : public IPlayerState {
 public:
  void EnterState(PlayerController& player) override { (void)player; }
  void ExitState(PlayerController& player) override { (void)player; }
  void UpdateState(PlayerController& player) override { (void)player; }
  void HandleInput(PlayerController& player) override { (void)player; }
};
