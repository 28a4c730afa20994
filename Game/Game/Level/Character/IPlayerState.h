#pragma once
// A state of the player character's life (the state pattern): the character calls
// ExitState on the state it leaves and EnterState on the one it enters.

class PlayerController;

class IPlayerState {
 public:
  virtual ~IPlayerState() = default;
  virtual void EnterState(PlayerController& player) = 0;
  virtual void ExitState(PlayerController& player) = 0;
  virtual void UpdateState(PlayerController& player) = 0;
  virtual void HandleInput(PlayerController& player) = 0;
};
