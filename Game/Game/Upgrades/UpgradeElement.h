#pragma once
// One row of the upgrade screen: an upgrade's name, next price and purchase count, locked
// until the level index `unlocksAtLevel`, with a "new" banner at exactly that index, and a
// buy button that is interactive exactly when the wallet covers the next price.
//
// - Enabled: the banner hidden, the name shown, a log line naming the row class, then
//   `HandleLocking`, `UpdateUI`, `UpdateButton(wallet)`.
// - Locked rows read "LEVEL " + (unlocksAtLevel + 1) and change nothing else.
// - `UpdateUI`: the price with two decimals ("20.00"); "Level " + count, or "Not purchased".
// - `BuyUpgrade` (the buy button's click method "BuyUpgrade", bound in content): refused
//   silently when the price exceeds the wallet; otherwise the money manager spends the
//   price, the upgrader records the purchase and stores it together with the new wallet in
//   one flush, the resource event Sink and the upgrade's progression event are sent, the
//   row refreshes.
// The row finds the scene's `Upgrader` and `MoneyManager` by type when it needs them.

#include <cstdint>

#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class UpgradeElement : public Engine::ScriptBehaviour {
 public:
  // The level index from which the row is open.
  std::int32_t unlocksAtLevel = 0;
  Engine::Ref<GameUpgrade> currentUpgrade;
  Engine::Ref<Engine::UI::Text> upgradeName;
  Engine::Ref<Engine::UI::Text> upgradeCost;
  Engine::Ref<Engine::UI::Text> upgradeLevel;
  Engine::Ref<Engine::UI::Text> unlockLevel;
  Engine::Ref<Engine::UI::Button> buyButton;
  Engine::Ref<Engine::GameObject> lockedPanel;
  Engine::Ref<Engine::GameObject> unlockedPanel;
  Engine::Ref<Engine::GameObject> newBanner;
  bool isLocked = false;

  void HandleLocking();
  void UpdateUI();
  void UpdateButton(std::int32_t wallet);
  void Locked(bool locked);
  void ShowNew();
  void BuyUpgrade();

  static void VisitFields(System::FieldList<UpgradeElement>& f) {
    f.Public("unlocksAtLevel", &UpgradeElement::unlocksAtLevel);
    f.Public("currentUpgrade", &UpgradeElement::currentUpgrade);
    f.Public("upgradeName", &UpgradeElement::upgradeName);
    f.Public("upgradeCost", &UpgradeElement::upgradeCost);
    f.Public("upgradeLevel", &UpgradeElement::upgradeLevel);
    f.Public("unlockLevel", &UpgradeElement::unlockLevel);
    f.Public("buyButton", &UpgradeElement::buyButton);
    f.Public("lockedPanel", &UpgradeElement::lockedPanel);
    f.Public("unlockedPanel", &UpgradeElement::unlockedPanel);
    f.Public("newBanner", &UpgradeElement::newBanner);
    f.Public("isLocked", &UpgradeElement::isLocked);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
