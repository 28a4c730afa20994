// The HUD's money counter: the wallet and the green pot, coins thrown by broken props and
// killed enemies flying into the counter, and the coin pool across level starts.

#include <gtest/gtest.h>

#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Game/Game/UI/MoneyCounterView.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// The pot is shown only above zero, so -3 gives plain 5$. The wallet is printed as it is, even
// when negative.
TEST(MoneyCounterText, ShowsThePotInGreenOnlyWhenThereIsOne) {
  struct Case {
    std::int32_t money, pot;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0$"},
      {120, 0, "120$"},
      {120, 30, "120$ <color=green>+30$</color>"},
      {0, 1, "0$ <color=green>+1$</color>"},
      {5, -3, "5$"},
      {-40, 10, "-40$ <color=green>+10$</color>"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyCounterView::MoneyText(c.money, c.pot), c.text) << c.money << " " << c.pot;
}

// The counter gets its text, coin layer, destination and coin template by hand. They have to be
// set before the first frame, which is when the pool of coins is made.
class MoneyCounterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::GameObject& hud = Element("Money");
    counter_ = &hud.AddComponent<MoneyCounterView>();
    text_ = &Label("MoneyText", &hud);
    coins_ = &Element("Coins");
    destination_ = &Element("CoinDestination");
    destination_->GetTransform().SetPosition({900.0f, 1800.0f, 0.0f});
    coin_ = &Engine::GameObject::CreatePrefab("Coin");
    Engine::UI::EnsureRectTransform(*coin_);
    counter_->moneyText = text_;
    counter_->moneyIconParent = &coins_->GetTransform();
    counter_->moneyIconTemplate = coin_;
    counter_->moneyIconDestination = &destination_->GetTransform();
    Frames(1);
  }

  // Coins under the coin layer that are shown (flying).
  std::size_t Flying() const {
    std::size_t flying = 0;
    const Engine::Transform& t = coins_->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) flying += t.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
    const Engine::Transform& own = counter_->GetTransform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
      const Engine::GameObject& child = own.GetChild(i).GetGameObject();
      if (&child != &text_->GetGameObject() && child.ActiveSelf()) ++flying;
    }
    return flying;
  }

  // A negative amount means no MoneyAdder at all, which differs from an adder holding 0: the first
  // throws a default number of coins, the second none.
  static Breakable& Prop(std::int32_t moneyToAdd) {
    Breakable& prop = Inert<Breakable>("Crate", {1.0f, 0.5f, 2.0f});
    if (moneyToAdd >= 0) prop.GetGameObject().AddComponent<MoneyAdder>().moneyToAdd = moneyToAdd;
    return prop;
  }
  static Enemy& Foe(std::int32_t moneyToAdd) {
    Enemy& enemy = Inert<Enemy>("Enemy", {-1.0f, 0.0f, 3.0f});
    if (moneyToAdd >= 0) enemy.GetGameObject().AddComponent<MoneyAdder>().moneyToAdd = moneyToAdd;
    return enemy;
  }

  MoneyCounterView* counter_ = nullptr;
  Engine::UI::Text* text_ = nullptr;
  Engine::GameObject* coins_ = nullptr;
  Engine::GameObject* destination_ = nullptr;
  Engine::GameObject* coin_ = nullptr;
};

TEST_F(MoneyCounterTest, StartsWithAPoolOfHiddenCoins) {
  EXPECT_EQ(coins_->GetTransform().ChildCount(), 10u);
  EXPECT_EQ(counter_->moneyIconPool.size(), 10u);
  EXPECT_EQ(Flying(), 0u);
}

TEST_F(MoneyCounterTest, TheWalletClearsThePotUntilTheNextCoinLands) {
  ActionManager::OnMoneyChanged(150);
  EXPECT_EQ(text_->GetText(), "150$");
  ActionManager::OnLevelMoneyChanged(20);
  EXPECT_EQ(text_->GetText(), "150$");

  ActionManager::OnBreakableBreak(&Prop(10));
  RunFor(0.4);
  EXPECT_EQ(text_->GetText(), "150$");
  RunFor(0.2);
  EXPECT_EQ(text_->GetText(), "150$ <color=green>+20$</color>");

  // A wallet change also sets the stored pot to 0, so the coin that lands next has nothing to
  // show.
  ActionManager::OnMoneyChanged(170);
  EXPECT_EQ(text_->GetText(), "170$");
  EXPECT_EQ(counter_->levelMoney, 0);
  ActionManager::OnBreakableBreak(&Prop(10));
  RunFor(0.6);
  EXPECT_EQ(text_->GetText(), "170$");
}

TEST_F(MoneyCounterTest, EveryTextUpdatePunchesTheTextBackToItsScale) {
  ActionManager::OnMoneyChanged(10);
  RunFor(0.05);
  EXPECT_NE(text_->GetTransform().LocalScale(), Engine::Vector3::One());
  // The scale is spoiled in the middle of a punch. The next punch must return to the text's own
  // scale of 1, not to the 3 it finds when it starts.
  text_->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
  ActionManager::OnMoneyChanged(20);
  RunFor(0.3);
  EXPECT_EQ(text_->GetTransform().LocalScale(), Engine::Vector3::One());
}

struct CoinCase {
  const char* name;
  bool enemy;
  std::int32_t moneyToAdd;  // -1: no MoneyAdder
  std::size_t coins;
};

// The fixture is already a test class, so only the parameter interface is added to it.
class MoneyCoinCountTest : public MoneyCounterTest, public ::testing::WithParamInterface<CoinCase> {};

// The division drops the rest: 25 gives 2 coins and 5 gives none. Without a MoneyAdder a prop
// throws 1 coin and an enemy 4.
TEST_P(MoneyCoinCountTest, ThrowsOneCoinPerTenOfMoney) {
  const CoinCase& c = GetParam();
  if (c.enemy) {
    ActionManager::OnEnemyDie(&Foe(c.moneyToAdd));
  } else {
    ActionManager::OnBreakableBreak(&Prop(c.moneyToAdd));
  }
  // Read with no frame in between, because the coins are thrown within the event call.
  EXPECT_EQ(Flying(), c.coins);
  RunFor(0.6);
  EXPECT_EQ(Flying(), 0u);
  // Landed coins go back to the pool, so its size is 10 again whatever was thrown.
  EXPECT_EQ(counter_->moneyIconPool.size(), 10u);
}

// The last argument names each test after its row; such names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Coins, MoneyCoinCountTest,
                         ::testing::Values(CoinCase{"PropWithoutAdder", false, -1, 1}, CoinCase{"Prop30", false, 30, 3},
                                           CoinCase{"Prop25", false, 25, 2}, CoinCase{"Prop5", false, 5, 0},
                                           CoinCase{"EnemyWithoutAdder", true, -1, 4},
                                           CoinCase{"Enemy20", true, 20, 2}, CoinCase{"Enemy0", true, 0, 0}),
                         [](const ::testing::TestParamInfo<CoinCase>& p) { return std::string(p.param.name); });

TEST_F(MoneyCounterTest, ACoinStartsAtTheObjectOnScreenAndLandsOnTheCounter) {
  Breakable& prop = Prop(10);
  const Engine::Vector3 screen = Engine::Camera::Main()->WorldToScreenPoint(prop.GetTransform().Position());
  ActionManager::OnBreakableBreak(&prop);
  Engine::GameObject* flying = nullptr;
  const Engine::Transform& layer = coins_->GetTransform();
  for (std::size_t i = 0; i < layer.ChildCount(); ++i) {
    // A prop worth 10 throws a single coin, so the one active child is the coin to follow.
    if (layer.GetChild(i).GetGameObject().ActiveSelf()) flying = &layer.GetChild(i).GetGameObject();
  }
  ASSERT_NE(flying, nullptr);
  EXPECT_FLOAT_EQ(flying->GetTransform().Position().x, screen.x);
  EXPECT_FLOAT_EQ(flying->GetTransform().Position().y, screen.y);

  RunFor(0.2);  // the jump is over: within the spread of the start
  const Engine::Vector3 jumped = flying->GetTransform().Position();
  EXPECT_LE(std::abs(jumped.x - screen.x), 100.0f + 1e-3f);
  EXPECT_LE(std::abs(jumped.y - screen.y), 100.0f + 1e-3f);
  // 0.45 s after the break the coin is still in flight; at 0.55 s it has landed and is hidden,
  // resting at the destination.
  RunFor(0.25);
  EXPECT_TRUE(flying->ActiveSelf());
  RunFor(0.1);
  EXPECT_FALSE(flying->ActiveSelf());
  EXPECT_EQ(flying->GetTransform().Position(), destination_->GetTransform().Position());
}

TEST_F(MoneyCounterTest, CoinsBeyondThePoolAreMadeUnderTheCounterAndGoAtTheNextLevelStart) {
  ActionManager::OnEnemyDie(&Foe(120));  // 12 coins, 10 in the pool
  EXPECT_EQ(Flying(), 12u);
  EXPECT_EQ(counter_->ExtraCoinCount(), 2u);
  RunFor(0.6);
  // The 2 extra coins join the pool once they land, which takes it from 10 to 12.
  EXPECT_EQ(counter_->moneyIconPool.size(), 12u);

  for (int level = 0; level < 3; ++level) {
    ActionManager::OnLevelStarted(nullptr);
    // Gives the coins dropped by the level start a frame to be gone before they are counted.
    Frames(1);
    EXPECT_EQ(LiveChildren(coins_->GetTransform()), 0u);
    EXPECT_EQ(counter_->ExtraCoinCount(), 0u);
    EXPECT_TRUE(counter_->moneyIconPool.empty());
    // With the pool gone every coin of the level is made under the counter.
    ActionManager::OnEnemyDie(&Foe(50));
    // 50 of money makes 5 coins, all of them extra because the pool is empty. Repeating this over
    // three levels shows that the count does not grow from one level to the next.
    EXPECT_EQ(counter_->ExtraCoinCount(), 5u);
    RunFor(0.6);
  }
  ActionManager::OnLevelStarted(nullptr);
  Frames(1);
  // The counter holds only its text: no coin outlived its level.
  EXPECT_EQ(LiveChildren(counter_->GetTransform()), 1u);
}

TEST_F(MoneyCounterTest, ALevelStartStopsFlyingCoins) {
  ActionManager::OnMoneyChanged(7);
  ActionManager::OnLevelMoneyChanged(10);
  ActionManager::OnBreakableBreak(&Prop(30));
  RunFor(0.1);
  ActionManager::OnLevelStarted(nullptr);
  // Past the time at which the stopped coins would have landed. A landing would have added the
  // green +10$ to the text.
  RunFor(0.6);
  EXPECT_EQ(text_->GetText(), "7$");
  EXPECT_EQ(Flying(), 0u);
}

TEST_F(MoneyCounterTest, WithoutACoinTemplateNoCoinFlies) {
  counter_->moneyIconTemplate.Reset();
  // An enemy without a MoneyAdder would throw 4 coins, so the zero comes from the lack of a
  // template.
  ActionManager::OnEnemyDie(&Foe(-1));
  EXPECT_EQ(Flying(), 0u);
}

}  // namespace
}  // namespace UiTesting
