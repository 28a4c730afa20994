// Floating damage numbers: the short damage form, and numbers that rise over the target and
// go again by themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/UI/DamageTextBehaviour.h"
#include "Game/Game/UI/DamageTextSpawner.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// Values under 1000 are expected to keep their own decimals, and from 1000 up the text has two
// decimals and a letter.
struct DamageCase {
  float damage;
  const char* text;
};

class FormatDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FormatDamageTest, WritesTheShortForm) {
  EXPECT_EQ(DamageTextBehaviour::FormatDamage(GetParam().damage), GetParam().text) << GetParam().damage;
}

// Each letter stands for one more factor of 1000: a for thousands, b for millions, c for 1e9, d
// for 1e12. The largest float, about 3.4028e38, is 340.28 times 1e36, twelve factors of 1000,
// hence the twelfth letter, l. 999999 stays in the thousands and rounds to 1000.00a, so the letter
// is chosen before the rounding.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDamageTest,
    ::testing::Values(DamageCase{0.0f, "0"}, DamageCase{125.0f, "125"}, DamageCase{112.5f, "112.5"},
                      DamageCase{999.0f, "999"}, DamageCase{999.5f, "999.5"}, DamageCase{-250.0f, "-250"},
                      DamageCase{1000.0f, "1.00a"}, DamageCase{1500.0f, "1.50a"}, DamageCase{12345.0f, "12.35a"},
                      DamageCase{999999.0f, "1000.00a"}, DamageCase{1000000.0f, "1.00b"},
                      DamageCase{2340000.0f, "2.34b"}, DamageCase{1.0e9f, "1.00c"}, DamageCase{4.5e12f, "4.50d"},
                      DamageCase{std::numeric_limits<float>::max(), "340.28l"}));

// Infinity stays infinite however often it is divided by 1000, so the letter has to stop at z.
TEST(FormatDamage, StopsAfterTheLastLetterAndKeepsNaNPlain) {
  const std::string infinite = DamageTextBehaviour::FormatDamage(std::numeric_limits<float>::infinity());
  ASSERT_FALSE(infinite.empty());
  EXPECT_EQ(infinite.back(), 'z');
  EXPECT_EQ(DamageTextBehaviour::FormatDamage(std::nanf("")), "NaN");
}

class DamageTextSpawnerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    layer_ = &Element("DamageNumbers");
    spawner_ = &Element("DamageTextSpawner").AddComponent<DamageTextSpawner>();
    Engine::GameObject& prefab = TemplateWithText("DamageText");
    DamageTextBehaviour& number = prefab.AddComponent<DamageTextBehaviour>();
    // The Text sits on the template's first child, not on the object that carries the behaviour.
    number.text = prefab.GetTransform().GetChild(0).GetGameObject().GetComponent<Engine::UI::Text>();
    spawner_->damageTextTemplate = &number;
    spawner_->canvas = &layer_->GetTransform();
    target_ = &Engine::GameObject::Create("Enemy");
    target_->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
  }

  // Returns null for a missing child as well as for a child without the behaviour, so a test can
  // assert on it before use.
  DamageTextBehaviour* Number(std::size_t i) const {
    if (i >= layer_->GetTransform().ChildCount()) return nullptr;
    return layer_->GetTransform().GetChild(i).GetGameObject().GetComponent<DamageTextBehaviour>();
  }

  Engine::GameObject* layer_ = nullptr;
  DamageTextSpawner* spawner_ = nullptr;
  Engine::GameObject* target_ = nullptr;
};

TEST_F(DamageTextSpawnerTest, ANumberRisesOverTheTargetAndGoesAfterItsDuration) {
  ActionManager::OnDamageDealt(1500.0f, target_);
  DamageTextBehaviour* number = Number(0);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text->GetText(), "1.50a");
  Engine::Transform& t = number->GetTransform();
  EXPECT_EQ(t.LocalScale(), Engine::Vector3::Zero());
  // The start is the target's position raised by 1.25 in the world and only then projected to the
  // screen.
  const Engine::Vector3 start = Engine::Camera::Main()->WorldToScreenPoint({1.0f, 1.25f, 2.0f});
  EXPECT_FLOAT_EQ(t.Position().x, start.x);
  EXPECT_FLOAT_EQ(t.Position().y, start.y);

  // After 1.1 s the number is still alive. Its end lies within ranges, 50 to 100 up and up to 5 to
  // either side, so the checks use bounds, not exact values.
  RunFor(1.1);
  const Engine::Vector3 end = t.Position();
  EXPECT_GE(end.y - start.y, 50.0f - 1e-3f);
  EXPECT_LT(end.y - start.y, 100.0f);
  EXPECT_GE(end.x - start.x, -5.0f - 1e-3f);
  EXPECT_LT(end.x - start.x, 5.0f);
  for (float s : {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z}) {
    EXPECT_GE(s, 0.9f - 1e-4f);
    EXPECT_LE(s, 1.1f + 1e-4f);
  }
  EXPECT_FALSE(number->GetGameObject().IsDestroyed());
  // This makes 1.6 s since the hit, by which time the number must have removed itself.
  RunFor(0.5);
  EXPECT_EQ(LiveChildren(layer_->GetTransform()), 0u);
}

TEST_F(DamageTextSpawnerTest, ManyHitsLeaveNothingBehind) {
  for (int i = 0; i < 40; ++i) {
    ActionManager::OnDamageDealt(static_cast<float>(100 + i), target_);
    Frames(3);
  }
  // Shows that numbers did appear, so the zero below means they were removed.
  EXPECT_GT(LiveChildren(layer_->GetTransform()), 0u);
  // The same 1.6 s as in the single-hit test, counted from after the last hit, so the youngest
  // number is covered too.
  RunFor(1.6);
  EXPECT_EQ(LiveChildren(layer_->GetTransform()), 0u);
}

TEST_F(DamageTextSpawnerTest, AGoneTargetGetsNoNumber) {
  // Gone at once; its memory stays until the end of the frame, as for a hit in that frame.
  Engine::Object::DestroyImmediate(*target_);
  // The pointer is not null here, so a plain null check would not stop this number; the call below
  // covers the null case.
  ActionManager::OnDamageDealt(100.0f, target_);
  ActionManager::OnDamageDealt(100.0f, nullptr);
  EXPECT_EQ(layer_->GetTransform().ChildCount(), 0u);
}

}  // namespace
}  // namespace UiTesting
