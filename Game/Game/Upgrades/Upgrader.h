#pragma once
// The scene's upgrade book: the catalogue, the purchases in order, their prices and their
// place in the settings store.
//
// - Purchases are kept in order; an upgrade bought n times is listed n times. Each purchase
//   adds its bonuses to every level built after it (`ApplyUpgrades`; damage bonuses add up
//   linearly on the level's base damage and do not compound).
// - Price of the next purchase of one upgrade, from its own purchase count n, in
//   single-precision floats: n = 0 gives `cost`; otherwise
//   (cost + (n + 1)) x (m x n - m x n x d) with m = `baseUpgradeCostMultiplier` and
//   d = `discountPercentage`; then snapped to tens (halves to even). With cost 100 and the
//   defaults: 100, 20, 50, 70, 90, 120.
// - Stored as "PurchasedUpgradesCount" (int) and "PurchasedUpgrade_{i}" (the asset's object
//   name of purchase i, 0-based), flushed by every save. Keys left beyond the count by an
//   earlier, longer list are ignored. A stored name that matches no catalogue asset is
//   skipped at load and gone from the next save.
// - A stored count that is negative is read as no purchases, one above
//   `MaxStoredPurchases` as that many, each with an error line: a damaged store never
//   makes the load (or the reset) walk billions of keys.
// - `OnResetUpgrades` deletes only the upgrader's own keys, never the rest of the store.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

struct LevelSettings;

class Upgrader : public Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view PurchasedUpgradesCountKey = "PurchasedUpgradesCount";
  static constexpr std::int32_t MaxStoredPurchases = 10000;
  // "PurchasedUpgrade_{i}".
  static std::string PurchasedUpgradeKey(std::int32_t index);

  // The catalogue.
  std::vector<Engine::Ref<GameUpgrade>> upgradesList;
  // Price growth per earlier purchase.
  float baseUpgradeCostMultiplier = 0.25f;
  // Fraction taken off the growth factor.
  float discountPercentage = 0.1f;

  // Adds the bonuses of every purchase to `settings` (purchases whose asset is gone are
  // skipped) and returns it.
  LevelSettings& ApplyUpgrades(LevelSettings& settings) const;
  float GetNextUpgradeCost(const GameUpgrade& upgrade);
  void AddPurchasedUpgrade(GameUpgrade& upgrade);
  // 0 when never bought.
  std::int32_t GetUpgradePurchaseCount(const GameUpgrade& upgrade) const;
  // Writes the purchases and flushes the store (with whatever else is pending in it).
  void SavePurchasedUpgrades();
  // Replaces the purchases with the stored ones.
  void LoadPurchasedUpgrades();
  // Forgets every purchase and deletes the upgrader's keys; flushes.
  void OnResetUpgrades();

  const std::vector<Engine::Ref<GameUpgrade>>& PurchasedUpgrades() const { return purchasedUpgrades_; }

  static void VisitFields(System::FieldList<Upgrader>& f) {
    f.Public("upgradesList", &Upgrader::upgradesList);
    f.Public("baseUpgradeCostMultiplier", &Upgrader::baseUpgradeCostMultiplier);
    f.Public("discountPercentage", &Upgrader::discountPercentage);
  }

 private:
  // The stored count, read within [0, MaxStoredPurchases].
  static std::int32_t StoredPurchaseCount();

  std::vector<Engine::Ref<GameUpgrade>> purchasedUpgrades_;
  std::unordered_map<Engine::Ref<GameUpgrade>, std::int32_t> purchaseCounts_;
};
