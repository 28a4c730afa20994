#pragma once
// The level's listener of prop breaks for the navigation mesh. The navigation mesh of this
// game is carved by the props' obstacles themselves (a broken prop disables its obstacle),
// so a break needs no rebuild here: the handler deliberately does nothing.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/ScriptBehaviour.h"

class Breakable;

class LevelNavmeshManager : public Engine::ScriptBehaviour {
 public:
  void UpdateNavmesh(Breakable* breakable);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
