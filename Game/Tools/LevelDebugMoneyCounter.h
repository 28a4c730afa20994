#pragma once
// An authoring aid on a level template: the level's `LevelBehaviour` (found on its own
// object) and the coin carriers below it, so a level designer sees how many `MoneyAdder`
// components the level holds and how many coins they are worth. It does nothing while the
// game runs; nothing in the game depends on it.

#include <cstdint>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"
#include "Game/Tools/ReadOnlyAttribute.h"

class LevelBehaviour;

class LevelDebugMoneyCounter : public Engine::ScriptBehaviour {
 public:
  struct Count {
    std::int32_t moneyAdders = 0;
    std::int32_t coins = 0;
  };

  Engine::Ref<LevelBehaviour> levelBehaviour;

  // Finds the level on this object and counts the coin carriers below it (inactive ones
  // included); zero without a level.
  Count CountMoney();

  static void VisitFields(System::FieldList<LevelDebugMoneyCounter>& f) {
    f.Public("levelBehaviour", &LevelDebugMoneyCounter::levelBehaviour).With<ReadOnlyAttribute>();
  }
};
