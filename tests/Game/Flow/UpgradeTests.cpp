// Money and upgrades: prices, bonuses, the stored purchases (and damaged counts), the
// upgrade rows, the wallet's banking, and a purchase that reaches the disk together with its
// payment.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Game/Game/GameInstance.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Game/Game/Upgrades/UpgradeElement.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/ClickMethods.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

// Fixture for prices, bonuses and storage. It builds upgrade assets and an upgrader by hand, so
// each test decides exactly what the catalogue holds.
class UpgradeTest : public FlowTest {
 protected:
  // An upgrade asset held outside the scene, named as its prefab file would be.
  static GameUpgrade& MakeUpgrade(const std::string& assetName, const std::string& shownName, float cost, std::int32_t bullets = 0,
                                  float damage = 0.0f, std::int32_t ricochets = 0) {
    // The two names serve different ends: the asset name is what the stored purchase list holds,
    // such as MoreBullets, while the shown name appears on the row and in the analytics ids, such
    // as More Bullets. Renaming an asset would therefore orphan purchases already stored.
    GameUpgrade& upgrade = Engine::GameObject::CreatePrefab(assetName).AddComponent<GameUpgrade>();
    upgrade.upgradeName = shownName;
    upgrade.cost = cost;
    upgrade.bulletsCountBonus = bullets;
    upgrade.bulletDamageBonus = damage;
    upgrade.bulletsRicochetBonus = ricochets;
    return upgrade;
  }

  // The catalogue is also what stored names are matched against on loading, so an upgrade left out
  // of it here counts as unknown. The list refers to the assets; they are created separately.
  Upgrader& MakeUpgrader(std::initializer_list<GameUpgrade*> catalogue) {
    Upgrader& upgrader = Engine::GameObject::Create("Upgrader").AddComponent<Upgrader>();
    for (GameUpgrade* u : catalogue) upgrader.upgradesList.emplace_back(u);
    return upgrader;
  }
};

// ---- Prices

struct PriceCase {
  float cost;
  std::vector<float> prices;  // purchases 1, 2, ...
};

// Runs the price sequence of one base cost, buying the upgrade once per step.
class PriceTest : public UpgradeTest, public ::testing::WithParamInterface<PriceCase> {};

// The first purchase costs the base price and the second is much cheaper, after which the price
// climbs again: 100, 20, 50, 70. All prices are snapped to tens, the first one included, so a base
// cost of 65 is sold at 60.
TEST_P(PriceTest, EachPurchaseIsPricedFromItsOwnCountAndSnappedToTens) {
  GameUpgrade& upgrade = MakeUpgrade("U", "U", GetParam().cost);
  GameUpgrade& other = MakeUpgrade("Other", "Other", 100.0f);
  Upgrader& upgrader = MakeUpgrader({&upgrade, &other});
  // At step n the upgrade has been bought n times, because the price is checked before the
  // purchase is added. The other upgrade is bought in step with it, so a price taken from the
  // total number of purchases would show up at the second step.
  for (float expected : GetParam().prices) {
    EXPECT_FLOAT_EQ(upgrader.GetNextUpgradeCost(upgrade), expected) << "after " << upgrader.GetUpgradePurchaseCount(upgrade);
    upgrader.AddPurchasedUpgrade(upgrade);
    // Another upgrade's purchases never move this price.
    upgrader.AddPurchasedUpgrade(other);
  }
}

INSTANTIATE_TEST_SUITE_P(Costs, PriceTest,
                         ::testing::Values(PriceCase{100.0f, {100.0f, 20.0f, 50.0f, 70.0f, 90.0f, 120.0f}},
                                           PriceCase{150.0f, {150.0f, 30.0f, 70.0f, 100.0f, 140.0f}},
                                           PriceCase{65.0f, {60.0f, 20.0f, 30.0f, 50.0f}}),
                         [](const ::testing::TestParamInfo<PriceCase>& p) {
                           // The cast to int keeps the decimal point out of the name, since test
                           // names may hold only letters, digits and underscores.
                           return "Cost" + std::to_string(static_cast<int>(p.param.cost));
                         });

TEST_F(UpgradeTest, AFreshUpgradeIsNeverBought) {
  GameUpgrade& upgrade = MakeUpgrade("U", "U", 100.0f);
  Upgrader& upgrader = MakeUpgrader({&upgrade});
  EXPECT_EQ(upgrader.GetUpgradePurchaseCount(upgrade), 0);
  (void)upgrader.GetNextUpgradeCost(upgrade);
  // Asking for a price must not leave a trace: the count is read again after the query and still
  // has to be 0.
  EXPECT_EQ(upgrader.GetUpgradePurchaseCount(upgrade), 0);
}

// ---- Bonuses

struct BonusCase {
  const char* name;
  std::vector<int> purchases;  // indexes into {bullets, ricochet, damage}
  std::int32_t bullets;
  std::int32_t ricochets;
  Engine::Vector2 damage;
};

// Runs a list of purchases through the level settings and compares the ammunition, ricochets and
// damage that come out.
class BonusTest : public UpgradeTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, PurchasesAddTheirBonusesAndDamageGrowsLinearlyOnTheBase) {
  // The order here gives the numbers in the purchase lists their meaning: 0 is bullets, 1 is
  // ricochet and 2 is damage. Changing it would silently change the cases.
  GameUpgrade* catalogue[] = {&MakeUpgrade("MoreBullets", "More Bullets", 100.0f, 1),
                              &MakeUpgrade("Ricochet", "Ricochet", 150.0f, 0, 0.0f, 1),
                              &MakeUpgrade("Damage", "Damage", 100.0f, 0, 0.1f)};
  Upgrader& upgrader = MakeUpgrader({catalogue[0], catalogue[1], catalogue[2]});
  for (int i : GetParam().purchases) upgrader.AddPurchasedUpgrade(*catalogue[i]);
  LevelLoader& loader = Engine::GameObject::Create("Loader").AddComponent<LevelLoader>();
  // The loader takes its bonuses from this upgrader, so it must be set before the settings are
  // calculated.
  loader.upgrader = &upgrader;
  const LevelSettings s = loader.CalculatedSettings(3);
  EXPECT_EQ(s.bulletCount, GetParam().bullets);
  EXPECT_EQ(s.bulletsRicochetCount, GetParam().ricochets);
  EXPECT_FLOAT_EQ(s.bulletDamage.x, GetParam().damage.x);
  EXPECT_FLOAT_EQ(s.bulletDamage.y, GetParam().damage.y);
  // Enemy health is the same in all the cases: purchases do not change it.
  EXPECT_FLOAT_EQ(s.enemyHp, 4.3f);
}

// Damage bonuses are summed before they are applied to the base of 100 and 125. Three of 0.1 give
// 1.3 times the base, 130 and 162.5, where compounding would give 133.1 for the first. The mixed
// list adds two bullets to the base of 4, one ricochet, and 0.2 in damage.
INSTANTIATE_TEST_SUITE_P(
    Cases, BonusTest,
    ::testing::Values(BonusCase{"None", {}, 4, 0, {100.0f, 125.0f}},
                      BonusCase{"ThreeDamage", {2, 2, 2}, 4, 0, {130.0f, 162.5f}},
                      BonusCase{"Mixed", {0, 2, 1, 0, 2}, 6, 1, {120.0f, 150.0f}}),
    [](const ::testing::TestParamInfo<BonusCase>& p) { return std::string(p.param.name); });

// ---- Storage

TEST_F(UpgradeTest, PurchasesRoundTripInOrderAndUnknownNamesDropOut) {
  GameUpgrade& bullets = MakeUpgrade("MoreBullets", "More Bullets", 100.0f, 1);
  GameUpgrade& damage = MakeUpgrade("Damage", "Damage", 100.0f, 0, 0.1f);
  // The count says how many numbered keys to read. Of these four names, Retired matches nothing in
  // the catalogue, so three purchases are loaded and the rest keep their order.
  Engine::PlayerPrefs::SetInt("PurchasedUpgradesCount", 4);
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_0", "Damage");
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_1", "Retired");
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_2", "MoreBullets");
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_3", "Damage");
  Upgrader& upgrader = MakeUpgrader({&bullets, &damage});
  upgrader.LoadPurchasedUpgrades();
  ASSERT_EQ(upgrader.PurchasedUpgrades().size(), 3u);
  EXPECT_EQ(upgrader.GetUpgradePurchaseCount(damage), 2);
  EXPECT_EQ(upgrader.GetUpgradePurchaseCount(bullets), 1);

  // Saving renumbers the purchases from 0 without a gap, so MoreBullets moves from key 2 to key 1
  // and the count drops to 3.
  upgrader.SavePurchasedUpgrades();
  SimulateRestart();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("PurchasedUpgradesCount"), 3);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_0"), "Damage");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_1"), "MoreBullets");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_2"), "Damage");
  // The longer list's last key stays behind, beyond the count.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_3"), "Damage");
}

struct CountCase {
  const char* name;
  std::int32_t stored;
  std::size_t loaded;
  bool error;
};

// Loads purchases under a stored count that may not match the two names actually present.
class StoredCountTest : public UpgradeTest, public ::testing::WithParamInterface<CountCase> {};

// A bad count costs at most one error message and must not lose what can still be read: a negative
// count loads nothing, and a huge one loads just the two stored names. Resetting then removes the
// count key even when its value was damaged.
TEST_P(StoredCountTest, ADamagedPurchaseCountIsBoundedAndReported) {
  GameUpgrade& damage = MakeUpgrade("Damage", "Damage", 100.0f, 0, 0.1f);
  Engine::PlayerPrefs::SetInt("PurchasedUpgradesCount", GetParam().stored);
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_0", "Damage");
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_1", "Damage");
  Upgrader& upgrader = MakeUpgrader({&damage});
  upgrader.LoadPurchasedUpgrades();
  EXPECT_EQ(upgrader.PurchasedUpgrades().size(), GetParam().loaded);
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), GetParam().error ? 1u : 0u);
  upgrader.OnResetUpgrades();
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PurchasedUpgradesCount"));
}

// The largest 32-bit value would also expose a loader that trusts the count for its loop or its
// memory.
INSTANTIATE_TEST_SUITE_P(Cases, StoredCountTest,
                         ::testing::Values(CountCase{"Two", 2, 2, false}, CountCase{"Negative", -3, 0, true},
                                           CountCase{"Huge", std::numeric_limits<std::int32_t>::max(), 2, true}),
                         [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

TEST_F(UpgradeTest, ResettingUpgradesKeepsEveryOtherKey) {
  GameUpgrade& damage = MakeUpgrade("Damage", "Damage", 100.0f, 0, 0.1f);
  Upgrader& upgrader = MakeUpgrader({&damage});
  upgrader.AddPurchasedUpgrade(damage);
  upgrader.AddPurchasedUpgrade(damage);
  upgrader.SavePurchasedUpgrades();
  // Two keys that belong to other parts of the game. A reset that cleared all preferences would
  // take them too, so both are checked after the restart.
  Engine::PlayerPrefs::SetInt("money", 50);
  Engine::PlayerPrefs::SetString("Core_PatchedConfigHash", "abc");
  upgrader.OnResetUpgrades();
  EXPECT_TRUE(upgrader.PurchasedUpgrades().empty());
  EXPECT_EQ(upgrader.GetUpgradePurchaseCount(damage), 0);
  // The purchases had been saved before the reset, so they would come back here if the reset had
  // changed only the values in memory.
  SimulateRestart();
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PurchasedUpgradesCount"));
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PurchasedUpgrade_0"));
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PurchasedUpgrade_1"));
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money"), 50);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("Core_PatchedConfigHash"), "abc");
}

// ---- Wallet

class WalletTest : public UpgradeTest {
 protected:
  // Records each announcement of the wallet and of the level's pot in order of arrival, so a test
  // can compare the whole sequence and not just the last amount.
  void SetUp() override {
    UpgradeTest::SetUp();
    ActionManager::OnMoneyChanged.Add([this](std::int32_t m) { wallets.push_back(m); });
    ActionManager::OnLevelMoneyChanged.Add([this](std::int32_t m) { pots.push_back(m); });
  }
  // These are totals after a change and not differences: spending 100 out of 130 is recorded as
  // 30.
  std::vector<std::int32_t> wallets;
  std::vector<std::int32_t> pots;
};

TEST_F(WalletTest, TheWalletIsRestoredAtStartAndAnnouncedWithThePot) {
  // The stored amount has to be in place before the first frame, which is when the manager
  // restores the wallet and announces both amounts once.
  Engine::PlayerPrefs::SetInt("money", 240);
  Engine::GameObject::Create("Money").AddComponent<MoneyManager>();
  Engine::Player::Tick();
  EXPECT_EQ(MoneyInstance::money, 240);
  EXPECT_EQ(wallets, std::vector<std::int32_t>{240});
  EXPECT_EQ(pots, std::vector<std::int32_t>{0});
}

struct BankCase {
  const char* name;
  bool won;
  // Must be a multiple of 10, because the test pays the pot in tens; 35 would end up as 40.
  std::int32_t pot;
};

class BankingTest : public WalletTest, public ::testing::WithParamInterface<BankCase> {};

// Winning and losing bank alike: the pot moves into the wallet, falls back to 0, is reported as a
// coin source and is written to disk. With 100 in the wallet and a pot of 40, the stored amount is
// 140.
TEST_P(BankingTest, EveryLevelEndBanksThePotAndStoresTheWalletDurably) {
  MoneyManager& money = Engine::GameObject::Create("Money").AddComponent<MoneyManager>();
  Engine::Player::Tick();
  ActionManager::OnChangeMoney(100);
  // Loading a level empties the pot, so this comes before the payments; afterwards it would wipe
  // them out.
  ActionManager::OnLevelLoaded(1, "Yard");
  for (std::int32_t paid = 0; paid < GetParam().pot; paid += 10) ActionManager::OnChangeLevelMoney(10);
  // Drops the events sent so far, so that the resource events counted below come from the level
  // end alone.
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  if (GetParam().won) {
    ActionManager::OnLevelWinned(nullptr);
  } else {
    ActionManager::OnLevelFailed(nullptr);
  }
  EXPECT_EQ(MoneyInstance::money, 100 + GetParam().pot);
  EXPECT_EQ(MoneyInstance::levelMoney, 0);
  const auto resources = Sent(Kind::Resource);
  if (GetParam().pot > 0) {
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].eventId, "Source:coins:looting:on_level");
    EXPECT_FLOAT_EQ(resources[0].amount, static_cast<float>(GetParam().pot));
  } else {
    // The Source event of 0 is sent; the analytics SDK refuses amounts that are not positive.
    EXPECT_TRUE(resources.empty());
    bool refused = false;
    for (const std::string& line : log.Messages()) refused = refused || line.find("Cannot be 0") != std::string::npos;
    EXPECT_TRUE(refused);
  }
  (void)money;
  // Banked coins survive a crash right after the level end.
  SimulateRestart();
  // The fallback of -1 tells a missing key apart from a stored amount.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money", -1), 100 + GetParam().pot);
}

INSTANTIATE_TEST_SUITE_P(Cases, BankingTest,
                         ::testing::Values(BankCase{"WonWithCoins", true, 40}, BankCase{"LostWithCoins", false, 30},
                                           BankCase{"EmptyPot", true, 0}),
                         [](const ::testing::TestParamInfo<BankCase>& p) { return std::string(p.param.name); });

TEST_F(WalletTest, SpendingRoundsHalvesToEvenAndANewLevelEmptiesThePot) {
  MoneyManager& money = Engine::GameObject::Create("Money").AddComponent<MoneyManager>();
  MoneyInstance::money = 100;
  // Halves round to the even neighbour: 2.5 takes 2 coins and 3.5 takes 4, leaving 94. Rounding
  // halves up would take 3 and 4 and leave 93.
  money.SpendMoney(2.5f);
  money.SpendMoney(3.5f);
  EXPECT_EQ(MoneyInstance::money, 94);
  EXPECT_TRUE(money.CanAfford(94.0f));
  // The price is compared without rounding first. Rounded to even, 94.5 would become 94 and
  // wrongly pass.
  EXPECT_FALSE(money.CanAfford(94.5f));
  ActionManager::OnChangeLevelMoney(20);
  ActionManager::OnLevelLoaded(2, "Next");
  EXPECT_EQ(MoneyInstance::levelMoney, 0);
  // Five below the largest value, adding 100 must stop at the limit; wrapping around would turn
  // the wallet negative.
  MoneyInstance::money = std::numeric_limits<std::int32_t>::max() - 5;
  ActionManager::OnChangeMoney(100);
  EXPECT_EQ(MoneyInstance::money, std::numeric_limits<std::int32_t>::max());
}

// ---- Rows

class UpgradeRowTest : public WalletTest {
 protected:
  // Pointers into the row's object tree, kept so that tests can read each text and panel directly.
  // The struct owns none of them.
  struct Row {
    UpgradeElement* element;
    Engine::UI::Text* name;
    Engine::UI::Text* cost;
    Engine::UI::Text* level;
    Engine::UI::Text* unlock;
    Engine::UI::Button* button;
    Engine::GameObject* locked;
    Engine::GameObject* unlocked;
    Engine::GameObject* banner;
  };

  // Builds the parts a row relies on before any row exists: the upgrade, the upgrader that lists
  // it, and the manager that holds the wallet.
  void SetUp() override {
    WalletTest::SetUp();
    upgrade = &MakeUpgrade("MoreBullets", "More Bullets", 100.0f, 1);
    upgrader = &MakeUpgrader({upgrade});
    money = &Engine::GameObject::Create("Money").AddComponent<MoneyManager>();
  }

  // The row is built disabled and enabled last, as a screen opening would.
  Row MakeRow(std::int32_t unlocksAt) {
    Engine::GameObject& object = Engine::GameObject::Create("Row");
    // Keeps the row inactive while its parts are wired. Otherwise the component could start with
    // its upgrade, texts and button still unset.
    object.SetActive(false);
    auto child = [&](const char* name) -> Engine::GameObject& {
      Engine::GameObject& c = Engine::GameObject::Create(name);
      c.GetTransform().SetParent(&object.GetTransform());
      return c;
    };
    Row row{};
    row.name = &child("Name").AddComponent<Engine::UI::Text>();
    row.cost = &child("Cost").AddComponent<Engine::UI::Text>();
    row.level = &child("Level").AddComponent<Engine::UI::Text>();
    row.unlock = &child("Unlock").AddComponent<Engine::UI::Text>();
    row.button = &child("Buy").AddComponent<Engine::UI::Button>();
    row.locked = &child("Locked");
    row.unlocked = &child("Unlocked");
    row.banner = &child("New");
    row.element = &object.AddComponent<UpgradeElement>();
    row.element->unlocksAtLevel = unlocksAt;
    row.element->currentUpgrade = upgrade;
    row.element->upgradeName = row.name;
    row.element->upgradeCost = row.cost;
    row.element->upgradeLevel = row.level;
    row.element->unlockLevel = row.unlock;
    row.element->buyButton = row.button;
    // The row's button calls its buy action as content binds it.
    Engine::UI::ClickMethods::Register<UpgradeElement>("BuyUpgrade", &UpgradeElement::BuyUpgrade);
    // The click is bound by name: the button stores the target object and the text BuyUpgrade, and
    // the registration above connects that text to the method. The two strings have to match.
    row.button->PersistentCalls().push_back({&object, "BuyUpgrade"});
    row.element->lockedPanel = row.locked;
    row.element->unlockedPanel = row.unlocked;
    row.element->newBanner = row.banner;
    // Enabling the finished row fills in its texts and panels straight away; the tests read them
    // with no frame in between.
    object.SetActive(true);
    return row;
  }

  GameUpgrade* upgrade = nullptr;
  Upgrader* upgrader = nullptr;
  MoneyManager* money = nullptr;
};

struct LockCase {
  std::int32_t levelIndex;
  bool locked;
  bool banner;
};

// Opens a row that unlocks at index 5 on levels before, at and after that index.
class RowLockTest : public UpgradeRowTest, public ::testing::WithParamInterface<LockCase> {};

// The row compares level indexes that count from 0 but shows the number that counts from 1, so
// unlocking at 5 reads LEVEL 6. Exactly one of the two panels is active, and the banner appears
// only on the unlocking level itself.
TEST_P(RowLockTest, ARowOpensAtItsLevelIndexAndMarksThatLevelNew) {
  GameInstance::currentLevelIndex = GetParam().levelIndex;
  const Row row = MakeRow(5);
  EXPECT_EQ(row.element->isLocked, GetParam().locked);
  EXPECT_EQ(row.locked->ActiveSelf(), GetParam().locked);
  EXPECT_EQ(row.unlocked->ActiveSelf(), !GetParam().locked);
  EXPECT_EQ(row.banner->ActiveSelf(), GetParam().banner);
  EXPECT_EQ(row.name->GetText(), "More Bullets");
  if (GetParam().locked) {
    EXPECT_EQ(row.unlock->GetText(), "LEVEL 6");
    EXPECT_EQ(row.cost->GetText(), "");
  } else {
    EXPECT_EQ(row.cost->GetText(), "100.00");
    EXPECT_EQ(row.level->GetText(), "Not purchased");
  }
}

// Index 4 is the last locked one, 5 opens the row with the banner, and at 6 the row stays open
// without it.
INSTANTIATE_TEST_SUITE_P(Indexes, RowLockTest,
                         ::testing::Values(LockCase{0, true, false}, LockCase{4, true, false}, LockCase{5, false, true},
                                           LockCase{6, false, false}),
                         [](const ::testing::TestParamInfo<LockCase>& p) { return "Index" + std::to_string(p.param.levelIndex); });

TEST_F(UpgradeRowTest, TheBuyButtonFollowsTheWallet) {
  MoneyInstance::money = 99;
  const Row row = MakeRow(0);
  EXPECT_FALSE(row.button->Interactable());
  // Only the announcement is raised here, with the wallet one coin short at 99 until then. An
  // amount equal to the price of 100 is enough to enable the button.
  ActionManager::OnMoneyChanged(100);
  EXPECT_TRUE(row.button->Interactable());
}

TEST_F(UpgradeRowTest, BuyingIsRefusedSilentlyBeyondTheWallet) {
  MoneyInstance::money = 90;
  const Row row = MakeRow(0);
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  // Calls the action directly, past the disabled button, so the purchase itself has to check the
  // wallet. With 90 coins against a price of 100 it changes nothing and sends no event.
  row.element->BuyUpgrade();
  EXPECT_EQ(MoneyInstance::money, 90);
  EXPECT_TRUE(upgrader->PurchasedUpgrades().empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(UpgradeRowTest, APurchaseSpendsReportsAndReachesTheDiskWithItsPayment) {
  GameInstance::currentLevelIndex = 2;
  MoneyInstance::money = 130;
  // Puts the old amount on disk first. If a purchase were saved without its payment, the restart
  // at the end would bring back 130.
  Engine::PlayerPrefs::SetInt("money", 130);
  Engine::PlayerPrefs::Save();
  const Row row = MakeRow(0);
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  // Forgets earlier announcements, so the list holds just the two purchases: 130 - 100 = 30, then
  // 30 - 20 = 10.
  wallets.clear();
  Engine::UI::PointerEventData click;
  row.button->OnPointerClick(click);  // the row's button: the first purchase, 100
  row.element->BuyUpgrade();  // the second, 20
  EXPECT_EQ(MoneyInstance::money, 10);
  EXPECT_EQ(wallets, (std::vector<std::int32_t>{30, 10}));
  EXPECT_EQ(upgrader->GetUpgradePurchaseCount(*upgrade), 2);
  EXPECT_EQ(row.level->GetText(), "Level 2");
  EXPECT_EQ(row.cost->GetText(), "50.00");
  // The third purchase would cost 50 and only 10 coins are left, so the row has disabled its own
  // button again.
  EXPECT_FALSE(row.button->Interactable());
  const auto sent = Sent();
  // Each purchase sends two events in a fixed order, first the coins spent and then a completion
  // whose score is the purchase count. Spaces in the shown name become underscores in the ids, and
  // index 2 is reported as Level_3.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].eventId, "Sink:coins:upgrade0:up_More_Bullets");
  EXPECT_FLOAT_EQ(sent[0].amount, 100.0f);
  EXPECT_EQ(sent[1].eventId, "Complete:New_Input:Level_3:up_More_Bullets");
  EXPECT_EQ(sent[1].score, 1);
  EXPECT_FLOAT_EQ(sent[2].amount, 20.0f);
  EXPECT_EQ(sent[3].score, 2);

  // A crash now: the purchases and the wallet that paid for them are on disk together.
  SimulateRestart();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("money", -1), 10);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("PurchasedUpgradesCount", -1), 2);
  // Key 1 is the second purchase, since keys count from 0, and it holds the asset name and not the
  // shown one.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("PurchasedUpgrade_1"), "MoreBullets");
}

}  // namespace
}  // namespace FlowTesting
