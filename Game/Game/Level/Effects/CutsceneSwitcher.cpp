/*
 * Passes cut-scene signals on to the game: each method logs its name and then raises the matching
 * ActionManager event if it has handlers.
 */
#include "Game/Game/Level/Effects/CutsceneSwitcher.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Debug.h"

void CutsceneSwitcher::CutsceneStarted() {
  Engine::Debug::Log("CutsceneStarted");
  if (ActionManager::OnCutsceneStarted.HasHandlers()) ActionManager::OnCutsceneStarted();
}

void CutsceneSwitcher::CutsceneEnded() {
  Engine::Debug::Log("CutsceneEnded");
  if (ActionManager::OnCutsceneEnded.HasHandlers()) ActionManager::OnCutsceneEnded();
}
