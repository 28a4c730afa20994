#include "Game/Managers/DTDAnalyticsManager.h"

#include "Game/Tools/RZLogger.h"
#include "Platform/Engine/Object.h"

void DTDAnalyticsManager::Awake() {
  if (Instance) {
    Engine::Object::Destroy(GetGameObject());
    return;
  }
  Instance = this;
  Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void DTDAnalyticsManager::Start() {
  // A second instance destroys itself in Awake; the engine may still start it in the frame
  // its destruction waits for. Only the instance announces itself.
  if (Instance.Get() != this) return;
  RZLogger::Log(logTag, "DTD Init Android", "Start");
}
