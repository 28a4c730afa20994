#pragma once
// One upgrade of the upgrade screen, an authored data asset: a prefab file below
// "Upgrades/" whose root carries this component. The root's object name is the upgrade's
// identity in the settings store ("PurchasedUpgrade_{0}"), so renaming the asset drops the
// purchases stored under the old name.
//
// An upgrade can be bought any number of times; every purchase adds its bonuses to the
// settings of every later level (Upgrader::ApplyUpgrades).

#include <cstdint>
#include <string>

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class GameUpgrade : public Engine::ScriptBehaviour {
 public:
  // Shown in the upgrade row; also forms the analytics item id ("up_" + name, blanks as "_").
  std::string upgradeName;
  // Price of the first purchase.
  float cost = 0.0f;
  // Bullets added per purchase.
  std::int32_t bulletsCountBonus = 0;
  // Damage added per purchase, as a fraction of the level's base damage.
  float bulletDamageBonus = 0.0f;
  // Ricochets added per purchase.
  std::int32_t bulletsRicochetBonus = 0;

  // The asset's object name (its identity in the settings store).
  const std::string& AssetName() const { return GetGameObject().GetName(); }

  static void VisitFields(System::FieldList<GameUpgrade>& f) {
    f.Public("upgradeName", &GameUpgrade::upgradeName);
    f.Public("cost", &GameUpgrade::cost);
    f.Public("bulletsCountBonus", &GameUpgrade::bulletsCountBonus);
    f.Public("bulletDamageBonus", &GameUpgrade::bulletDamageBonus);
    f.Public("bulletsRicochetBonus", &GameUpgrade::bulletsRicochetBonus);
  }
};
