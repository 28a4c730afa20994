/*
 * Keeps the purchases twice, as an ordered list and as a count per upgrade. The list feeds the
 * level bonuses and the saved keys, the counts feed the prices. AddPurchasedUpgrade extends both
 * together, and loading and resetting clear both, so they stay in step. Saving is a separate call
 * that the buyer makes after adding.
 */
#include "Game/Game/Upgrades/Upgrader.h"

#include <cmath>

#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Format.h"

std::string Upgrader::PurchasedUpgradeKey(std::int32_t index) { return System::Format("PurchasedUpgrade_{0}", index); }

LevelSettings& Upgrader::ApplyUpgrades(LevelSettings& settings) const {
  // Copied before the loop so that each bonus is taken from the unmodified damage: a base of 10
  // with two bonuses of 0.1 gives 12, not 12.1.
  const Engine::Vector2 base = settings.bulletDamage;
  Engine::Vector2 extra;
  for (const Engine::Ref<GameUpgrade>& purchase : purchasedUpgrades_) {
    const GameUpgrade* upgrade = purchase.Get();
    if (!upgrade) continue;
    settings.bulletCount += upgrade->bulletsCountBonus;
    settings.bulletsRicochetCount += upgrade->bulletsRicochetBonus;
    extra = extra + base * upgrade->bulletDamageBonus;
  }
  settings.bulletDamage = base + extra;
  return settings;
}

float Upgrader::GetNextUpgradeCost(const GameUpgrade& upgrade) {
  const Engine::Ref<GameUpgrade> key(const_cast<GameUpgrade*>(&upgrade));
  // Inserts a count of 0 for an upgrade not seen before, which is why this method is not const.
  const std::int32_t n = purchaseCounts_.try_emplace(key, 0).first->second;
  float price = upgrade.cost;
  if (n >= 1) {
    const float m = baseUpgradeCostMultiplier;
    const float d = discountPercentage;
    const float count = static_cast<float>(n);
    // With cost 100, n = 2 and the default factors this is 103 x (0.5 - 0.05) = 46.35, which
    // rounds to 50.
    price = (upgrade.cost + static_cast<float>(n + 1)) * (m * count - m * count * d);
  }
  // Tens, halves to even (the default rounding mode).
  return std::nearbyint(price / 10.0f) * 10.0f;
}

void Upgrader::AddPurchasedUpgrade(GameUpgrade& upgrade) {
  const Engine::Ref<GameUpgrade> key(upgrade);
  purchasedUpgrades_.push_back(key);
  ++purchaseCounts_[key];
}

std::int32_t Upgrader::GetUpgradePurchaseCount(const GameUpgrade& upgrade) const {
  const auto it = purchaseCounts_.find(Engine::Ref<GameUpgrade>(const_cast<GameUpgrade*>(&upgrade)));
  return it == purchaseCounts_.end() ? 0 : it->second;
}

void Upgrader::SavePurchasedUpgrades() {
  // Counts only the purchases written, so the keys stay without gaps: if the second of three
  // assets is gone, the others get indexes 0 and 1 and the stored count is 2.
  std::int32_t written = 0;
  for (const Engine::Ref<GameUpgrade>& purchase : purchasedUpgrades_) {
    const GameUpgrade* upgrade = purchase.Get();
    if (!upgrade) continue;
    Engine::PlayerPrefs::SetString(PurchasedUpgradeKey(written), upgrade->AssetName());
    ++written;
  }
  Engine::PlayerPrefs::SetInt(PurchasedUpgradesCountKey, written);
  Engine::PlayerPrefs::Save();
}

std::int32_t Upgrader::StoredPurchaseCount() {
  const std::int32_t stored = Engine::PlayerPrefs::GetInt(PurchasedUpgradesCountKey, 0);
  if (stored < 0) {
    Engine::Debug::LogError(System::Format(
        "Upgrader: the stored purchase count {0} is negative; no purchases are read.", stored));
    return 0;
  }
  if (stored > MaxStoredPurchases) {
    Engine::Debug::LogError(System::Format(
        "Upgrader: the stored purchase count {0} is beyond {1}; only the first {1} purchases are read.", stored,
        MaxStoredPurchases));
    return MaxStoredPurchases;
  }
  return stored;
}

void Upgrader::LoadPurchasedUpgrades() {
  purchasedUpgrades_.clear();
  purchaseCounts_.clear();
  const std::int32_t count = StoredPurchaseCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = Engine::PlayerPrefs::GetString(PurchasedUpgradeKey(i), "");
    for (const Engine::Ref<GameUpgrade>& candidate : upgradesList) {
      GameUpgrade* upgrade = candidate.Get();
      if (upgrade && upgrade->AssetName() == name) {
        AddPurchasedUpgrade(*upgrade);
        // Stops at the first match, so two catalogue entries with the same asset name do not count
        // one stored purchase twice.
        break;
      }
    }
  }
}

void Upgrader::OnResetUpgrades() {
  purchasedUpgrades_.clear();
  purchaseCounts_.clear();
  // The number of keys comes from the store, as the list is already empty, and it must be read
  // before the count key is deleted.
  const std::int32_t count = StoredPurchaseCount();
  for (std::int32_t i = 0; i < count; ++i) Engine::PlayerPrefs::DeleteKey(PurchasedUpgradeKey(i));
  Engine::PlayerPrefs::DeleteKey(PurchasedUpgradesCountKey);
  Engine::PlayerPrefs::Save();
}
