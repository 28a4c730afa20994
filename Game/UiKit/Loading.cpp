/*
 * Requests the next scene by name, so the string must match the scene's own name.
 */
#include "Game/UiKit/Loading.h"

#include "Platform/Engine/SceneManager.h"

void Loading::Start() { Engine::SceneManager::LoadScene("Game"); }
