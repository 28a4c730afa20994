/*
 * Pays an object's coins into the level pot when its own enemy, prop or explosive is reported on
 * the hub. Each handler hears the events of other objects too, so it compares the reported
 * component with the one on this object before calling Pay.
 */
#include "Game/Game/Money/MoneyAdder.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"

void MoneyAdder::Awake() {
  subscriptions_.Add(ActionManager::OnBreakableBreak, this, &MoneyAdder::AddBMoneyforBreakable);
  subscriptions_.Add(ActionManager::OnEnemyDie, this, &MoneyAdder::AddMoneyForEnemy);
  subscriptions_.Add(ActionManager::OnExplode, this, &MoneyAdder::AddMoneyForExplode);
}

void MoneyAdder::OnDestroy() { subscriptions_.RemoveAll(); }

void MoneyAdder::Pay() {
  if (ActionManager::OnChangeLevelMoney.HasHandlers()) ActionManager::OnChangeLevelMoney(moneyToAdd);
}

void MoneyAdder::AddBMoneyforBreakable(Breakable* breakable) {
  // The null test matters: on an object without a Breakable, GetComponent finds none, and a null
  // event would otherwise count as a match and pay.
  if (breakable && GetComponent<Breakable>() == breakable) Pay();
}

void MoneyAdder::AddMoneyForEnemy(Enemy* enemy) {
  if (enemy && GetComponent<Enemy>() == enemy) Pay();
}

void MoneyAdder::AddMoneyForExplode(Explosion* explosion) {
  if (explosion && GetComponent<Explosion>() == explosion) Pay();
}
