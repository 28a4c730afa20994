#pragma once
// The wallet's keeper in the "Game" scene: banks the level pot at every level end and keeps
// the wallet in the settings store under "money".
//
// - Start: the wallet is read from "money" (0 when absent); `OnMoneyChanged(wallet)`, then
//   `OnLevelMoneyChanged(pot)`.
// - `OnChangeLevelMoney(n)`: the pot grows by n; `OnLevelMoneyChanged(pot)`.
// - `OnChangeMoney(n)` (the debug menu's -100 / +100) and the banking: the wallet grows by n,
//   the resource event Source "coins" n "looting" "on_level" is sent, `OnMoneyChanged(wallet)`.
// - `OnLevelWinned` / `OnLevelFailed`: the pot (also 0) goes into the wallet, the pot is
//   emptied, and "money" is written and flushed, so banked coins survive a crash. A win
//   also writes the next level's index ("CurrentLevelIndex") in the same flush: a process
//   killed between the level end and the next level's start neither pays the level again
//   nor loses it.
// - `OnLevelLoaded`: the pot is emptied.
// - `SpendMoney(cost)`: the wallet loses the cost rounded to the nearest integer (halves to
//   even); `OnMoneyChanged(wallet)`; "money" is written, not flushed: the buyer flushes it
//   together with what it bought (UpgradeElement::BuyUpgrade), so the store never holds a
//   purchase without its payment or the other way round.
// Sums saturate at the int range instead of overflowing.

#include <cstdint>
#include <string>
#include <string_view>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/ScriptBehaviour.h"

class LevelBehaviour;

class MoneyManager : public Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view MoneyKey = "money";

  void ChangeMoney(std::int32_t amount);
  void ChangeLevelMoney(std::int32_t amount);
  void SaveMoney(LevelBehaviour* level);
  // The win's form of SaveMoney: with the progress to the next level.
  void SaveMoneyAndProgress(LevelBehaviour* level);
  bool CanAfford(float cost) const;
  void SpendMoney(float cost);
  void ResetMoney();
  void OnLevelLoaded(std::int32_t levelNumber, const std::string& levelName);

  // a + b within the int range.
  static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The pot into the wallet and the wallet written (not flushed).
  void BankLevelMoney();

  EventSubscriptions subscriptions_;
};
