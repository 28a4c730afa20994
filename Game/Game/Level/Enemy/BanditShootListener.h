#pragma once
// An animation-event hook of shooting enemies' clips ("Shoot"). Enemies do not shoot in
// this game: the hook only finds and keeps the enemy on its object or a parent.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class Enemy;

class BanditShootListener : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Enemy> enemy;

  void Shoot();

  static void RegisterAnimationEvents();

  static void VisitFields(System::FieldList<BanditShootListener>& f);
};
