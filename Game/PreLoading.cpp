/*
 * Leaves the opening scene at once by loading build index 1.
 */
#include "Game/PreLoading.h"

#include "Platform/Engine/SceneManager.h"

void PreLoading::Start() { Engine::SceneManager::LoadScene(1); }
