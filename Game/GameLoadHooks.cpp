/*
 * Passes the engine two static methods to call back later, each under a load phase and a name,
 * instead of running them itself.
 */
#include "Game/GameLoadHooks.h"

#include "Game/Plugins/Android/HapticAndroid.h"
#include "Game/WIP/GameEventManager.h"
#include "Platform/Engine/LoadHooks.h"

void GameLoadHooks::Register() {
  using Engine::LoadHooks;
  using Engine::LoadPhase;
  LoadHooks::Register(LoadPhase::SubsystemRegistration, "GameEventManager.StaticsReset", &GameEventManager::StaticsReset);
  LoadHooks::Register(LoadPhase::BeforeSceneLoad, "HapticAndroid.Initialize", &HapticAndroid::Initialize);
}
