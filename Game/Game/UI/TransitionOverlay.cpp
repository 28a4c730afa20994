/*
 * Turns level events into animator triggers: the screen fades out when a level ends or a fade is
 * asked for, and back in when a level starts.
 */
#include "Game/Game/UI/TransitionOverlay.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Animation/Animator.h"

void TransitionOverlay::Awake() {
  subscriptions_.Add(ActionManager::FadeScreen, this, &TransitionOverlay::FadeOut);
  subscriptions_.Add(ActionManager::OnLevelSinkTransition, this, &TransitionOverlay::FadeOut);
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &TransitionOverlay::FadeIn);
}

void TransitionOverlay::OnDestroy() { subscriptions_.RemoveAll(); }

void TransitionOverlay::FadeOut() {
  Engine::Animator* animator = GetComponent<Engine::Animator>();
  if (animator == nullptr) return;
  // The opposite trigger is cleared first: a trigger stays set until a transition consumes it, so
  // a leftover one could start the reverse fade later.
  animator->ResetTrigger("FadeIn");
  animator->SetTrigger("FadeOut");
}

void TransitionOverlay::FadeIn(LevelBehaviour* level) {
  (void)level;
  Engine::Animator* animator = GetComponent<Engine::Animator>();
  if (animator == nullptr) return;
  animator->ResetTrigger("FadeOut");
  animator->SetTrigger("FadeIn");
}
