/*
 * Hides a list of objects on enabling and runs one coroutine that reveals them in turn. The
 * coroutine records each revealed object in `shown_`, which disabling uses to finish their tweens.
 */
#include "Game/Tools/DelayedEnabling.h"

#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/Ease.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/YieldInstructions.h"

void DelayedEnabling::OnEnable() {
  for (const Engine::Ref<Engine::GameObject>& obj : objectsToEnable) {
    if (Engine::GameObject* target = obj.Get()) target->SetActive(false);
  }
  shown_.clear();
  enableRoutine = StartCoroutine(EnableObjects());
}

void DelayedEnabling::OnDisable() {
  // The sequence stops before the tweens are finished, so nothing new can pop in afterwards.
  if (enableRoutine) StopCoroutine(enableRoutine);
  enableRoutine = Engine::Coroutine();
  for (const Engine::Ref<Engine::GameObject>& obj : shown_) {
    if (Engine::GameObject* target = obj.Get()) Engine::Tweening::DOKill(target->GetTransform(), true);
  }
  shown_.clear();
}

Engine::Routine DelayedEnabling::EnableObjects() {
  // A copy: content edits of the list during the sequence do not disturb it.
  const std::vector<Engine::Ref<Engine::GameObject>> objects = objectsToEnable;
  for (const Engine::Ref<Engine::GameObject>& obj : objects) {
    if (Engine::GameObject* target = obj.Get()) {
      target->SetActive(true);
      Engine::Transform& transform = target->GetTransform();
      // The full scale is read before shrinking, as it is the tween's target: 2 starts at 1.5 and
      // returns to 2.
      const Engine::Vector3 scale = transform.LocalScale();
      transform.SetLocalScale(scale * StartScale);
      Engine::Tweening::DOScale(transform, scale, PopDuration).SetEase(Engine::Tweening::Ease::OutBack);
      shown_.push_back(obj);
    }
    // An empty entry still takes its delay.
    co_await Engine::WaitForSeconds{delay};
  }
}
