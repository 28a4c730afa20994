#pragma once
// On an enemy's animated model: the attack clip's events reach the game here.
// "OnAttackAnimation" (the hit moment) raises OnEnemyHitted with the enemy's damage and
// position; "OnAttackAnimationEnd" raises OnEnemyAttackAnimationEnd for the enemy.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class Enemy;

class EnemyAnimatorListener : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Enemy> enemy;

  void OnAttackAnimation();
  void OnAttackAnimationEnd();

  // The clip events' receivers in the engine's animation-event table.
  static void RegisterAnimationEvents();

  static void VisitFields(System::FieldList<EnemyAnimatorListener>& f);
};
