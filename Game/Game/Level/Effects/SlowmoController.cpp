#include "Game/Game/Level/Effects/SlowmoController.h"

#include <chrono>
#include <cstdint>

#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace {

using System::Threading::Tasks::Task;

// Waits on the real clock and restores normal speed. It owns nothing of the controller, so
// the restore happens also when the controller is gone by then.
Task<void> RestoreAfter(std::int32_t milliseconds, float fixedDeltaTime) {
  co_await System::Threading::Tasks::Delay(std::chrono::milliseconds(milliseconds));
  Engine::Time::SetTimeScale(1.0f);
  Engine::Time::SetFixedDeltaTime(fixedDeltaTime);
}

}  // namespace

void SlowmoController::VisitFields(System::FieldList<SlowmoController>& f) { f.Public("isOn", &SlowmoController::isOn); }

void SlowmoController::Awake() {
  if (Instance && Instance.Get() != this) {
    Engine::Object::Destroy(GetGameObject());
    return;
  }
  Instance = this;
}

void SlowmoController::Start() { currentFixedDeltaTime = Engine::Time::FixedDeltaTime(); }

void SlowmoController::ActivateSlowmo(float duration, float timeScale) {
  if (!isOn) return;
  const float fixedDeltaTime = currentFixedDeltaTime;
  Engine::Time::SetTimeScale(timeScale);
  // A pause (scale 0) or a refused scale leaves the physics step alone: the engine takes
  // only positive steps, and a paused clock runs no physics anyway.
  const float step = fixedDeltaTime * timeScale;
  if (step > 0.0f) Engine::Time::SetFixedDeltaTime(step);
  // Whole milliseconds, truncated; a negative or absurd duration waits nothing or a day.
  const float wanted = duration * 1000.0f;
  std::int32_t milliseconds = 0;
  if (wanted >= 86400000.0f) {
    milliseconds = 86400000;
  } else if (wanted > 0.0f) {
    milliseconds = static_cast<std::int32_t>(wanted);
  }
  RestoreAfter(milliseconds, fixedDeltaTime).Forget();
}
