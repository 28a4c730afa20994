/*
 * Logs its lifecycle and the events it hears. The subscription is tied to OnEnable and OnDisable,
 * so the log holds no pointer to a disabled component.
 */
#include "Game/WIP/GameEventTesting.h"

#include "Game/WIP/GameEventManager.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

void GameEventTesting::Awake() { Engine::Debug::Log("[GameEventTesting] Awake"); }

void GameEventTesting::OnEnable() {
  Engine::Debug::Log("[GameEventTesting] OnEnable");
  GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(this, &GameEventTesting::OnGameEvent));
}

void GameEventTesting::Start() { Engine::Debug::Log("[GameEventTesting] Start"); }

void GameEventTesting::OnDisable() {
  Engine::Debug::Log("[GameEventTesting] OnDisable");
  // This is a new delegate, but it has the same target and method key as the one from OnEnable,
  // which is what removal matches on.
  GameEventManager::UnsubscribeFromGameEvents(OnGameEventDelegate(this, &GameEventTesting::OnGameEvent));
}

void GameEventTesting::OnGameEvent(const GameEvent& gameEvent) {
  Engine::Debug::Log(System::Format("[GameEventTesting] OnGameEvent: {0}", gameEvent.gameEventType));
}
