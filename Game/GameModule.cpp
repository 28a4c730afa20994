#include "Game/GameModule.h"

#include "Game/Managers/DTDAnalyticsManager.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Game/WIP/GameEventTesting.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/TypeRegistrar.h"

void GameModule::RegisterTypes(System::TypeRegistrar& r) {
  r.Class<GameAnalyticsManager>("GameAnalyticsManager").Base<Engine::ScriptBehaviour>();
  r.Class<DTDAnalyticsManager>("DTDAnalyticsManager").Base<Engine::ScriptBehaviour>();
  r.Class<GameEventTesting>("GameEventTesting").Base<Engine::ScriptBehaviour>();
}
