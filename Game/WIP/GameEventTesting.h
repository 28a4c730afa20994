#pragma once
// A test component for the game's event log: it logs its lifecycle ("[GameEventTesting]
// Awake", "... OnEnable", "... Start", "... OnDisable"), listens to the log while enabled,
// and logs the type name of every entry it hears ("[GameEventTesting] OnGameEvent:
// LEVEL_STARTED").

#include "Game/WIP/GameEvent.h"
#include "Platform/Engine/ScriptBehaviour.h"

class GameEventTesting : public Engine::ScriptBehaviour {
 public:
  void OnGameEvent(const GameEvent& gameEvent);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
};
