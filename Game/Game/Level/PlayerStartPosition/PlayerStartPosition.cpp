/*
 * Hides the marker's model when the component starts, if one is assigned.
 */
#include "Game/Game/Level/PlayerStartPosition/PlayerStartPosition.h"

void PlayerStartPosition::Start() {
  if (Engine::GameObject* shown = model.Get()) shown->SetActive(false);
}
