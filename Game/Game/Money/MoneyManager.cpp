/*
 * Keeps the two coin counters in MoneyInstance and announces their changes on the hub. Coins enter
 * the pot through ChangeLevelMoney, and BankLevelMoney moves them into the wallet when a level is
 * won or lost. Writing to the store and flushing it are separate steps, so that related values can
 * share one flush.
 */
#include "Game/Game/Money/MoneyManager.h"

#include <cmath>
#include <limits>

#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/PlayerPrefs.h"

std::int32_t MoneyManager::SaturatingAdd(std::int32_t a, std::int64_t b) {
  // The sum is formed in 64 bits, where the amounts passed in this class cannot overflow, and is
  // then cut to the int range: 2147483600 + 100 gives 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

void MoneyManager::Awake() {
  subscriptions_.Add(ActionManager::OnChangeMoney, this, &MoneyManager::ChangeMoney);
  subscriptions_.Add(ActionManager::OnChangeLevelMoney, this, &MoneyManager::ChangeLevelMoney);
  subscriptions_.Add(ActionManager::OnLevelWinned, this, &MoneyManager::SaveMoneyAndProgress);
  subscriptions_.Add(ActionManager::OnLevelFailed, this, &MoneyManager::SaveMoney);
  subscriptions_.Add(ActionManager::OnLevelLoaded, this, &MoneyManager::OnLevelLoaded);
}

void MoneyManager::OnDestroy() { subscriptions_.RemoveAll(); }

void MoneyManager::Start() {
  MoneyInstance::money = Engine::PlayerPrefs::GetInt(MoneyKey, 0);
  if (ActionManager::OnMoneyChanged.HasHandlers()) ActionManager::OnMoneyChanged(MoneyInstance::money);
  if (ActionManager::OnLevelMoneyChanged.HasHandlers()) ActionManager::OnLevelMoneyChanged(MoneyInstance::levelMoney);
}

void MoneyManager::ChangeLevelMoney(std::int32_t amount) {
  MoneyInstance::levelMoney = SaturatingAdd(MoneyInstance::levelMoney, amount);
  if (ActionManager::OnLevelMoneyChanged.HasHandlers()) ActionManager::OnLevelMoneyChanged(MoneyInstance::levelMoney);
}

void MoneyManager::ChangeMoney(std::int32_t amount) {
  // Changes the wallet in memory only; BankLevelMoney writes it to the store after this call.
  MoneyInstance::money = SaturatingAdd(MoneyInstance::money, amount);
  GameAnalyticsEvents::CoinsLooted(amount);
  if (ActionManager::OnMoneyChanged.HasHandlers()) ActionManager::OnMoneyChanged(MoneyInstance::money);
}

void MoneyManager::SaveMoney(LevelBehaviour*) {
  BankLevelMoney();
  Engine::PlayerPrefs::Save();
}

void MoneyManager::SaveMoneyAndProgress(LevelBehaviour*) {
  BankLevelMoney();
  // The level the player goes on to, in the same transaction as its coins.
  LevelLoader::WriteProgress(GameInstance::currentLevelIndex < LevelLoader::MaxLevelIndex ? GameInstance::currentLevelIndex + 1
                                                                                          : LevelLoader::MaxLevelIndex);
  Engine::PlayerPrefs::Save();
}

void MoneyManager::BankLevelMoney() {
  // The pot is added before it is cleared, and clearing it keeps a second banking from paying the
  // same coins again. Handlers of OnMoneyChanged run while the pot still holds its old amount.
  ChangeMoney(MoneyInstance::levelMoney);
  MoneyInstance::levelMoney = 0;
  Engine::PlayerPrefs::SetInt(MoneyKey, MoneyInstance::money);
}

bool MoneyManager::CanAfford(float cost) const { return cost <= static_cast<float>(MoneyInstance::money); }

// Does not consult CanAfford, so that check belongs before the call.
void MoneyManager::SpendMoney(float cost) {
  // NaN and infinity have no integer value to convert to, so such a cost leaves the wallet
  // untouched.
  if (!std::isfinite(cost)) return;
  // Under the default rounding mode 12.5 costs 12 and 13.5 costs 14.
  const double rounded = std::nearbyint(static_cast<double>(cost));
  // The limit is the full width of the int range. It keeps the conversion to 64 bits defined and
  // still lets a huge cost take the wallet from one end to the other: 2147483647 - 4294967295 =
  // -2147483648.
  const double clamped = std::fmax(std::fmin(rounded, 4294967295.0), -4294967295.0);
  MoneyInstance::money = SaturatingAdd(MoneyInstance::money, -static_cast<std::int64_t>(clamped));
  if (ActionManager::OnMoneyChanged.HasHandlers()) ActionManager::OnMoneyChanged(MoneyInstance::money);
  Engine::PlayerPrefs::SetInt(MoneyKey, MoneyInstance::money);
}

void MoneyManager::ResetMoney() { MoneyInstance::levelMoney = 0; }

void MoneyManager::OnLevelLoaded(std::int32_t, const std::string&) { MoneyInstance::levelMoney = 0; }
