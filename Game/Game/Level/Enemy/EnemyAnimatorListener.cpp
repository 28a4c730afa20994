/*
 * Passes the attack clip's two moments on to the game through `ActionManager`, for the enemy that
 * `enemy` refers to. The clip reaches the methods through the names registered here, so a renamed
 * clip event needs the same change in `RegisterAnimationEvents`.
 */
#include "Game/Game/Level/Enemy/EnemyAnimatorListener.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Platform/Engine/Animation/AnimationEvents.h"
#include "Platform/Engine/Debug.h"

void EnemyAnimatorListener::VisitFields(System::FieldList<EnemyAnimatorListener>& f) {
  f.Public("enemy", &EnemyAnimatorListener::enemy);
}

void EnemyAnimatorListener::RegisterAnimationEvents() {
  Engine::AnimationEvents::Register<EnemyAnimatorListener>("OnAttackAnimation", &EnemyAnimatorListener::OnAttackAnimation);
  Engine::AnimationEvents::Register<EnemyAnimatorListener>("OnAttackAnimationEnd",
                                                          &EnemyAnimatorListener::OnAttackAnimationEnd);
}

void EnemyAnimatorListener::OnAttackAnimation() {
  Enemy* attacker = enemy.Get();
  // Without an enemy there is neither damage nor position to send, so the event is dropped.
  if (!attacker) return;
  Engine::Debug::Log("Attack");
  if (ActionManager::OnEnemyHitted.HasHandlers()) {
    ActionManager::OnEnemyHitted(attacker->damage, attacker->GetTransform().Position());
  }
}

void EnemyAnimatorListener::OnAttackAnimationEnd() {
  Enemy* attacker = enemy.Get();
  if (!attacker) return;
  // The event is shared by all enemies, so the sender goes along for each to pick out its own.
  if (ActionManager::OnEnemyAttackAnimationEnd.HasHandlers()) ActionManager::OnEnemyAttackAnimationEnd(attacker);
}
