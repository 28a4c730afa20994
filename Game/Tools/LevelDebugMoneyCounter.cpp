/*
 * Totals the coin carriers under the level found on the same object, looking it up afresh on each
 * call.
 */
#include "Game/Tools/LevelDebugMoneyCounter.h"

#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Platform/Engine/GameObject.h"

LevelDebugMoneyCounter::Count LevelDebugMoneyCounter::CountMoney() {
  levelBehaviour = GetComponent<LevelBehaviour>();
  Count count;
  const LevelBehaviour* level = levelBehaviour.Get();
  if (!level) return count;
  // The `true` includes inactive children, so hidden carriers count too.
  for (const MoneyAdder* adder : level->GetGameObject().GetComponentsInChildren<MoneyAdder>(true)) {
    ++count.moneyAdders;
    count.coins += adder->GetMoneyToAdd();
  }
  return count;
}
