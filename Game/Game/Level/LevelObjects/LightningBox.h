#pragma once
// A crate (beside a Breakable) that strikes one enemy of the level with lightning when it
// breaks: a random listed enemy (hidden ones included) takes 4 times a roll of the level's
// player damage range, not rounded and without a direction, and a bolt is spawned at its
// position. The strike is credited to no shot.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class Breakable;
class Enemy;
class LevelBehaviour;

class LightningBox : public Engine::ScriptBehaviour {
 public:
  static constexpr float DamageFactor = 4.0f;

  // The bolt (carries a LightningEffect).
  Engine::Ref<Engine::GameObject> lightningTemplate;
  // The running level, from OnLevelStarted.
  Engine::Ref<LevelBehaviour> levelBehaviour;
  // The enemy struck last.
  Engine::Ref<Enemy> targetEnemy;

  void OnLevelStarted(LevelBehaviour* level);
  void OnBreakableBreak(Breakable* breakable);
  void DamageRandomEnemy();

  static void VisitFields(System::FieldList<LightningBox>& f) {
    f.Public("lightningTemplate", &LightningBox::lightningTemplate);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
