/*
 * Announces its transform once, at start, if anything is listening.
 */
#include "Game/Game/Level/ExitPoint/ExitPoint.h"

#include "Game/Game/ActionManager.h"

void ExitPoint::Start() {
  if (ActionManager::OnExitPointInitiated.HasHandlers()) ActionManager::OnExitPointInitiated(&GetTransform());
}
