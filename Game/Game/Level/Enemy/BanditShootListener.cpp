/*
 * Receives the "Shoot" animation event and looks up the enemy on its object or a parent;
 * RegisterAnimationEvents must run before clips can reach it.
 */
#include "Game/Game/Level/Enemy/BanditShootListener.h"

#include "Game/Game/Level/Enemy/Enemy.h"
#include "Platform/Engine/Animation/AnimationEvents.h"

void BanditShootListener::VisitFields(System::FieldList<BanditShootListener>& f) {
  f.Public("enemy", &BanditShootListener::enemy);
}

void BanditShootListener::RegisterAnimationEvents() {
  Engine::AnimationEvents::Register<BanditShootListener>("Shoot", &BanditShootListener::Shoot);
}

void BanditShootListener::Shoot() { enemy = GetComponentInParent<Enemy>(); }
