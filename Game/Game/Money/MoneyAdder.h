#pragma once
// Coins an enemy, a prop or an explosive is worth. When the enemy next to it dies, the prop
// next to it breaks or the explosive next to it goes off, the coins go into the level pot
// (`OnChangeLevelMoney(moneyToAdd)`); events of other objects are ignored. An object that
// both breaks and explodes pays for each event whose component it carries.

#include <cstdint>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class Breakable;
class Enemy;
class Explosion;

class MoneyAdder : public Engine::ScriptBehaviour {
 public:
  std::int32_t moneyToAdd = 10;

  void AddBMoneyforBreakable(Breakable* breakable);
  void AddMoneyForEnemy(Enemy* enemy);
  void AddMoneyForExplode(Explosion* explosion);
  std::int32_t GetMoneyToAdd() const { return moneyToAdd; }

  static void VisitFields(System::FieldList<MoneyAdder>& f) { f.Public("moneyToAdd", &MoneyAdder::moneyToAdd); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Pay();

  EventSubscriptions subscriptions_;
};
