#include "Game/Game/Level/LevelObjects/LevelNavmeshManager.h"

#include "Game/Game/ActionManager.h"

void LevelNavmeshManager::Awake() {
  subscriptions_.Add(ActionManager::OnBreakableBreak, this, &LevelNavmeshManager::UpdateNavmesh);
}

void LevelNavmeshManager::OnDestroy() {
  subscriptions_.RemoveAll();
}

void LevelNavmeshManager::UpdateNavmesh(Breakable* breakable) {
  // Broken props switch their own obstacles off; the walkable area needs no rebuild.
  (void)breakable;
}
