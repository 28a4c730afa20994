/*
 * Shows one upgrade as a row and carries out its purchase. Enabling the row settles first whether
 * it is locked, and the price, count and button updates depend on that flag. Prices and counts are
 * asked of the scene's Upgrader on each refresh and not kept here, so the row has to be refreshed
 * after every purchase. Wallet changes refresh only the button.
 */
#include "Game/Game/Upgrades/UpgradeElement.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Format.h"

void UpgradeElement::Awake() { subscriptions_.Add(ActionManager::OnMoneyChanged, this, &UpgradeElement::UpdateButton); }

void UpgradeElement::OnDestroy() { subscriptions_.RemoveAll(); }

void UpgradeElement::OnEnable() {
  // Hidden first because nothing else in the row hides the banner; HandleLocking may show it again
  // just below.
  if (Engine::GameObject* banner = newBanner.Get()) banner->SetActive(false);
  if (Engine::UI::Text* text = upgradeName.Get()) {
    if (const GameUpgrade* upgrade = currentUpgrade.Get()) text->SetText(upgrade->upgradeName);
  }
  Engine::Debug::Log("UpgradeElement");
  // Must run before the two updates, which return early on the isLocked value it sets.
  HandleLocking();
  UpdateUI();
  UpdateButton(MoneyInstance::money);
}

void UpgradeElement::HandleLocking() {
  // With unlocksAtLevel 3, index 2 is locked and reads "LEVEL 4", index 3 is open with the banner,
  // and index 4 is open without it.
  if (GameInstance::currentLevelIndex < unlocksAtLevel) {
    Locked(true);
    return;
  }
  Locked(false);
  if (GameInstance::currentLevelIndex == unlocksAtLevel) ShowNew();
}

void UpgradeElement::Locked(bool locked) {
  isLocked = locked;
  if (Engine::GameObject* panel = lockedPanel.Get()) panel->SetActive(locked);
  if (Engine::GameObject* panel = unlockedPanel.Get()) panel->SetActive(!locked);
  if (locked) {
    if (Engine::UI::Text* text = unlockLevel.Get()) text->SetText("LEVEL " + std::to_string(GameInstance::LevelNumberOf(unlocksAtLevel)));
  }
}

void UpgradeElement::ShowNew() {
  if (Engine::GameObject* banner = newBanner.Get()) banner->SetActive(true);
}

void UpgradeElement::UpdateUI() {
  if (isLocked) return;
  GameUpgrade* upgrade = currentUpgrade.Get();
  Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
  if (!upgrade || !upgrader) return;
  if (Engine::UI::Text* text = upgradeCost.Get()) text->SetText(System::Format("{0:F2}", upgrader->GetNextUpgradeCost(*upgrade)));
  if (Engine::UI::Text* text = upgradeLevel.Get()) {
    const std::int32_t count = upgrader->GetUpgradePurchaseCount(*upgrade);
    text->SetText(count > 0 ? "Level " + std::to_string(count) : std::string("Not purchased"));
  }
}

// Uses the wallet passed in, so it serves both as the handler of OnMoneyChanged and as a direct
// call. A price equal to the wallet leaves the button active.
void UpgradeElement::UpdateButton(std::int32_t wallet) {
  if (isLocked) return;
  GameUpgrade* upgrade = currentUpgrade.Get();
  Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
  Engine::UI::Button* button = buyButton.Get();
  if (!upgrade || !upgrader || !button) return;
  button->SetInteractable(upgrader->GetNextUpgradeCost(*upgrade) <= static_cast<float>(wallet));
}

void UpgradeElement::BuyUpgrade() {
  GameUpgrade* upgrade = currentUpgrade.Get();
  Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
  MoneyManager* money = Engine::Object::FindObjectOfType<MoneyManager>();
  if (!upgrade || !upgrader || !money) {
    Engine::Debug::LogError("UpgradeElement: the row has no upgrade, or the scene has no Upgrader or MoneyManager.");
    return;
  }
  // Read once before the purchase is recorded: recording raises the count and with it the next
  // price, while the spending and the analytics need the price actually paid.
  const float price = upgrader->GetNextUpgradeCost(*upgrade);
  if (price > static_cast<float>(MoneyInstance::money)) return;
  money->SpendMoney(price);
  upgrader->AddPurchasedUpgrade(*upgrade);
  // The new wallet and the purchase reach the disk together.
  upgrader->SavePurchasedUpgrades();
  GameAnalyticsEvents::UpgradeSpent(price, upgrade->upgradeName);
  // The count is read after AddPurchasedUpgrade and so includes this purchase: the first one
  // reports 1.
  GameAnalyticsEvents::UpgradeBought(GameInstance::LevelNumber(), upgrade->upgradeName,
                                     upgrader->GetUpgradePurchaseCount(*upgrade));
  // A refresh triggered while the money was being spent would still have seen the old count, so
  // the price and the button are worked out again here.
  UpdateUI();
  UpdateButton(MoneyInstance::money);
}
