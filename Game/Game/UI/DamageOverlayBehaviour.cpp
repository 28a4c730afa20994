/*
 * Flashes an overlay to full opacity on a hit and fades it out again. The hit and level-start
 * handlers both change the alpha of the CanvasGroup found in Start, and fadeTween holds the fade
 * in progress.
 */
#include "Game/Game/UI/DamageOverlayBehaviour.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void DamageOverlayBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnEnemyHitted, this, &DamageOverlayBehaviour::OnEnemyHitted);
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &DamageOverlayBehaviour::OnLevelStarted);
}

void DamageOverlayBehaviour::Start() {
  canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void DamageOverlayBehaviour::OnDestroy() {
  subscriptions_.RemoveAll();
  fadeTween.Kill();
}

void DamageOverlayBehaviour::OnEnemyHitted(float damage, Engine::Vector3 attackerPosition) {
  (void)damage;
  (void)attackerPosition;
  Engine::UI::CanvasGroup* group = canvasGroup.Get();
  // Also covers a hit that arrives before Start has looked up the group.
  if (group == nullptr) return;
  group->SetAlpha(1.0f);
  // Stops the earlier fade so that two tweens never drive the same alpha.
  fadeTween.Kill();
  fadeTween = Tw::DOFade(*group, 0.0f, FadeDuration);
}

void DamageOverlayBehaviour::OnLevelStarted(LevelBehaviour* level) {
  (void)level;
  // Killed before the reset, or the running fade would overwrite the zero.
  fadeTween.Kill();
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}
